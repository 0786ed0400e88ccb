#pragma once

#include <string>

// Where a file the user names is written. A save writes a temporary file beside the target and
// renames it over it, so it must only ever meet a regular file: renamed over /dev/null, a pipe
// or a device node, it would replace the node itself (for a program run as root, the system's
// own). Symbolic links are followed, so a link to a regular file keeps working and its target
// is the file replaced.
struct SaveTarget {
  std::string path;     // the file to replace or create, links resolved
  std::string problem;  // empty when it may be written; otherwise the reason, for one line
};

// Resolves `path` (a native path) through its symbolic links: a regular file or a name that
// does not exist yet may be written; anything else is refused as "not a regular file".
SaveTarget ResolveSaveTarget(const std::string& path);
