// libFuzzer target: location list records and what a pick and an OK make of them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "location/location_entry.h"
#include "location/location_list.h"
#include "location/time_zone_rule.h"
#include "text/number_text.h"

namespace {
// Enough records to reach every rule; the lookup scans them all for each one.
constexpr std::size_t kRecordsChecked = 64;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<LocationRecord> records = ParseLocationRecords(bytes);

  LocationEntry entry;
  for (std::size_t i = 0; i < records.size() && i < kRecordsChecked; ++i) {
    const LocationRecord& record = records[i];
    if (!LastRecordWithEntry(records, record.EntryText())) std::abort();
    entry = EntryFromRecord(record, entry);
    entry.daylightSaving = (i % 2) == 1;
    const ConfirmedLocation confirmed = ConfirmLocation(entry);
    if (confirmed.problem == EntryProblem::None) {
      // What OK stores must read back as the numbers it checked.
      const std::optional<double> latitude = ParseDecimalNumber(confirmed.ObsLatitude);
      const std::optional<double> longitude = ParseDecimalNumber(confirmed.ObsLongitude);
      const std::optional<double> hours = ParseDecimalNumber(confirmed.ObsTimeZone);
      if (!latitude || !longitude || !hours) std::abort();
      if (*latitude != confirmed.latitudeDeg || *longitude != confirmed.longitudeDeg) std::abort();
      if (*latitude < -kLatitudeLimitDeg || *latitude > kLatitudeLimitDeg) std::abort();
      if (*hours < -kEastmostZoneHours - 1 || *hours > -kWestmostZoneHours) std::abort();
    }
    (void)CoordinatesLine(confirmed.latitudeDeg, confirmed.longitudeDeg);
  }
  return 0;
}
