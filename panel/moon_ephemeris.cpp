#include "panel/moon_ephemeris.h"

#include <cmath>
#include <cstdio>

#include "text/constants.h"
#include "text/number_text.h"

namespace {
using Constants::kSynodicMonthDays;

constexpr double kDaysPerJulianYear = 365.25;          // calendar year length for the day count
constexpr double kJulianYearOffset = 4712.0;           // years from 4713 BC to year 0
constexpr double kDaysPerMonthFromMarch = 30.6;        // mean month length, March-based count
constexpr double kDayNumberOffset = 59.0;              // aligns the count with the Julian day
constexpr double kLastJulianCalendarDay = 2299160.0;   // 14 October 1582 in the day count
constexpr double kNewMoonEpoch = 2451550.1;            // a new moon, 6 January 2000
constexpr double kAgeScaleDays = 29.53;                // the age is this times the phase fraction
constexpr double kPerigeeEpoch = 2451562.2;            // a perigee, 18 January 2000
constexpr double kAnomalisticMonthDays = 27.55454988;  // mean perigee to perigee
constexpr double kTurnRadians = Constants::kTurnRadDistanceSeries;
constexpr double kMeanDistanceEarthRadii = 60.4;      // mean Earth-Moon distance
constexpr double kEllipseTermEarthRadii = 3.3;        // orbit eccentricity term
constexpr double kEvectionTermEarthRadii = 0.6;       // solar perturbation of the ellipse
constexpr double kVariationTermEarthRadii = 0.5;      // solar perturbation with the phase
constexpr double kKilometresPerEarthRadius = 6378.0;  // equatorial radius

constexpr std::size_t kAgeHeadLength = 3;    // sign blank and two characters of the age
constexpr std::size_t kRadiiTextLength = 3;  // sign blank and two whole Earth radii
constexpr std::size_t kKmTextLength = 9;     // sign blank, six whole kilometres, point, tenth

constexpr int kLastPictureNumber = 28;   // one picture per whole day of a 29.53-day month
constexpr double kFullCycleAgeDay = 29;  // an age head of 29 wraps to new moon

double Frac(double v) {
  return v - std::floor(v);
}

}  // namespace

MoonForDate ComputeMoon(int day, int month, int year) {
  const double d = day;
  const double m = month;
  const double y = year;
  // January and February count to the year before, so the leap day ends the counting year.
  const double y1 = y - std::floor((12.0 - m) / 10.0);
  double m1 = m + 9.0;  // March 0 .. February 11
  if (m1 >= 12.0) m1 -= 12.0;
  const double a = std::floor(kDaysPerJulianYear * (y1 + kJulianYearOffset));
  const double b = std::floor(kDaysPerMonthFromMarch * m1 + 0.5);
  const double gregorianShift = std::floor(std::floor(y1 / 100.0 + 49.0) * 0.75) - 38.0;
  double j = a + b + d + kDayNumberOffset;
  if (j > kLastJulianCalendarDay) j -= gregorianShift;

  const double phaseFraction = Frac((j - kNewMoonEpoch) / kSynodicMonthDays);
  const double phase = phaseFraction * kTurnRadians;
  const double anomaly = Frac((j - kPerigeeEpoch) / kAnomalisticMonthDays) * kTurnRadians;

  MoonForDate moon;
  moon.julianDay = j;
  moon.ageDays = phaseFraction * kAgeScaleDays;
  moon.distanceEarthRadii = kMeanDistanceEarthRadii - kEllipseTermEarthRadii * std::cos(anomaly) -
                            kEvectionTermEarthRadii * std::cos(2.0 * phase - anomaly) -
                            kVariationTermEarthRadii * std::cos(2.0 * phase);
  return moon;
}

EphemerisLines EphemerisTexts(double ageDays, double distanceEarthRadii) {
  EphemerisLines lines;
  lines.ageHead = NumberText(ageDays).substr(0, kAgeHeadLength);
  lines.ageLine = "Age Days: " + lines.ageHead;
  lines.radiiLine =
      "Dist Earth Radii: " + NumberText(distanceEarthRadii).substr(0, kRadiiTextLength);
  lines.kmLine =
      "Dist Kms: " +
      NumberText(kKilometresPerEarthRadius * distanceEarthRadii).substr(0, kKmTextLength);
  return lines;
}

double AgeDayFromHead(const std::string& ageHead) {
  return ReadNumber(ageHead);
}

int PhasePictureNumber(double ageDay) {
  if (ageDay == kFullCycleAgeDay) return 0;
  if (ageDay >= 1.0 && ageDay <= kLastPictureNumber && ageDay == std::floor(ageDay)) {
    return static_cast<int>(ageDay);
  }
  return 0;
}

std::string PhasePictureFile(int pictureNumber) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "\\%03d.bmp", pictureNumber);
  return buffer;
}
