#pragma once

#include <optional>
#include <string>

// The description of a feature from the captions file: key and description fields in pairs
// (sequential text fields, comma or line end between them). A description is never taken
// for a key, and the first pair with the key wins.
struct CaptionLookup {
  std::string lastKeyRead;                 // the last key field read, as the file holds it
  std::optional<std::string> description;  // nothing when the key is absent or ends the file

  // What the close-up shows: "<key> - <description>", or empty without a description.
  std::string Text() const;
};

// fileBytes: the whole captions file; key: a feature name in the file's single-byte text.
CaptionLookup LookupCaption(const std::string& fileBytes, const std::string& key);
