/*
 * Gives the folder the program's files are looked up in: a folder given to Set wins over the
 * executable's folder, and an empty one brings that folder back.
 */
#include "app/program_folder.h"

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
  // This is a plain join with no separator added, so relativePath carries its own.
  return Path() + relativePath;
}

}  // namespace ProgramFolder

std::string NativePath(const std::string& tablePath) {
  std::string path = tablePath;
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}
