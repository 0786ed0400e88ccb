/*
 * Finds the program folder and turns table-form paths into native ones. An override set by Set
 * takes effect at the next call. Otherwise the folder is searched for once and kept for the rest
 * of the run. NativePath converts backslashes only after the program-folder prefix.
 */
#include "widgets/program_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
// An empty string means no override.
std::string& OverrideFolder() {
  static std::string folder;
  return folder;
}
}  // namespace

namespace ProgramFolder {

std::string Path() {
  if (!OverrideFolder().empty()) return OverrideFolder();
  static const std::string found = [] {
    const QString beside = QCoreApplication::applicationDirPath();
    // An installed program keeps its data where the system keeps shared data:
    // bin/../share/selenara.
    const QString shared = QDir::cleanPath(beside + QStringLiteral("/../share/selenara"));
    // The shared folder is chosen only when the executable's folder lacks data and the shared one
    // has it. In every other case, including neither having data, the executable's folder is used.
    if (!QFileInfo(beside + QStringLiteral("/data")).isDir() &&
        QFileInfo(shared + QStringLiteral("/data")).isDir())
      return shared.toStdString();
    return beside.toStdString();
  }();
  return found;
}

void Set(const std::string& folder) {
  OverrideFolder() = folder;
}

std::string Join(const std::string& relativePath) {
  // No separator is added, because the relative path begins with its own backslash.
  return Path() + relativePath;
}

}  // namespace ProgramFolder

std::string NativePath(const std::string& tablePath) {
  std::string path = tablePath;
  const std::string folder = ProgramFolder::Path();
  // The folder counts as a prefix only if it is followed by a backslash or ends the path, so
  // "/opt/sel" does not match "/opt/selx\data".
  const bool inFolder = !folder.empty() && path.compare(0, folder.size(), folder) == 0 &&
                        (path.size() == folder.size() || path[folder.size()] == '\\');
  // For example, with the folder "/a\b", the path "/a\b\data\x.dat" becomes "/a\b/data/x.dat".
  // With an empty folder, every backslash in the path is converted.
  const std::size_t tableStart = inFolder ? folder.size() : 0;
  for (std::size_t i = tableStart; i < path.size(); ++i) {
    if (path[i] == '\\') path[i] = '/';
  }
  return path;
}
