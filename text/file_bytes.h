#pragma once

#include <cstddef>
#include <string>

// The largest text data file read: the biggest the program ships is under 200 KB, and a file
// far larger is a mistake that would otherwise take all memory.
constexpr std::size_t kTextFileLimitBytes = 64u << 20;

// The whole content of a file, or the reason it could not be read.
struct FileBytes {
  bool ok = false;
  bool missing = false;  // nothing at that path
  std::string bytes;
  std::string reason;  // the system's reason, or "not a regular file", or the size limit
  std::string error;   // names the file: "Cannot read <path>: <reason>"
};

// Reads a whole regular file (given as a native path) of at most `limitBytes` into memory.
// Every reader of the program's data files starts here, so they all name the file and the
// system's reason the same way. A pipe or a device is refused without waiting on it.
FileBytes ReadFileBytes(const std::string& nativePath,
                        std::size_t limitBytes = kTextFileLimitBytes);
