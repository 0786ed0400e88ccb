/*
 * Reads a whole regular file into a string through a POSIX descriptor. It refuses anything that is
 * not a regular file, and anything larger than the limit, checked once from the size before
 * reading and again as bytes arrive. Every failure goes through one lambda, so a failed result
 * always comes back with empty bytes, a bare reason and a message naming the path.
 */
#include "text/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Writes the limit in megabytes when it is a whole number of them: the default 64 << 20 gives "64
// MB", while 1000 gives "1000 bytes".
std::string SizeText(std::size_t bytes) {
  constexpr std::size_t kMegabyte = 1u << 20;
  return bytes % kMegabyte == 0 ? std::to_string(bytes / kMegabyte) + " MB"
                                : std::to_string(bytes) + " bytes";
}

// Closes the descriptor on every way out.
struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

FileBytes ReadFileBytes(const std::string& nativePath, std::size_t limitBytes) {
  FileBytes result;
  const auto fail = [&](const std::string& reason) {
    result.ok = false;
    result.bytes.clear();
    result.reason = reason;
    result.error = "Cannot read " + nativePath + ": " + reason;
    return result;
  };
  // Non-blocking, so a named pipe without a writer cannot hold the open; it is refused below.
  const Descriptor file{::open(nativePath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (file.fd < 0) {
    const int error = errno;
    // ENOENT and ENOTDIR mean nothing stands at that path, which lets a caller tell a missing file
    // from one that exists but cannot be read.
    result.missing = error == ENOENT || error == ENOTDIR;
    return fail(std::strerror(error));
  }
  struct stat status {};
  if (::fstat(file.fd, &status) != 0) return fail(std::strerror(errno));
  if (S_ISDIR(status.st_mode)) return fail(std::strerror(EISDIR));
  if (!S_ISREG(status.st_mode)) return fail("not a regular file");
  const auto tooLarge = [&] {
    return fail("larger than " + SizeText(limitBytes) + ", the most this program reads");
  };
  if (static_cast<unsigned long long>(status.st_size) > limitBytes) return tooLarge();

  result.bytes.reserve(static_cast<std::size_t>(status.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(file.fd, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      return fail(std::strerror(errno));
    }
    if (got == 0) break;
    // The file may grow while it is read.
    if (result.bytes.size() + static_cast<std::size_t>(got) > limitBytes) return tooLarge();
    result.bytes.append(buffer, static_cast<std::size_t>(got));
  }
  result.ok = true;
  return result;
}
