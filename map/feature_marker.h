#pragma once

#include <vector>

#include "features/moon_projection.h"
#include "map/elliptic_arc.h"
#include "text/constants.h"

// Where a located feature is marked on the whole-disc picture: a ring tracing the feature's
// rim as the disc shows it, foreshortened toward the limb, or a cross on a feature too small
// for a ring. Plain geometry in map units; the canvas draws the strokes.
struct FeatureMarker {
  enum class Placement {
    OnDisc,      // marked
    BeyondLimb,  // on the near hemisphere but turned away at the picture's libration
    FarSide,     // never seen from the Earth
  };
  enum class Shape { Ring, Cross };

  Placement placement = Placement::FarSide;
  Shape shape = Shape::Cross;
  MoonProjection::MapPoint centre;
  double diameterUnits = 0.0;  // the feature's size across, map units
  // Polylines to draw; empty unless placed on the disc. A ring cut by the limb is several.
  std::vector<std::vector<UnitPoint>> strokes;
};

namespace FeatureMarkers {

using Constants::kMoonRadiusKm;
constexpr double kSmallestRingUnits = 6.0;  // smaller features get a cross
constexpr double kCrossArmUnits = 5.0;      // from the centre to an arm's end
constexpr int kRingPoints = 72;             // smooth at the largest maria's size

// The marker for a feature at a selenographic position with a diameter in km (0: unknown).
// Non-finite input is placed on the far side, with nothing to draw.
FeatureMarker Mark(double latitudeDeg, double longitudeDeg, double diameterKm);

}  // namespace FeatureMarkers
