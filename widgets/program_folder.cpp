#include "widgets/program_folder.h"

#include <QCoreApplication>

namespace {
std::string& OverrideFolder() {
  static std::string folder;
  return folder;
}
}  // namespace

namespace ProgramFolder {

std::string Path() {
  if (!OverrideFolder().empty()) return OverrideFolder();
  return QCoreApplication::applicationDirPath().toStdString();
}

void Set(const std::string& folder) {
  OverrideFolder() = folder;
}

std::string Join(const std::string& relativePath) {
  return Path() + relativePath;
}

}  // namespace ProgramFolder

std::string NativePath(const std::string& tablePath) {
  std::string path = tablePath;
  const std::string folder = ProgramFolder::Path();
  const bool inFolder = !folder.empty() && path.compare(0, folder.size(), folder) == 0 &&
                        (path.size() == folder.size() || path[folder.size()] == '\\');
  const std::size_t tableStart = inFolder ? folder.size() : 0;
  for (std::size_t i = tableStart; i < path.size(); ++i) {
    if (path[i] == '\\') path[i] = '/';
  }
  return path;
}
