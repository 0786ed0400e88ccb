#include "map/disc_view.h"
#include "text/constants.h"

#include <algorithm>
#include <cmath>

namespace {
using Constants::kRadPerDeg;

struct Flat {
  double x, y;  // x toward the sky's west for a north-up view, y up
};

// Orientation flips are their own inverses.
Flat Orient(DiscOrientation orientation, Flat p) {
  switch (orientation) {
    case DiscOrientation::NorthUp:
      return p;
    case DiscOrientation::SouthUp:
      return {-p.x, -p.y};
    case DiscOrientation::Mirrored:
      return {-p.x, p.y};
  }
  return p;
}

// The disc's plane under a screen position: x toward the selenographic east, y toward the lunar
// north, in disc radii.
Flat Plane(const DiscView& view, double sx, double sy) {
  const Flat shown{(sx - view.centreX) / view.radiusPixels,
                   (view.centreY - sy) / view.radiusPixels};
  const Flat turned = Orient(view.orientation, shown);
  const double q = view.skyTurnDeg * kRadPerDeg;
  const Flat sky{turned.x * std::cos(q) - turned.y * std::sin(q),
                 turned.x * std::sin(q) + turned.y * std::cos(q)};
  const double p = view.axisPositionAngleDeg * kRadPerDeg;
  return {sky.x * std::cos(p) + sky.y * std::sin(p), -sky.x * std::sin(p) + sky.y * std::cos(p)};
}
}  // namespace

DiscView::ScreenPoint DiscView::ToScreen(double latitudeDeg, double longitudeDeg) const {
  const double lat = latitudeDeg * kRadPerDeg;
  const double dLon = (longitudeDeg - subObserverLonDeg) * kRadPerDeg;
  const double b = subObserverLatDeg * kRadPerDeg;
  // x toward the selenographic east (the sky's west), y toward the lunar north, z to the Earth.
  const double x = std::cos(lat) * std::sin(dLon);
  const double y = std::sin(lat) * std::cos(b) - std::cos(lat) * std::sin(b) * std::cos(dLon);
  const double z = std::sin(lat) * std::sin(b) + std::cos(lat) * std::cos(b) * std::cos(dLon);
  // The lunar north stands at the position angle, counted from the sky's north toward the east
  // (to the left in a north-up view).
  const double p = axisPositionAngleDeg * kRadPerDeg;
  const Flat sky{x * std::cos(p) - y * std::sin(p), x * std::sin(p) + y * std::cos(p)};
  const double q = skyTurnDeg * kRadPerDeg;
  const Flat turned{sky.x * std::cos(q) + sky.y * std::sin(q),
                    -sky.x * std::sin(q) + sky.y * std::cos(q)};
  const Flat shown = Orient(orientation, turned);
  return {centreX + shown.x * radiusPixels, centreY - shown.y * radiusPixels, z >= 0};
}

OrthographicMap DiscView::Orthographic() const {
  OrthographicMap map = OrthographicMap::Facing(subObserverLatDeg, subObserverLonDeg);
  // The plane is linear in the screen position: three pixel centres fix it.
  const Flat origin = Plane(*this, 0.5, 0.5);
  const Flat right = Plane(*this, 1.5, 0.5);
  const Flat down = Plane(*this, 0.5, 1.5);
  map.u0 = origin.x;
  map.uX = right.x - origin.x;
  map.uY = down.x - origin.x;
  map.v0 = origin.y;
  map.vX = right.y - origin.y;
  map.vY = down.y - origin.y;
  return map;
}

std::optional<SurfacePoint> DiscView::FromScreen(double sx, double sy) const {
  if (!std::isfinite(sx) || !std::isfinite(sy) || !(radiusPixels > 0)) return std::nullopt;
  const Flat shown{(sx - centreX) / radiusPixels, (centreY - sy) / radiusPixels};
  if (shown.x * shown.x + shown.y * shown.y > 1.0) return std::nullopt;
  const auto [x, y] = Plane(*this, sx, sy);
  const double z = std::sqrt(std::max(0.0, 1.0 - x * x - y * y));
  const double b = subObserverLatDeg * kRadPerDeg;
  const double sinLat = y * std::cos(b) + z * std::sin(b);
  const double cosLatCosDLon = -y * std::sin(b) + z * std::cos(b);
  SurfacePoint point;
  point.latitudeDeg = std::asin(std::clamp(sinLat, -1.0, 1.0)) / kRadPerDeg;
  double lon = std::atan2(x, cosLatCosDLon) / kRadPerDeg + subObserverLonDeg;
  if (lon > 180.0) lon -= 360.0;
  if (lon <= -180.0) lon += 360.0;
  point.longitudeDeg = lon;
  return point;
}

BodyVector DiscView::TowardObserver() const {
  return BodyDirection(subObserverLatDeg, subObserverLonDeg);
}

double ParallacticAngleDeg(double altitudeDeg, double azimuthDeg, double latitudeDeg) {
  const double h = altitudeDeg * kRadPerDeg, a = azimuthDeg * kRadPerDeg;
  const double phi = latitudeDeg * kRadPerDeg;
  // Hour angle and declination from the horizontal position.
  const double sinDec = std::sin(phi) * std::sin(h) + std::cos(phi) * std::cos(h) * std::cos(a);
  const double dec = std::asin(std::clamp(sinDec, -1.0, 1.0));
  const double hourAngle =
      std::atan2(-std::sin(a) * std::cos(h),
                 std::cos(phi) * std::sin(h) - std::sin(phi) * std::cos(h) * std::cos(a));
  const double q = std::atan2(std::sin(hourAngle),
                              std::tan(phi) * std::cos(dec) - std::sin(dec) * std::cos(hourAngle));
  return q / kRadPerDeg;
}
