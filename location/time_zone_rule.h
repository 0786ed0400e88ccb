#pragma once

#include <optional>
#include <string>

// Zones the dialog takes, hours east of Greenwich: the world's clocks run from UTC-12 to
// UTC+14.
constexpr double kWestmostZoneHours = -12;
constexpr double kEastmostZoneHours = 14;

// The hours to add to local clock time to reach Universal Time, as stored, for a zone typed
// as hours east of Greenwich: an unsigned zone other than 0 is stored as "-" and the text as
// typed ("10" -> "-10", "9.5" -> "-9.5"); a signed zone or 0 as its value negated ("-5" ->
// "5", "+10" -> "-10", "0" -> "0"); daylight saving then takes one hour off ("-10" -> "-11",
// "5" -> "4", "0" -> "-1"). A zone that is not a number or lies outside the zones above gives
// nothing.
std::optional<std::string> HoursToUniversalText(const std::string& zoneText, bool daylightSaving);
