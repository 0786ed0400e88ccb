#pragma once

// Constants of time reckoning; text/constants.h gathers them with the program's others.
namespace Constants {

constexpr double kSecondsPerDay = 86400.0;
constexpr long long kWholeSecondsPerDay = 86400;
constexpr double kDaysPerJulianCentury = 36525.0;
// Julian days, in UT (or TT where a caller says so).
constexpr double kJulianDayJ2000 = 2451545.0;      // 2000 January 1, 12 h
constexpr double kJulianDayUnixEpoch = 2440587.5;  // 1970 January 1, 0 h

}  // namespace Constants
