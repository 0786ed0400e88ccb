#include "map/feature_marker.h"
#include "text/constants.h"

#include <cmath>

namespace {
using Constants::kPi;
using Constants::kRadPerDeg;

// The point at an angular distance and bearing from a centre on the sphere, in degrees.
void Destination(double latDeg, double lonDeg, double distanceRad, double bearingRad,
                 double& outLatDeg, double& outLonDeg) {
  const double lat = latDeg * kRadPerDeg;
  const double sinLat = std::sin(lat) * std::cos(distanceRad) +
                        std::cos(lat) * std::sin(distanceRad) * std::cos(bearingRad);
  const double lat2 = std::asin(std::fmax(-1.0, std::fmin(1.0, sinLat)));
  const double dLon = std::atan2(std::sin(bearingRad) * std::sin(distanceRad) * std::cos(lat),
                                 std::cos(distanceRad) - std::sin(lat) * sinLat);
  outLatDeg = lat2 / kRadPerDeg;
  outLonDeg = lonDeg + dLon / kRadPerDeg;
}

// Seen from the Earth at all with no libration: the hemisphere facing longitude 0.
bool OnNearHemisphere(double latDeg, double lonDeg) {
  return std::cos(latDeg * kRadPerDeg) * std::cos(lonDeg * kRadPerDeg) >= 0.0;
}
}  // namespace

namespace FeatureMarkers {

FeatureMarker Mark(double latitudeDeg, double longitudeDeg, double diameterKm) {
  FeatureMarker marker;
  if (!std::isfinite(latitudeDeg) || !std::isfinite(longitudeDeg)) return marker;
  marker.centre = MoonProjection::Project(latitudeDeg, longitudeDeg);
  if (!marker.centre.visible) {
    marker.placement = OnNearHemisphere(latitudeDeg, longitudeDeg)
                           ? FeatureMarker::Placement::BeyondLimb
                           : FeatureMarker::Placement::FarSide;
    return marker;
  }
  marker.placement = FeatureMarker::Placement::OnDisc;
  const double diameter = std::isfinite(diameterKm) && diameterKm > 0 ? diameterKm : 0.0;
  marker.diameterUnits = diameter / (2.0 * kMoonRadiusKm) * 2.0 * MoonProjection::kRadiusUnits;

  const double x = marker.centre.x;
  const double y = marker.centre.y;
  if (marker.diameterUnits <= kSmallestRingUnits) {
    marker.shape = FeatureMarker::Shape::Cross;
    const double down = kCrossArmUnits / MoonProjection::kPixelsPerUnitY;
    marker.strokes.push_back({{x - kCrossArmUnits, y}, {x + kCrossArmUnits, y}});
    marker.strokes.push_back({{x, y - down}, {x, y + down}});
    return marker;
  }

  marker.shape = FeatureMarker::Shape::Ring;
  const double radiusRad = diameter / 2.0 / kMoonRadiusKm;
  std::vector<UnitPoint> stroke;
  std::vector<UnitPoint> firstStroke;  // joined to the last when the ring closes unbroken
  bool broken = false;
  for (int i = 0; i <= kRingPoints; ++i) {
    const double bearing = 2.0 * kPi * i / kRingPoints;
    double lat = 0.0;
    double lon = 0.0;
    Destination(latitudeDeg, longitudeDeg, radiusRad, bearing, lat, lon);
    const MoonProjection::MapPoint point = MoonProjection::Project(lat, lon);
    if (point.visible) {
      stroke.push_back({point.x, point.y});
      continue;
    }
    // Behind the limb: the ring stops here and starts again where it comes back.
    if (!broken)
      firstStroke = stroke;
    else if (stroke.size() > 1)
      marker.strokes.push_back(stroke);
    broken = true;
    stroke.clear();
  }
  if (!broken) {
    marker.strokes.push_back(stroke);
  } else {
    // The stroke that runs through bearing 0 was cut in two; join its halves.
    stroke.insert(stroke.end(), firstStroke.begin() + (firstStroke.empty() ? 0 : 1),
                  firstStroke.end());
    if (stroke.size() > 1) marker.strokes.push_back(stroke);
  }
  return marker;
}

}  // namespace FeatureMarkers
