#pragma once

#include <cstddef>
#include <string>

// Writes a file whole or not at all: the bytes go to a temporary file beside the target, which
// is synced and renamed over the target only when every byte was written. The target must be a
// regular file or new (ResolveSaveTarget); a link leads to the file it names. Every failure
// keeps the system's reason ("No space left on device"), taken when it happened: later calls
// would overwrite errno.
class AtomicFileWriter {
 public:
  AtomicFileWriter() = default;
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;
  // An unfinished file is removed; the target stays as it was.
  ~AtomicFileWriter();

  // Checks the target and creates the temporary file; false with Problem() set.
  bool Open(const std::string& path);
  // All the bytes or false; after a failure nothing more is written.
  bool Write(const char* data, std::size_t size);
  // Syncs, closes and renames the temporary file over the target; false with Problem() set and
  // the target untouched.
  bool Commit();
  // Removes the temporary file; the target stays as it was.
  void Cancel();

  bool IsOpen() const { return fd_ >= 0; }
  // The file written, links resolved.
  const std::string& TargetPath() const { return target_; }
  // Why the last step failed, for one line: "not a regular file", "No space left on device".
  const std::string& Problem() const { return problem_; }

  // The temporary file of a save of "moon.png" is "moon.png.selenara-" and six random letters
  // and digits: one a killed save left behind says whose it is, and is never a user's file.
  static constexpr char kTemporaryMark[] = ".selenara-";
  static constexpr std::size_t kTemporaryRandomChars = 6;
  static bool IsTemporaryName(const std::string& fileName, const std::string& targetName);

 private:
  bool Fail(const std::string& problem);

  int fd_ = -1;
  std::string target_;
  std::string temporary_;
  std::string problem_;
};
