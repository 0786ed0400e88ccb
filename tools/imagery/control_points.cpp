#include "tools/imagery/control_points.h"

#include <cmath>
#include <cstdlib>

namespace {
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
constexpr double kBroadFeatureKm = 150.0;  // beyond this a box marks a region, not a spot

// Scatter of a rectangle centre about the feature: small craters are boxed tightly, maria,
// ranges and basins only roughly.
double FeatureSigma(const CatalogFeature& feature) {
  constexpr double kBroadSigmaUnits = 20.0;
  const FeatureRow& row = *feature.listed;
  const double size = std::max(row.right - row.left, row.bottom - row.top);
  if (feature.position.diameterKm > kBroadFeatureKm) return kBroadSigmaUnits;
  return 1.5 + 0.1 * size + 0.02 * feature.position.diameterKm;
}

struct SiteBox {
  const char* name;
  double left, top, right, bottom;
};

// The Sites overlay's boxes, map units.
constexpr SiteBox kSiteBoxes[] = {
    {"Luna13", 374, 262, 378, 266},    {"Luna7", 357, 224, 362, 228},
    {"Luna8", 378, 232, 382, 236},     {"Luna9", 383, 222, 387, 226},
    {"Luna17", 302, 311, 306, 315},    {"Surveyor1", 354, 176, 358, 180},
    {"Luna23", 35, 233, 39, 237},      {"Luna24", 28, 238, 32, 242},
    {"Luna20", 44, 200, 48, 204},      {"Luna16", 44, 190, 48, 194},
    {"Luna21", 138, 269, 142, 273},    {"Luna2", 220, 286, 224, 290},
    {"Apollo15", 210, 272, 214, 276},  {"Ranger6", 147, 216, 151, 220},
    {"Apollo11", 135, 181, 139, 185},  {"Surveyor5", 143, 190, 147, 194},
    {"Ranger8", 133, 193, 137, 197},   {"Apollo16", 162, 148, 166, 153},
    {"Ranger9", 229, 134, 233, 138},   {"Surveyor4", 225, 181, 229, 185},
    {"Surveyor6", 228, 186, 232, 190}, {"Surveyor2", 258, 196, 262, 200},
    {"Luna5", 304, 177, 308, 181},     {"Apollo17", 119, 251, 123, 256},
    {"Apollo12", 300, 170, 304, 174},  {"Surveyor3", 294, 172, 298, 176},
    {"Apollo14", 283, 168, 287, 172},
};

// Chart meridians: half-ellipses, radii in horizontal units (aspect = vertical / horizontal).
struct MeridianArc {
  double longitudeDeg;
  double centreX, centreY, radius, aspect;
  bool rightHalf;
};
constexpr MeridianArc kMeridians[] = {
    {-20, 207, 203, 200, 2.5, true},   {-40, 202, 203, 201, 1.45, true},
    {-60, 202, 203, 201, 1.1, true},   {+20, 207, 203, 201, 3.6, false},
    {+40, 214, 203, 203, 1.63, false}, {+60, 224, 204, 203, 1.1, false},
    {-10, 201, 203, 201, 3.9, true},   {-30, 202, 203, 201, 1.75, true},
    {-50, 202, 203, 201, 1.25, true},  {+10, 207, 203, 201, 9.5, false},
    {+30, 214, 203, 203, 2.1, false},  {+50, 224, 204, 203, 1.25, false},
    {+70, 238, 204, 218, 0.95, false},
};

// Chart parallels: straight chords across the disc.
struct ParallelChord {
  double latitudeDeg;
  double y, x1, x2;
};
constexpr ParallelChord kParallels[] = {
    {-80, 5, 168, 237},  {-60, 15, 134, 273}, {-40, 60, 64, 344}, {-20, 115, 24, 383},
    {0, 188, 3, 402},    {20, 258, 10, 395},  {40, 318, 38, 369}, {60, 368, 85, 321},
    {80, 400, 154, 251}, {-70, 7, 159, 250},  {-50, 35, 94, 311}, {-30, 84, 47, 363},
    {-10, 150, 12, 395}, {10, 222, 4, 402},   {30, 288, 20, 384}, {50, 344, 60, 343},
    {70, 386, 118, 286},
};

// The central meridian, drawn as a broken line from the southern to the northern limb.
constexpr double kCentralMeridian[][4] = {
    {205, 4, 210, 10},    {210, 11, 214, 23},   {214, 24, 218, 53},
    {218, 54, 223, 184},  {223, 185, 220, 300}, {220, 301, 212, 370},
    {212, 369, 210, 385}, {209, 386, 207, 395}, {206, 396, 203, 402},
};

constexpr double kChartSigmaUnits = 5.0;     // hand-drawn lines, a few units off here and there
constexpr double kLimbEndSigmaUnits = 10.0;  // chords end on the limb wherever the pen met it
constexpr double kPoleZoneFraction = 0.95;   // meridians crowd together near the poles
}  // namespace

