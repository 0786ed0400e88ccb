#include "ephemeris/sun_altitude.h"

#include <cmath>
#include <limits>

#include "ephemeris/moon_geometry.h"

double SunAltitudeDeg(double unixSeconds, const ObserverSite& site) {
  if (!std::isfinite(unixSeconds) || !std::isfinite(site.latitudeDeg) ||
      !std::isfinite(site.longitudeDeg)) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  const EphemerisTime time = TimeFromUnix(unixSeconds);
  const MoonState moon = MoonGeocentric(time.ttDays);
  const Vector3 sun = SunGeocentric(time.ttDays, moon.position);
  return MoonFromPlace(MakeEarthFrame(time.ttDays), sun, time.utDays, MakeObserverPlace(site))
      .geometricAltitudeDeg;
}
