#include "ephemeris/sun_altitude.h"

#include <cmath>
#include <limits>

#include "ephemeris/moon_geometry.h"

namespace {
constexpr double kFrameReuseDays = 1;  // precession-nutation moves < 0.3" in a day
}  // namespace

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

std::vector<double> SunAltitudesDeg(const std::vector<double>& unixSecondsUtc,
                                    const ObserverSite& site) {
  std::vector<double> altitudes;
  altitudes.reserve(unixSecondsUtc.size());
  const ObserverPlace place = MakeObserverPlace(site);
  EarthFrame frame;
  bool haveFrame = false;
  for (const double unix : unixSecondsUtc) {
    if (!std::isfinite(unix) || !std::isfinite(site.latitudeDeg) ||
        !std::isfinite(site.longitudeDeg)) {
      altitudes.push_back(std::numeric_limits<double>::quiet_NaN());
      continue;
    }
    const EphemerisTime time = TimeFromUnix(unix);
    if (!haveFrame || std::fabs(time.ttDays - frame.ttDays) > kFrameReuseDays) {
      frame = MakeEarthFrame(time.ttDays);
      haveFrame = true;
    }
    const Vector3 sun = SunGeocentric(time.ttDays, Vector3{});
    altitudes.push_back(MoonFromPlace(frame, sun, time.utDays, place).geometricAltitudeDeg);
  }
  return altitudes;
}
