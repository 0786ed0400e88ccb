#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "ephemeris/ephemeris_table.h"

// `selenara --ephemeris [--from YYYY-MM-DD] [--days N] [--time HH:MM] [--lat DEG] [--lon DEG]
// [--zone ZONE] [--csv]`: one row a day at that clock time in that zone (default UTC).

constexpr int kEphemerisDefaultDays = 30;
constexpr int kEphemerisMostDays = 400;
constexpr int kEphemerisDefaultMinutes = 21 * 60;

// Seconds east of UTC in a named zone at an instant; nothing for an unknown zone.
using ZoneOffset = std::function<std::optional<int>(const std::string& zone, Instant instant)>;

// The instants of a clock time on `days` dates from `firstDate`, with each date's local
// midnights and noon; a clock time a change of clock skips is taken an hour later.
std::vector<EphemerisDay> EphemerisDays(const CalendarDate& firstDate, int days,
                                        int minutesAfterMidnight,
                                        const std::function<int(Instant)>& offset);

// Local "YYYY-MM-DD HH:MM" of an instant.
std::string LocalClockText(Instant instant, int offsetSeconds);

int RunEphemerisCommand(const std::vector<std::string>& args, Instant now,
                        const ZoneOffset& zoneOffset, std::ostream& out, std::ostream& err);
