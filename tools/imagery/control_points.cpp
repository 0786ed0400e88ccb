/*
 * Builds the control points that the view geometry is fitted to, from three sources: feature
 * rectangle centres taken from the catalog, overlay landing-site boxes matched against a sites
 * table, and the chart's meridian and parallel crossings together with the parallels' limb ends.
 * ModelPosition projects any point for a trial view, so that it can be compared with the point's
 * map x,y, each point weighted by its sigmaUnits. Limb-end points carry only a latitude; their
 * longitude is solved from the view each time.
 */
#include "tools/imagery/control_points.h"

#include <cmath>
#include <iterator>
#include <optional>

#include "map/elliptic_arc.h"
#include "map/overlay_tables.h"
#include "text/constants.h"
#include "text/number_text.h"

namespace {
constexpr double kDegToRad = Constants::kPi / 180.0;
constexpr double kBroadFeatureKm = 150.0;  // beyond this a box marks a region, not a spot

// Scatter of a rectangle centre about the feature: small craters are boxed tightly, maria,
// ranges and basins only roughly.
double FeatureSigma(const CatalogFeature& feature) {
  // For a box 10 units wide and 8 tall around a 50 km crater, the scatter is 1.5 + 1.0 + 1.0 = 3.5
  // units. Anything wider than 150 km gets 20 regardless of its box.
  constexpr double kBroadSigmaUnits = 20.0;
  const MapEntry& row = *feature.listed;
  const double size = std::max(row.Right - row.Left, row.Bottom - row.Top);
  if (feature.position.diameterKm > kBroadFeatureKm) return kBroadSigmaUnits;
  return 1.5 + 0.1 * size + 0.02 * feature.position.diameterKm;
}

// What each line of the program's chart stands for, in the order its tables list them.
constexpr double kArcLongitudesDeg[] = {-20, -40, -60, +20, +40, +60};
// Each of these arrays pairs by index with the matching chart table. The loops below stop at the
// shorter of the two, so extra entries on either side are ignored.
constexpr double kTenDegreeArcLongitudesDeg[] = {-10, -30, -50, +10, +30, +50, +70};
constexpr double kParallelLatitudesDeg[] = {-80, -60, -40, -20, 0, 20, 40, 60, 80};
constexpr double kTenDegreeParallelLatitudesDeg[] = {-70, -50, -30, -10, 10, 30, 50, 70};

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
  // A point left of the disc centre takes the larger longitude.
  const bool eastSide = point.x < MoonProjection::kCentreX;
  const double lon = view.subObserverLongitudeDeg + (eastSide ? dLon : -dLon);
  return MoonProjection::Project(view, point.latitudeDeg, lon);
}

