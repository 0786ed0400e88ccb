#pragma once

#include <optional>
#include <string>
#include <vector>

#include "location/location_record.h"

// The location list file: records of eleven sequential text fields, one after another.
struct LocationList {
  bool ok = false;
  std::vector<LocationRecord> records;  // file order; an incomplete last record is left out
  std::string error;                    // when !ok: names the file and the reason
};

// The records in the file's text; fields beyond the last whole record are ignored.
std::vector<LocationRecord> ParseLocationRecords(const std::string& bytes);

// Reads and parses the file at a native path.
LocationList ReadLocationList(const std::string& nativePath);

// The last record whose entry text equals the given text exactly, as a scan to the end of
// the list finds it.
std::optional<LocationRecord> LastRecordWithEntry(const std::vector<LocationRecord>& records,
                                                  const std::string& entryText);
