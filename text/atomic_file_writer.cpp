#include "text/atomic_file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "text/save_target.h"

namespace {

// Names tried before giving up: each is random, so a clash is a fluke, not a pattern.
constexpr int kNameAttempts = 100;

constexpr char kNameCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool IsNameCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

AtomicFileWriter::~AtomicFileWriter() {
  Cancel();
}

bool AtomicFileWriter::Fail(const std::string& problem) {
  problem_ = problem;
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
    ::unlink(temporary_.c_str());
  }
  return false;
}

bool AtomicFileWriter::Open(const std::string& path) {
  Cancel();
  problem_.clear();
  const SaveTarget target = ResolveSaveTarget(path);
  target_ = target.path;
  if (!target.problem.empty()) return Fail(target.problem);
  struct stat old {};
  const bool replacing = ::stat(target_.c_str(), &old) == 0;
  std::random_device seed;
  std::mt19937 random(seed());
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kNameCharacters - 2);
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    temporary_ = target_ + kTemporaryMark;
    for (std::size_t i = 0; i < kTemporaryRandomChars; ++i)
      temporary_ += kNameCharacters[pick(random)];
    // 0666 under the umask, as any new file of the user's; a replaced file keeps its own mode.
    fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ >= 0) break;
    if (errno != EEXIST) return Fail(std::strerror(errno));
  }
  if (fd_ < 0) return Fail(std::strerror(EEXIST));
  // Where modes cannot be set (a FAT stick) the file is written with the folder's.
  if (replacing) static_cast<void>(::fchmod(fd_, old.st_mode & 07777));
  return true;
}

bool AtomicFileWriter::Write(const char* data, std::size_t size) {
  if (fd_ < 0) return false;
  while (size > 0) {
    const ssize_t written = ::write(fd_, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return Fail(std::strerror(written < 0 ? errno : EIO));
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

bool AtomicFileWriter::Commit() {
  if (fd_ < 0) return false;
  // A full disk may show only here, when the file system writes the data out.
  if (::fsync(fd_) != 0) return Fail(std::strerror(errno));
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) {
    problem_ = std::strerror(errno);
    ::unlink(temporary_.c_str());
    return false;
  }
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    problem_ = std::strerror(errno);
    ::unlink(temporary_.c_str());
    return false;
  }
  return true;
}

void AtomicFileWriter::Cancel() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  ::unlink(temporary_.c_str());
}

bool AtomicFileWriter::IsTemporaryName(const std::string& fileName, const std::string& targetName) {
  const std::string stem = targetName + kTemporaryMark;
  if (fileName.size() != stem.size() + kTemporaryRandomChars) return false;
  if (fileName.compare(0, stem.size(), stem) != 0) return false;
  for (std::size_t i = stem.size(); i < fileName.size(); ++i)
    if (!IsNameCharacter(fileName[i])) return false;
  return true;
}
