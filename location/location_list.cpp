/*
 * Reads the location list file as runs of eleven sequential fields and turns each run into a
 * LocationRecord through kRecordFields, a table of member pointers in file order. ReadLocationList
 * wraps reading and parsing. LastRecordWithEntry finds a record by the text the dialog's list
 * shows.
 */
#include "location/location_list.h"

#include <array>
#include <utility>

#include "text/sequential_fields.h"

namespace {

// Where each field of a record goes, in file order.
constexpr std::array<std::string LocationRecord::*, 11> kRecordFields = {
    &LocationRecord::ListPrefix, &LocationRecord::PlaceName,  &LocationRecord::ZoneText,
    &LocationRecord::LatDegrees, &LocationRecord::LatMinutes, &LocationRecord::LatExtra,
    &LocationRecord::NorthSouth, &LocationRecord::LonDegrees, &LocationRecord::LonMinutes,
    &LocationRecord::LonExtra,   &LocationRecord::EastWest,
};

}  // namespace

std::vector<LocationRecord> ParseLocationRecords(const std::string& bytes) {
  std::vector<LocationRecord> records;
  SequentialFieldReader reader(bytes);
  while (!reader.AtEnd()) {
    LocationRecord record;
    for (std::string LocationRecord::*field : kRecordFields) {
      std::optional<std::string> value = reader.Next();
      // A field missing partway through ends the parse and drops that record: 25 fields give two
      // records, and the last three fields are ignored.
      if (!value) return records;
      record.*field = std::move(*value);
    }
    records.push_back(std::move(record));
  }
  return records;
}

LocationList ReadLocationList(const std::string& nativePath) {
  LocationList list;
  FileBytes file = ReadFileBytes(nativePath);
  if (!file.ok) {
    list.error = std::move(file.error);
    return list;
  }
  // ok means only that the file was read; an empty or short file is still ok, with fewer records
  // or none.
  list.ok = true;
  list.records = ParseLocationRecords(file.bytes);
  return list;
}

std::optional<LocationRecord> LastRecordWithEntry(const std::vector<LocationRecord>& records,
                                                  const std::string& entryText) {
  std::optional<LocationRecord> match;
  for (const LocationRecord& record : records) {
    // Later matches overwrite earlier ones, so duplicates resolve to the last.
    if (record.EntryText() == entryText) match = record;
  }
  return match;
}
