#pragma once

#include <optional>
#include <string>
#include <vector>

// The zone file beside the location list: the IANA time zone id of each record of the list,
// one per line, in the list's order. The list's own reader never sees it, so the list keeps
// its record layout.
struct LocationZones {
  bool ok = false;
  std::vector<std::string> zoneIds;  // file order; blank lines hold no id
  std::string error;                 // when !ok: names the file and the reason
};

// The ids in the file's text; lines end with CR LF, CR or LF.
std::vector<std::string> ParseLocationZones(const std::string& bytes);

LocationZones ReadLocationZones(const std::string& nativePath);

// The zone id of record `index` of a list of `recordCount` records: only when the zone file
// has exactly one id per record, since a file out of step would give places wrong clocks.
std::optional<std::string> ZoneOfRecord(const LocationZones& zones, std::size_t recordCount,
                                        std::size_t index);
