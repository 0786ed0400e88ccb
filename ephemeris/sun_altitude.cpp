/*
 * Gives the Sun's true topocentric altitude by reusing the Moon's pipeline. The Sun's geocentric
 * vector goes into MoonFromPlace in place of the Moon's, and the geometric altitude is returned
 * without refraction. SunAltitudesDeg does the same over a list, reusing one DailyEarthFrame
 * across its instants.
 */
#include "ephemeris/sun_altitude.h"

#include <cmath>
#include <limits>

#include "ephemeris/moon_geometry.h"

double SunAltitudeDeg(Instant instant, const ObserverSite& site) {
  if (!instant.IsFinite() || !std::isfinite(site.latitudeDeg) ||
      !std::isfinite(site.longitudeDeg)) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  const double ttDays = instant.TtDaysSinceJ2000();
  const EarthFrame frame = MakeEarthFrame(ttDays);
  // Passing the Moon's position gives the Sun's vector the Earth's swing about the barycentre,
  // which the batch version leaves out.
  const Vector3 sun = SunGeocentric(ttDays, MoonGeocentric(ttDays).position);
  return MoonFromPlace(frame, sun, instant.DaysSinceJ2000(), MakeObserverPlace(site))
      .geometricAltitudeDeg;
}

std::vector<double> SunAltitudesDeg(const std::vector<Instant>& instants,
                                    const ObserverSite& site) {
  std::vector<double> altitudes;
  altitudes.reserve(instants.size());
  const ObserverPlace place = MakeObserverPlace(site);
  DailyEarthFrame frames;
  for (const Instant instant : instants) {
    // A bad instant or site yields NaN at that index, so the output stays aligned with the input.
    if (!instant.IsFinite() || !std::isfinite(site.latitudeDeg) ||
        !std::isfinite(site.longitudeDeg)) {
      altitudes.push_back(std::numeric_limits<double>::quiet_NaN());
      continue;
    }
    const double ttDays = instant.TtDaysSinceJ2000();
    const Vector3 sun = SunGeocentric(ttDays, Vector3{});
    altitudes.push_back(
        MoonFromPlace(frames.At(instant, ttDays), sun, instant.DaysSinceJ2000(), place)
            .geometricAltitudeDeg);
  }
  return altitudes;
}
