#include "features/moon_projection.h"
#include "text/constants.h"

#include <algorithm>
#include <cmath>

namespace MoonProjection {
namespace {
using Constants::kRadPerDeg;

// Unit vector in the observer's frame: x east, y north, z toward the Earth, turned by P.
struct Vec3 {
  double x, y, z;
};

Vec3 ToView(const ViewGeometry& view, double latitudeDeg, double longitudeDeg) {
  const double lat = latitudeDeg * kRadPerDeg;
  const double dLon = (longitudeDeg - view.subObserverLongitudeDeg) * kRadPerDeg;
  const double b0 = view.subObserverLatitudeDeg * kRadPerDeg;
  const double e = std::cos(lat) * std::sin(dLon);
  const double n = std::sin(lat) * std::cos(b0) - std::cos(lat) * std::sin(b0) * std::cos(dLon);
  const double z = std::sin(lat) * std::sin(b0) + std::cos(lat) * std::cos(b0) * std::cos(dLon);
  const double p = view.rotationDeg * kRadPerDeg;
  const double er = e * std::cos(p) - n * std::sin(p);
  const double nr = e * std::sin(p) + n * std::cos(p);
  return {er, nr, z};
}
}  // namespace

MapPoint Project(double latitudeDeg, double longitudeDeg) {
  return Project(ViewGeometry{}, latitudeDeg, longitudeDeg);
}

MapPoint Project(const ViewGeometry& view, double latitudeDeg, double longitudeDeg) {
  const Vec3 v = ToView(view, latitudeDeg, longitudeDeg);
  MapPoint point;
  // East on the left, south at the top. The radius is in horizontal units; a vertical unit is
  // slightly shorter, so the limb spans a few more units down than across.
  point.x = kCentreX - v.x * kRadiusUnits;
  point.y = kCentreY + v.y * kRadiusUnits / kPixelsPerUnitY;
  point.visible = v.z >= 0;
  return point;
}

std::optional<Selenographic> Unproject(double x, double y) {
  return Unproject(ViewGeometry{}, x, y);
}

std::optional<Selenographic> Unproject(const ViewGeometry& view, double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
  const double er = (kCentreX - x) / kRadiusUnits;
  const double nr = (y - kCentreY) * kPixelsPerUnitY / kRadiusUnits;
  const double rr = er * er + nr * nr;
  if (rr > 1.0) return std::nullopt;
  const double p = view.rotationDeg * kRadPerDeg;
  const double e = er * std::cos(p) + nr * std::sin(p);
  const double n = -er * std::sin(p) + nr * std::cos(p);
  const double z = std::sqrt(std::max(0.0, 1.0 - rr));
  const double b0 = view.subObserverLatitudeDeg * kRadPerDeg;
  // Inverse of the rotation in ToView.
  const double sinLat = n * std::cos(b0) + z * std::sin(b0);
  const double cosLatCosDLon = -n * std::sin(b0) + z * std::cos(b0);
  Selenographic result;
  result.latitudeDeg = std::asin(std::max(-1.0, std::min(1.0, sinLat))) / kRadPerDeg;
  double lon = std::atan2(e, cosLatCosDLon) / kRadPerDeg + view.subObserverLongitudeDeg;
  if (lon > 180.0) lon -= 360.0;
  if (lon <= -180.0) lon += 360.0;
  result.longitudeDeg = lon;
  return result;
}

}  // namespace MoonProjection