MoonProjection::MapPoint ModelPosition(const ControlPoint& point,
                                       const MoonProjection::ViewGeometry& view) {
  if (point.kind == ControlPoint::Kind::kFixedPoint) {
    return MoonProjection::Project(view, point.latitudeDeg, point.longitudeDeg);
  }
  // Limb crossing of a parallel: cos(dLon) = -tan(lat) tan(B0), on the point's side.
  const double lat = point.latitudeDeg * kDegToRad;
  const double b0 = view.subObserverLatitudeDeg * kDegToRad;
  const double c = std::max(-1.0, std::min(1.0, -std::tan(lat) * std::tan(b0)));
  const double dLon = std::acos(c) / kDegToRad;
  const bool eastSide = point.x < MoonProjection::kCentreX;
  const double lon = view.subObserverLongitudeDeg + (eastSide ? dLon : -dLon);
  return MoonProjection::Project(view, point.latitudeDeg, lon);
}

std::vector<ControlPoint> FeatureControlPoints(const FeatureCatalog& catalog) {
  std::vector<ControlPoint> points;
  for (const CatalogFeature& feature : catalog.Features()) {
    if (!feature.listed) continue;
    const FeatureRow& row = *feature.listed;
    ControlPoint point;
    point.group =
        feature.position.diameterKm > kBroadFeatureKm ? "feature (broad)" : "feature (crater)";
    point.label = std::to_string(feature.number) + " " + feature.name;
    point.x = 0.5 * (row.left + row.right);
    point.y = 0.5 * (row.top + row.bottom);
    point.latitudeDeg = feature.position.latitudeDeg;
    point.longitudeDeg = feature.position.longitudeDeg;
    point.sigmaUnits = FeatureSigma(feature);
    points.push_back(point);
  }
  return points;
}

std::vector<ControlPoint> SiteControlPoints(const std::string& sitesPath, std::string* error) {
  constexpr double kLandingSigmaUnits = 3.0;     // a 4-unit box drawn by hand
  constexpr double kImpactSigmaUnits = 6.0;      // impact points known roughly
  constexpr double kUncertainSigmaUnits = 12.0;  // published values disagree
  const auto rows = ReadTsv(sitesPath, error);
  if (!rows) return {};
  std::vector<ControlPoint> points;
  for (const SiteBox& box : kSiteBoxes) {
    bool found = false;
    for (const auto& f : *rows) {
      if (f.size() < 4 || f[0] != box.name) continue;
      ControlPoint point;
      point.group = "site";
      point.label = box.name;
      point.x = 0.5 * (box.left + box.right);
      point.y = 0.5 * (box.top + box.bottom);
      point.latitudeDeg = std::strtod(f[1].c_str(), nullptr);
      point.longitudeDeg = std::strtod(f[2].c_str(), nullptr);
      const std::string& certainty = f[3];
      point.sigmaUnits = certainty.find("uncertain") != std::string::npos ? kUncertainSigmaUnits
                         : certainty.find("impact") != std::string::npos  ? kImpactSigmaUnits
                                                                          : kLandingSigmaUnits;
      points.push_back(point);
      found = true;
      break;
    }
    if (!found) {
      *error = sitesPath + ": no row for " + box.name;
      return {};
    }
  }
  return points;
}

std::vector<ControlPoint> ChartControlPoints() {
  std::vector<ControlPoint> points;
  for (const ParallelChord& parallel : kParallels) {
    const auto add = [&](double x, double lonDeg, const std::string& meridian) {
      if (x <= parallel.x1 || x >= parallel.x2) return;
      ControlPoint point;
      point.group = "chart";
      point.label =
          "lat " + std::to_string(static_cast<int>(parallel.latitudeDeg)) + " x lon " + meridian;
      point.x = x;
      point.y = parallel.y;
      point.latitudeDeg = parallel.latitudeDeg;
      point.longitudeDeg = lonDeg;
      point.sigmaUnits = kChartSigmaUnits;
      points.push_back(point);
    };
    for (const MeridianArc& arc : kMeridians) {
      // Vertical and horizontal radii in horizontal units, then the vertical one in y units.
      const double vertical = arc.aspect < 1 ? arc.radius * arc.aspect : arc.radius;
      const double horizontal = arc.aspect < 1 ? arc.radius : arc.radius / arc.aspect;
      const double verticalUnits = vertical / MoonProjection::kPixelsPerUnitY;
      const double t = (parallel.y - arc.centreY) / verticalUnits;
      if (std::fabs(t) >= kPoleZoneFraction) continue;
      const double dx = horizontal * std::sqrt(1 - t * t);
      add(arc.rightHalf ? arc.centreX + dx : arc.centreX - dx, arc.longitudeDeg,
          std::to_string(static_cast<int>(arc.longitudeDeg)));
    }
    for (const auto& segment : kCentralMeridian) {
      const double y1 = segment[1], y2 = segment[3];
      if (parallel.y < y1 || parallel.y > y2 || y1 == y2) continue;
      const double f = (parallel.y - y1) / (y2 - y1);
      add(segment[0] + f * (segment[2] - segment[0]), 0.0, "0");
      break;
    }
    for (const double x : {parallel.x1, parallel.x2}) {
      ControlPoint point;
      point.kind = ControlPoint::Kind::kLimbEnd;
      point.group = "chart limb";
      point.label = "lat " + std::to_string(static_cast<int>(parallel.latitudeDeg)) +
                    (x < MoonProjection::kCentreX ? " east end" : " west end");
      point.x = x;
      point.y = parallel.y;
      point.latitudeDeg = parallel.latitudeDeg;
      point.sigmaUnits = kLimbEndSigmaUnits;
      points.push_back(point);
    }
  }
  return points;
}
