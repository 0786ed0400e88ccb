#pragma once

#include <string>

// The whole content of a file, or the reason it could not be read.
struct FileBytes {
  bool ok = false;
  std::string bytes;
  std::string error;  // names the file: "Cannot read <path>: <reason>"
};

// Reads a whole file (given as a native path) into memory. Every reader of the program's data
// files starts here, so they all name the file and the system's reason the same way.
FileBytes ReadFileBytes(const std::string& nativePath);
