/*
 * Turns a typed zone into the stored hours-to-Universal text, and rejects text that is not a
 * number or lies outside the world's range before any text is built.
 */
#include "location/time_zone_rule.h"

#include "text/number_text.h"

namespace {
constexpr double kDaylightSavingHours = 1;  // clocks run one hour ahead
}  // namespace

std::optional<std::string> HoursToUniversalText(const std::string& zoneText, bool daylightSaving) {
  const std::optional<double> zone = ParseDecimalNumber(zoneText);
  if (!zone || *zone < kWestmostZoneHours || *zone > kEastmostZoneHours) return std::nullopt;

  const std::string_view typed = TrimBlanks(zoneText);
  const bool signedText = typed.front() == '+' || typed.front() == '-';
  std::string stored;
  // Unsigned text keeps its own digits: "9.50" is stored as "-9.50", and with daylight saving it
  // becomes "-10.5".
  if (!signedText && *zone != 0) {
    stored = "-" + std::string(typed);
  } else {
    stored = PlainNumberText(-*zone);
  }
  if (daylightSaving) stored = PlainNumberText(*ParseDecimalNumber(stored) - kDaylightSavingHours);
  return stored;
}
