/*
 * Reads a whole file into memory in 64 KiB reads, and on failure gives back an empty content and
 * the system's reason.
 */
#include "app/file_bytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

FileBytes ReadFileBytes(const std::string& nativePath) {
  FileBytes result;
  const auto fail = [&](int error) {
    result.ok = false;
    result.bytes.clear();
    result.error = "Cannot read " + nativePath + ": " + std::strerror(error);
    return result;
  };
  // Cleared so that an errno seen after the reads can only come from this call's fopen or fread.
  errno = 0;
  std::FILE* file = std::fopen(nativePath.c_str(), "rb");
  if (file == nullptr) return fail(errno);
  char buffer[65536];
  for (;;) {
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, file);
    result.bytes.append(buffer, got);
    // A short read ends the loop both at end of file and on a read error, and ferror tells which
    // one happened.
    if (got < sizeof buffer) break;
  }
  // Saved before fclose, which may change errno.
  const int error = errno;
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  // A read error that set no errno is still reported, as EIO.
  if (failed) return fail(error != 0 ? error : EIO);
  result.ok = true;
  return result;
}