std::vector<ControlPoint> FeatureControlPoints(const FeatureCatalog& catalog) {
  std::vector<ControlPoint> points;
  for (const CatalogFeature& feature : catalog.Features()) {
    // Only listed rows have fixed rectangles to measure; pinned and generated rows add nothing.
    if (!feature.listed) continue;
    const MapEntry& row = *feature.listed;
    ControlPoint point;
    point.group =
        feature.position.diameterKm > kBroadFeatureKm ? "feature (broad)" : "feature (crater)";
    point.label = std::to_string(feature.number) + " " + feature.name;
    point.x = 0.5 * (row.Left + row.Right);
    point.y = 0.5 * (row.Top + row.Bottom);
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
  // On a read failure ReadTsv has already filled *error, and an empty list is returned.
  const auto rows = ReadTsv(sitesPath, error);
  if (!rows) return {};
  std::vector<ControlPoint> points;
  // Every overlay site needs a row, and the first row with its name and at least four fields is
  // used. Extra rows in the table are ignored.
  for (const OverlayTables::LandingSite& site : OverlayTables::Sites()) {
    // The overlay's texts carry a leading blank where the name had to move.
    std::string name = site.text;
    name.erase(0, name.find_first_not_of(' '));
    const OverlayTables::Corners& box = site.box;
    bool found = false;
    for (const auto& f : *rows) {
      if (f.size() < 4 || f[0] != name) continue;
      // Read without the locale: the tool runs under the desktop's, which may want a comma.
      const std::optional<double> latitude = ParseDecimalNumber(f[1]);
      const std::optional<double> longitude = ParseDecimalNumber(f[2]);
      if (!latitude || !longitude) {
        *error = sitesPath + ": " + name + ": latitude and longitude must be decimal degrees";
        return {};
      }
      ControlPoint point;
      point.group = "site";
      point.label = name;
      point.x = 0.5 * (box.x1 + box.x2);
      point.y = 0.5 * (box.y1 + box.y2);
      point.latitudeDeg = *latitude;
      point.longitudeDeg = *longitude;
      const std::string& certainty = f[3];
      // "uncertain" is tested first, so a certainty text that mentions both words gets 12 units.
      point.sigmaUnits = certainty.find("uncertain") != std::string::npos ? kUncertainSigmaUnits
                         : certainty.find("impact") != std::string::npos  ? kImpactSigmaUnits
                                                                          : kLandingSigmaUnits;
      points.push_back(point);
      found = true;
      break;
    }
    if (!found) {
      *error = sitesPath + ": no row for " + name;
      return {};
    }
  }
  return points;
}

std::vector<ControlPoint> ChartControlPoints() {
  const OverlayTables::ChartTables& chart =
      OverlayTables::Chart(OverlayTables::ChartVariant::Chart);
  struct Meridian {
    double longitudeDeg;
    EllipticArc arc;
  };
  std::vector<Meridian> meridians;
  for (size_t i = 0; i < chart.arcs.size() && i < std::size(kArcLongitudesDeg); ++i)
    meridians.push_back({kArcLongitudesDeg[i], chart.arcs[i]});
  for (size_t i = 0; i < chart.tenDegreeArcs.size() && i < std::size(kTenDegreeArcLongitudesDeg);
       ++i)
    meridians.push_back({kTenDegreeArcLongitudesDeg[i], chart.tenDegreeArcs[i]});
  struct Parallel {
    double latitudeDeg;
    double y, x1, x2;
  };
  std::vector<Parallel> parallels;
  for (size_t i = 0; i < chart.parallels.size() && i < std::size(kParallelLatitudesDeg); ++i) {
    const OverlayTables::Corners& line = chart.parallels[i];
    // A parallel is a horizontal line, so only y1 is kept as its height, while x1 and x2 are its
    // limb ends.
    parallels.push_back({kParallelLatitudesDeg[i], static_cast<double>(line.y1),
                         static_cast<double>(line.x1), static_cast<double>(line.x2)});
  }
  for (size_t i = 0;
       i < chart.tenDegreeParallels.size() && i < std::size(kTenDegreeParallelLatitudesDeg); ++i) {
    const OverlayTables::Corners& line = chart.tenDegreeParallels[i];
    parallels.push_back({kTenDegreeParallelLatitudesDeg[i], static_cast<double>(line.y1),
                         static_cast<double>(line.x1), static_cast<double>(line.x2)});
  }

  std::vector<ControlPoint> points;
  for (const Parallel& parallel : parallels) {
    const auto add = [&](double x, double lonDeg, const std::string& meridian) {
      // Crossings at or beyond a parallel's ends are dropped; they would sit on the limb rather
      // than on the drawn line.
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
    for (const Meridian& meridian : meridians) {
      const EllipticArc& arc = meridian.arc;
      // Radii in horizontal units, then the vertical one in y units.
      const EllipticArc::Radii radii = arc.RadiiAcross();
      const double verticalUnits = radii.vertical / MoonProjection::kPixelsPerUnitY;
      // The ellipse gives x = centre ± horizontal radius × sqrt(1 - t²). A parallel lying half the
      // vertical radius from the centre gives t 0.5, so dx is 0.866 of the horizontal radius. At
      // |t| ≥ 0.95 the crossing is skipped.
      const double t = (parallel.y - arc.centreY) / verticalUnits;
      if (std::fabs(t) >= kPoleZoneFraction) continue;
      const double dx = radii.horizontal * std::sqrt(1 - t * t);
      // Each meridian is a half ellipse; the middle of its sweep tells which half.
      const bool rightHalf = std::cos(arc.startRad + 0.5 * arc.SweepRad()) > 0;
      add(rightHalf ? arc.centreX + dx : arc.centreX - dx, meridian.longitudeDeg,
          std::to_string(static_cast<int>(meridian.longitudeDeg)));
    }
    // The central meridian is a polyline. The first segment spanning the parallel's height is
    // interpolated linearly; a horizontal segment is skipped because it would divide by zero.
    for (const OverlayTables::Corners& segment : chart.centralMeridian) {
      const double y1 = segment.y1, y2 = segment.y2;
      if (parallel.y < y1 || parallel.y > y2 || y1 == y2) continue;
      const double f = (parallel.y - y1) / (y2 - y1);
      add(segment.x1 + f * (segment.x2 - segment.x1), 0.0, "0");
      break;
    }
    // Both ends of every parallel become limb points with no longitude; ModelPosition finds where
    // they should fall for each trial view.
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
