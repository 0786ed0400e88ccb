/*
 * Reads key and description fields in pairs until a key equals the one sought, keeping the last
 * key read even when there is no match.
 */
#include "map/caption_lookup.h"

#include "text/sequential_fields.h"

std::string CaptionLookup::Text() const {
  if (!description) return std::string();
  return lastKeyRead + " - " + *description;
}

CaptionLookup LookupCaption(const std::string& fileBytes, const std::string& key) {
  CaptionLookup result;
  SequentialFieldReader reader(fileBytes);
  while (std::optional<std::string> field = reader.Next()) {
    result.lastKeyRead = *field;
    std::optional<std::string> description = reader.Next();
    if (result.lastKeyRead == key) {
      result.description = std::move(description);
      return result;
    }
    // A key with no description after it ends the file, so the search stops.
    if (!description) break;
  }
  return result;
}
