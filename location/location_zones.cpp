/*
 * Reads the zone file as one zone id per non-blank line and pairs the ids with list records by
 * position.
 */
#include "location/location_zones.h"

#include <utility>

#include "text/file_bytes.h"
#include "text/number_text.h"

namespace {
// The zone file has one short line per place, a few KB; anything far larger is not one.
constexpr std::size_t kZoneFileLimitBytes = 1u << 20;
}  // namespace

std::vector<std::string> ParseLocationZones(const std::string& bytes) {
  std::vector<std::string> ids;
  std::size_t start = 0;
  while (start < bytes.size()) {
    // Lines end at CR or LF; a CR LF pair leaves an empty piece between them, which is skipped, as
    // are blank lines.
    std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    const std::string_view id = TrimBlanks(std::string_view(bytes).substr(start, end - start));
    if (!id.empty()) ids.emplace_back(id);
    start = end + 1;
  }
  return ids;
}

LocationZones ReadLocationZones(const std::string& nativePath) {
  LocationZones zones;
  FileBytes file = ReadFileBytes(nativePath, kZoneFileLimitBytes);
  if (!file.ok) {
    zones.error = std::move(file.error);
    return zones;
  }
  zones.ok = true;
  zones.zoneIds = ParseLocationZones(file.bytes);
  return zones;
}

std::optional<std::string> ZoneOfRecord(const LocationZones& zones, std::size_t recordCount,
                                        std::size_t index) {
  // Pairing is by position, so an id too many or too few gives no zone for any record.
  if (!zones.ok || zones.zoneIds.size() != recordCount || index >= recordCount) return std::nullopt;
  return zones.zoneIds[index];
}
