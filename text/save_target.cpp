/*
 * Follows a path through its symbolic links one hop at a time with lstat and readlink. It stops at
 * a regular file or a missing name, which may be written, and refuses anything else or a chain
 * longer than the system allows.
 */
#include "text/save_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// As many links as the system itself follows before giving up with ELOOP.
constexpr int kMostLinks = 40;

std::string Folder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  return path.substr(0, slash + 1);
}

}  // namespace

SaveTarget ResolveSaveTarget(const std::string& path) {
  SaveTarget target{path, std::string()};
  for (int links = 0; links <= kMostLinks; ++links) {
    struct stat info {};
    if (::lstat(target.path.c_str(), &info) != 0) {
      // A new file; a missing folder is the open's to report.
      if (errno != ENOENT) target.problem = std::strerror(errno);
      return target;
    }
    if (S_ISREG(info.st_mode)) return target;
    if (!S_ISLNK(info.st_mode)) {
      target.problem = "not a regular file";
      return target;
    }
    // A link's st_size is the length of its target. 255 is used when the system reports 0, and the
    // extra byte reveals a target that was cut short.
    std::vector<char> link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1);
    const ssize_t length = ::readlink(target.path.c_str(), link.data(), link.size());
    if (length < 0 || static_cast<std::size_t>(length) >= link.size()) {
      target.problem = length < 0 ? std::strerror(errno) : "a link that changes while read";
      return target;
    }
    const std::string next(link.data(), static_cast<std::size_t>(length));
    // A relative link is resolved from the link's own folder: "a/b" pointing to "c" continues at
    // "a/c".
    target.path = !next.empty() && next.front() == '/' ? next : Folder(target.path) + next;
  }
  target.problem = std::strerror(ELOOP);
  return target;
}
