/*
 * Computes the Moon's figures for an instant and a site, and finds lunar phases.
 * ComputeMoonFigures takes one TT day count and builds the Earth frame and the geocentric Moon and
 * Sun from it. From these it derives distance and size, the phase geometry, libration and the
 * sub-solar point from the Moon's orientation, and position angles in the true-equator frame. It
 * then finds the age by a phase search and the refracted topocentric altitude. MoonAltitudeDeg
 * repeats only that last path. NextLunarPhase and the age both rely on SolvePhase, which needs a
 * guess close to the target so that the Newton steps stay on the intended cycle.
 */
#include "ephemeris/precise_moon.h"

#include <cmath>
#include <limits>

#include "ephemeris/moon_geometry.h"
#include "text/constants.h"

namespace {
using Constants::kMoonRadiusKm;
using Constants::kPi;
using Constants::kSecondsPerDay;

constexpr double kDeg = kPi / 180;
constexpr double kMeanSynodicRateRadPerDay = 0.2127;         // 360 degrees per 29.53 days
constexpr double kSameInstantDays = 0.001 / kSecondsPerDay;  // the search settles far finer
constexpr int kMostPhaseIterations = 6;  // Newton from a guess within a day needs three
constexpr double kPhaseSettledDays = 0.01 / kSecondsPerDay;

double Wrap360(double deg) {
  // fmod keeps the sign of its first argument, so -30 becomes -30 + 360 = 330.
  const double wrapped = std::fmod(deg, 360.0);
  return wrapped < 0 ? wrapped + 360 : wrapped;
}

double Wrap180(double deg) {
  // remainder rounds the quotient to the nearest integer, so the result lies in -180..180; for
  // example, 270 gives -90.
  return std::remainder(deg, 360.0);
}

double AngleBetweenDeg(const Vector3& a, const Vector3& b) {
  // atan2 of the cross product's length and the dot product stays accurate near 0 and 180 degrees,
  // where acos of the dot product loses precision.
  const Vector3 cross{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  return std::atan2(Length(cross), Dot(a, b)) / kDeg;
}

// Position angle on the sky, from north through east, of `toward` seen next to `at`.
double PositionAngleDeg(const Vector3& at, const Vector3& toward) {
  // The right ascension and declination of `at` define the east and north unit vectors tangent to
  // the sky at that point.
  const double ra = std::atan2(at.y, at.x);
  const double dec = std::atan2(at.z, std::hypot(at.x, at.y));
  const Vector3 east{-std::sin(ra), std::cos(ra), 0.0};
  const Vector3 north{-std::sin(dec) * std::cos(ra), -std::sin(dec) * std::sin(ra), std::cos(dec)};
  // atan2(east part, north part) measures from north toward east, and Wrap360 puts the result in
  // 0..360.
  return Wrap360(std::atan2(Dot(toward, east), Dot(toward, north)) / kDeg);
}

// Newton's method on the Moon-Sun longitude difference from a first guess near the target.
double SolvePhase(const EarthFrame& frame, double ttGuess, double targetRad) {
  double tt = ttGuess;
  for (int i = 0; i < kMostPhaseIterations; ++i) {
    const EclipticMotion phase = PhaseLongitude(frame, tt);
    // remainder brings the longitude error into -pi..pi, so a longitude just under 360 degrees
    // against a target of 0 steps back a little rather than a whole turn. Dividing by the rate
    // turns radians into days.
    const double step =
        std::remainder(phase.longitudeRad - targetRad, 2 * kPi) / phase.rateRadPerDay;
    tt -= step;
    // The loop stops once a step is under 0.01 s. Otherwise it stops after six steps, and the last
    // tt is returned as it stands.
    if (std::fabs(step) < kPhaseSettledDays) break;
  }
  return tt;
}

}  // namespace

MoonFigures ComputeMoonFigures(Instant instant, const ObserverSite& site) {
  MoonFigures m;
  m.instant = instant;
  // On bad input every figure except the instant is set to NaN.
  if (!instant.IsFinite() || !std::isfinite(site.latitudeDeg) ||
      !std::isfinite(site.longitudeDeg)) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    m.illuminatedFraction = m.phaseAngleDeg = m.elongationDeg = m.ageDays = nan;
    m.distanceKm = m.diameterArcmin = m.librationLatDeg = m.librationLonDeg = nan;
    m.topocentricDistanceKm = m.topocentricDiameterArcmin = nan;
    m.axisPositionAngleDeg = m.brightLimbPositionAngleDeg = nan;
    m.subsolarLatDeg = m.subsolarLonDeg = m.colongitudeDeg = m.altitudeDeg = m.azimuthDeg = nan;
    return m;
  }
  const double ttDays = instant.TtDaysSinceJ2000();
  const EarthFrame frame = MakeEarthFrame(ttDays);
  const MoonState moon = MoonGeocentric(ttDays);
  // The Sun is computed with the Moon's position. SunAltitudesDeg passes a zero vector there
  // instead.
  const Vector3 sun = SunGeocentric(ttDays, moon.position);
  const Vector3 moonToSun = Minus(sun, moon.position);
  const Vector3 moonToEarth{-moon.position.x, -moon.position.y, -moon.position.z};

