#pragma once

#include <string>
#include <vector>

#include "features/moon_projection.h"
#include "tools/imagery/feature_catalog.h"

// A place on the whole-disc picture whose selenographic position is known: what the view
// geometry is fitted to.
struct ControlPoint {
  enum class Kind {
    kFixedPoint,  // a known latitude and longitude
    kLimbEnd,     // where a parallel of latitudeDeg meets the limb, on the side of x
  };
  Kind kind = Kind::kFixedPoint;
  std::string group;  // "feature (crater)", "feature (broad)", "site", "chart", "chart limb"
  std::string label;
  double x = 0;  // map units
  double y = 0;
  double latitudeDeg = 0;
  double longitudeDeg = 0;
  double sigmaUnits = 1;  // expected scatter; the weight is its inverse square
};

// Where a control point falls for a view geometry.
MoonProjection::MapPoint ModelPosition(const ControlPoint& point,
                                       const MoonProjection::ViewGeometry& view);

// The fully listed feature rows: rectangle centres against gazetteer positions.
std::vector<ControlPoint> FeatureControlPoints(const FeatureCatalog& catalog);

// The Sites boxes against published landing coordinates (a name/lat/lon/certainty table).
std::vector<ControlPoint> SiteControlPoints(const std::string& sitesPath, std::string* error);

// Crossings of the chart's hand-drawn meridians and parallels, and the parallels' limb ends.
std::vector<ControlPoint> ChartControlPoints();
