#pragma once

#include <string>

// One place of the location list: eleven text fields, in file order.
struct LocationRecord {
  std::string ListPrefix;  // first part of the list entry (a country or region)
  std::string PlaceName;
  std::string ZoneText;  // hours east of Greenwich, as written
  std::string LatDegrees;
  std::string LatMinutes;
  std::string LatExtra;    // read and ignored
  std::string NorthSouth;  // "N" or "S"
  std::string LonDegrees;
  std::string LonMinutes;
  std::string LonExtra;  // read and ignored
  std::string EastWest;  // "E" or "W"

  // The text the list shows: prefix, " - ", place name.
  std::string EntryText() const;
};

// The entry text for a prefix and a place name.
std::string LocationEntryText(const std::string& listPrefix, const std::string& placeName);