  m.distanceKm = Length(moon.position);
  // 2·asin(radius/distance) is the angular diameter of a sphere, converted from degrees to
  // arcminutes.
  m.diameterArcmin = 2 * std::asin(kMoonRadiusKm / m.distanceKm) / kDeg * 60;
  m.elongationDeg = AngleBetweenDeg(moon.position, sun);
  m.phaseAngleDeg = AngleBetweenDeg(moonToEarth, moonToSun);
  // A phase angle of 0 gives 1, 90 degrees gives 0.5, and 180 gives 0.
  m.illuminatedFraction = (1 + std::cos(m.phaseAngleDeg * kDeg)) / 2;

  const MoonOrientation orientation = MoonOrientationAt(ttDays);
  const Selenographic subEarth = SelenographicOf(orientation, moonToEarth);
  m.librationLatDeg = subEarth.latRad / kDeg;
  m.librationLonDeg = Wrap180(subEarth.lonRad / kDeg);
  const Selenographic subSolar = SelenographicOf(orientation, moonToSun);
  m.subsolarLatDeg = subSolar.latRad / kDeg;
  m.subsolarLonDeg = Wrap180(subSolar.lonRad / kDeg);
  // A sub-solar longitude of 0 gives colongitude 90, and a sub-solar longitude of 90 gives 0.
  m.colongitudeDeg = Wrap360(90 - m.subsolarLonDeg);

  // Both vectors are turned into the true equator of date, the frame whose north point the
  // position angles start from.
  const Vector3 moonOfDate = Apply(frame.toTrueEquator, moon.position);
  m.axisPositionAngleDeg =
      PositionAngleDeg(moonOfDate, Apply(frame.toTrueEquator, orientation.northPole));
  m.brightLimbPositionAngleDeg =
      PositionAngleDeg(moonOfDate, Apply(frame.toTrueEquator, moonToSun));

  const double phaseRad = PhaseLongitude(frame, ttDays).longitudeRad;
  // The phase longitude divided by the mean rate estimates the time since new moon. At full moon,
  // pi/0.2127 is about 14.8 days back; the search then refines that guess to target 0.
  const double lastNewTt = SolvePhase(frame, ttDays - phaseRad / kMeanSynodicRateRadPerDay, 0);
  m.ageDays = ttDays - lastNewTt;

  const ObserverPlace place = MakeObserverPlace(site);
  const TopocentricMoon topo = MoonFromPlace(frame, moon.position, instant.DaysSinceJ2000(), place);
  // Adding refraction to the geometric altitude gives the apparent altitude.
  m.altitudeDeg = topo.geometricAltitudeDeg + RefractionDeg(topo.geometricAltitudeDeg);
  m.azimuthDeg = topo.azimuthDeg;
  m.topocentricDistanceKm = topo.distanceKm;
  m.topocentricDiameterArcmin = 2 * std::asin(kMoonRadiusKm / topo.distanceKm) / kDeg * 60;
  return m;
}

double MoonAltitudeDeg(Instant instant, const ObserverSite& site) {
  if (!instant.IsFinite() || !std::isfinite(site.latitudeDeg) ||
      !std::isfinite(site.longitudeDeg)) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  const double ttDays = instant.TtDaysSinceJ2000();
  const EarthFrame frame = MakeEarthFrame(ttDays);
  const MoonState moon = MoonGeocentric(ttDays);
  const TopocentricMoon topo =
      MoonFromPlace(frame, moon.position, instant.DaysSinceJ2000(), MakeObserverPlace(site));
  return topo.geometricAltitudeDeg + RefractionDeg(topo.geometricAltitudeDeg);
}

Instant NextLunarPhase(Instant instant, LunarPhase phase) {
  if (!instant.IsFinite()) return Instant::NotAnInstant();
  // The enum's order gives the targets: New 0, FirstQuarter pi/2, Full pi, LastQuarter 3pi/2.
  const double targetRad = static_cast<int>(phase) * kPi / 2;
  const double ttDays = instant.TtDaysSinceJ2000();
  const EclipticMotion now = PhaseLongitude(MakeEarthFrame(ttDays), ttDays);
  // How far, in [0, 2pi), the Moon-Sun longitude difference must still advance to reach the
  // target.
  double ahead = std::fmod(targetRad - now.longitudeRad, 2 * kPi);
  if (ahead < 0) ahead += 2 * kPi;
  // Guessing with the mean rate can land a few hours either side; the target then decides.
  const double guess = ttDays + ahead / kMeanSynodicRateRadPerDay;
  double tt = SolvePhase(MakeEarthFrame(guess), guess, targetRad);
  // A start on the phase itself asks for the next one.
  if (tt <= ttDays + kSameInstantDays) {
    const double nextGuess = tt + 2 * kPi / kMeanSynodicRateRadPerDay;
    tt = SolvePhase(MakeEarthFrame(nextGuess), nextGuess, targetRad);
  }
  return Instant::FromTtDaysSinceJ2000(tt);
}
