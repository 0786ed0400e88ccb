/*
 * Builds a record's list text from its prefix and place name.
 */
#include "location/location_record.h"

// "France" and "Paris" give "France - Paris".
std::string LocationEntryText(const std::string& listPrefix, const std::string& placeName) {
  return listPrefix + " - " + placeName;
}

std::string LocationRecord::EntryText() const {
  return LocationEntryText(ListPrefix, PlaceName);
}
