#pragma once

#include "time/time_constants.h"

// The program's constants, each defined once, units in the names.
namespace Constants {

// The circle constant to double precision.
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2 * kPi;
constexpr double kRadPerDeg = kPi / 180.0;
constexpr double kDegPerRad = 180.0 / kPi;

// The panel's rise/set and distance series were published with these short values and their
// printed results depend on them; every other figure uses kPi.
constexpr double kPiRiseSetSeries = 3.14159265;
constexpr double kTurnRadDistanceSeries = 6.28318;

// Seconds per day and the Julian days of the epochs: time/time_constants.h.

// Mean new moon to new moon (Chapront-Touze and Chapront, epoch J2000).
constexpr double kSynodicMonthDays = 29.530588853;

// The Moon's mean radius (IAU Working Group on Cartographic Coordinates, 2015).
constexpr double kMoonRadiusKm = 1737.4;

}  // namespace Constants
