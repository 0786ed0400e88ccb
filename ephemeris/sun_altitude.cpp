#include "ephemeris/sun_altitude.h"

#include <cmath>
#include <limits>

#include "ephemeris/moon_geometry.h"

double SunAltitudeDeg(double unixSecondsUtc, const ObserverSite& site) {
  if (!std::isfinite(unixSecondsUtc) || !std::isfinite(site.latitudeDeg) ||
      !std::isfinite(site.longitudeDeg)) {
    return std::numeric_limits<double>::quiet_NaN();
  }
  const EphemerisTime time = TimeFromUnix(unixSecondsUtc);
  const EarthFrame frame = MakeEarthFrame(time.ttDays);
  const Vector3 sun = SunGeocentric(time.ttDays, MoonGeocentric(time.ttDays).position);
  return MoonFromPlace(frame, sun, time.utDays, MakeObserverPlace(site)).geometricAltitudeDeg;
}
