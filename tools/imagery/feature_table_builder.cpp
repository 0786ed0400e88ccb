/*
 * Produces the feature table rows: for each catalog feature, a hot rectangle on the disc map, its
 * four text lines, a picture path and a regional map. Build first makes one candidate box per
 * feature. Listed and pinned boxes are kept as given; the others come from the feature's projected
 * outline, widened to the minimum size. It then sweeps over every pair, repeatedly cutting apart
 * overlapping pairs that kOverlappingPairs does not allow, until a sweep finds none. Last it
 * checks and fills each row. Rows stay in catalog order, so index i means the same feature in
 * features, candidates and rows. Format writes them as a tab-separated table.
 */
#include "tools/imagery/feature_table_builder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <set>

#include "features/moon_projection.h"
#include "text/constants.h"

namespace {
constexpr double kDegToRad = Constants::kPi / 180.0;
// Turns a radius in km into an angle on the sphere.
constexpr double kMoonRadiusKm = 1737.4;
constexpr int kMinWidth = 6;   // narrowest rectangle, units
constexpr int kMinHeight = 5;  // lowest rectangle, units
// Canvas limits in map units, with right and bottom as exclusive bounds.
constexpr int kMinLeft = 1, kMaxRight = 403, kMinTop = 0, kMaxBottom = 401;
// Linear features are boxed around their middle part only: a whole range or rille would
// cover its neighbours.
constexpr double kLinearExtentFraction = 0.35;
constexpr int kMaxPasses = 200;
constexpr double kMinMapDepth = 0.05;  // a feature's map shows it clear of the edge

struct Box {
  int left, right, top, bottom;
};

bool Overlap(const Box& a, const Box& b) {
  // Bounds are exclusive, so boxes that only share an edge (a.right == b.left) do not overlap.
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool AllowedPair(int a, int b) {
  for (const auto& pair : kOverlappingPairs)
    if ((pair[0] == a && pair[1] == b) || (pair[0] == b && pair[1] == a)) return true;
  return false;
}

std::string Pad(const std::string& word, size_t column, size_t minSpaces) {
  // Pads the word to the column, but always leaves at least minSpaces: Pad("Mare", 8, 2) adds 4
  // spaces, and Pad("Mountains", 8, 2) adds 2.
  const size_t spaces = word.size() + minSpaces > column ? minSpaces : column - word.size();
  return word + std::string(spaces, ' ');
}

std::string Number(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// Bounding box of the feature's outline (a small circle) on the disc.
Box Extent(const CatalogFeature& feature, double cx, double cy) {
  const bool linear = feature.measure == "Length";
  const double radiusKm =
      0.5 * feature.position.diameterKm * (linear ? kLinearExtentFraction : 1.0);
  // A 100 km crater has radius 50 km, which is 50 / 1737.4 ≈ 0.029 rad. A 100 km linear feature is
  // boxed using only 17.5 km.
  const double rho = radiusKm / kMoonRadiusKm;
  const double lat0 = feature.position.latitudeDeg * kDegToRad;
  const double lon0 = feature.position.longitudeDeg * kDegToRad;
  // Starting from the centre means the box still holds the centre when part of the outline is
  // hidden.
  double minX = cx, maxX = cx, minY = cy, maxY = cy;
  constexpr int kOutlinePoints = 72;
  for (int i = 0; i < kOutlinePoints; ++i) {
    const double azimuth = 2 * Constants::kPi * i / kOutlinePoints;
    // Each outline point is the point at angular distance rho from the centre in direction
    // azimuth.
    const double lat = std::asin(std::sin(lat0) * std::cos(rho) +
                                 std::cos(lat0) * std::sin(rho) * std::cos(azimuth));
    const double lon = lon0 + std::atan2(std::sin(azimuth) * std::sin(rho) * std::cos(lat0),
                                         std::cos(rho) - std::sin(lat0) * std::sin(lat));
    const auto p = MoonProjection::Project(lat / kDegToRad, lon / kDegToRad);
    // Points on the far side do not widen the box.
    if (!p.visible) continue;
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  // Floor and ceil make sure the box covers every visible outline point.
  return {static_cast<int>(std::floor(minX)), static_cast<int>(std::ceil(maxX)),
          static_cast<int>(std::floor(minY)), static_cast<int>(std::ceil(maxY))};
}

// Widens a too-small side range around the centre, then keeps it inside the canvas limits.
void EnsureSpan(int& low, int& high, double centre, int minSpan, int lowest, int highest) {
  // Rebuilds the range as minSpan units around the centre, for example centre 12, span 6 gives 9
  // to 15. The two checks keep the centre strictly inside.
  if (high - low < minSpan) {
    low = static_cast<int>(std::floor(centre - 0.5 * minSpan));
    high = low + minSpan;
    if (!(low < centre)) --low;
    if (!(centre < high)) ++high;
  }
  // The range is shifted rather than shrunk: low -2, high 4 with lowest 0 becomes 0 to 6.
  if (low < lowest) {
    high += lowest - low;
    low = lowest;
  }
  if (high > highest) {
    low -= high - highest;
    high = highest;
  }
}

struct Candidate {
  Box box;
  double cx, cy;
  bool fixed;
  int number;
};

// Separates two rectangles along one axis with a cut at k; false when no cut keeps both
// centres inside and both boxes at least minSpan long.
bool CutAxis(int& lowA, int& highA, double cA, bool fixedA, int& lowB, int& highB, double cB,
             bool fixedB, int minSpan, int lowest, int highest, double* cost, bool apply) {
  // A lies before B along the axis.
  int kMin = fixedA ? highA : static_cast<int>(std::floor(cA)) + 1;
  int kMax = fixedB ? lowB : static_cast<int>(std::ceil(cB)) - 1;
  if (!fixedA) kMin = std::max(kMin, lowest + minSpan);
  if (!fixedB) kMax = std::min(kMax, highest - minSpan);
  if (fixedA && fixedB) return false;
  if (kMin > kMax) return false;
  // Best cut: the one that removes the least of both boxes.
  int bestK = kMin;
  double bestCost = 1e18;
  // A with high 20 and centre 15.2 against B with low 16 and centre 24: every k from 16 to 20
  // costs 4. Because only a strictly lower cost replaces the best, k 16 wins, trimming A alone.
  for (int k = kMin; k <= kMax; ++k) {
    const double lostA = fixedA ? 0 : std::max(0, highA - k);
    const double lostB = fixedB ? 0 : std::max(0, k - lowB);
    const double c = lostA + lostB;
    if (c < bestCost) {
      bestCost = c;
      bestK = k;
    }
  }
  *cost = bestCost;
  // A dry run only reports the cost.
  if (!apply) return true;
  if (!fixedA) {
    highA = std::min(highA, bestK);
    // A box cut shorter than minSpan grows on its far side instead. Any new overlap this causes is
    // found in a later pass.
    if (highA - lowA < minSpan) lowA = highA - minSpan;
  }
  if (!fixedB) {
    lowB = std::max(lowB, bestK);
    if (highB - lowB < minSpan) highB = lowB + minSpan;
  }
  return true;
}

bool Separate(Candidate& a, Candidate& b) {
  double costX = 1e18, costY = 1e18;
  // Ordering by centre decides which box lies before the other on each axis; on equal centres, a
  // comes first.
  Candidate* first = a.cx <= b.cx ? &a : &b;
  Candidate* second = first == &a ? &b : &a;
  Candidate* upper = a.cy <= b.cy ? &a : &b;
  Candidate* lower = upper == &a ? &b : &a;
  // Copies, so that the two dry runs leave both boxes untouched.
  Box fx = first->box, sx = second->box, uy = upper->box, ly = lower->box;
  const bool canX =
      CutAxis(fx.left, fx.right, first->cx, first->fixed, sx.left, sx.right, second->cx,
              second->fixed, kMinWidth, kMinLeft, kMaxRight, &costX, false);
  const bool canY =
      CutAxis(uy.top, uy.bottom, upper->cy, upper->fixed, ly.top, ly.bottom, lower->cy,
              lower->fixed, kMinHeight, kMinTop, kMaxBottom, &costY, false);
  if (!canX && !canY) return false;
  // Weigh the cost by the size across the cut, so it counts lost area.
  const double areaX = costX * std::max(first->box.bottom - first->box.top, 1);
  const double areaY = costY * std::max(upper->box.right - upper->box.left, 1);
  // On equal lost area the vertical cut is chosen.
  if (canX && (!canY || areaX <= areaY)) {
    CutAxis(first->box.left, first->box.right, first->cx, first->fixed, second->box.left,
            second->box.right, second->cx, second->fixed, kMinWidth, kMinLeft, kMaxRight, &costX,
            true);
  } else {
    CutAxis(upper->box.top, upper->box.bottom, upper->cy, upper->fixed, lower->box.top,
            lower->box.bottom, lower->cy, lower->fixed, kMinHeight, kMinTop, kMaxBottom, &costY,
            true);
  }
  return true;
}
}  // namespace

// Lowercases the name and joins its runs of ASCII letters and digits with single underscores, so
// "Mare Imbrium" becomes \images\mare_imbrium.bmp. Leading punctuation adds no underscore, and any
// other byte counts as a gap.
std::string FeatureTableBuilder::ImagePathFor(const std::string& name) {
  std::string file;
  bool gap = false;
  for (const char ch : name) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      if (gap && !file.empty()) file += '_';
      file += c;
      gap = false;
    } else {
      gap = true;
    }
  }
  return "\\images\\" + file + ".bmp";
}

std::optional<std::vector<MapEntry>> FeatureTableBuilder::Build(std::string* error) const {
  const auto& features = catalog_.Features();
  std::vector<Candidate> candidates;
  for (const CatalogFeature& feature : features) {
    const auto p =
        MoonProjection::Project(feature.position.latitudeDeg, feature.position.longitudeDeg);
    // Listed and pinned rectangles never move: the overlap cuts shrink their neighbours.
    Candidate c{{}, p.x, p.y, feature.listed || feature.pinned, feature.number};
    // Listed rows are taken before the visibility test, so only the other rows can fail for lying
    // on the far side.
    if (feature.listed) {
      c.box = {feature.listed->Left, feature.listed->Right, feature.listed->Top,
               feature.listed->Bottom};
    } else if (!p.visible) {
      *error = feature.name + ": on the far side";
      return std::nullopt;
    } else if (feature.pinned) {
      c.box = {feature.pinned->left, feature.pinned->right, feature.pinned->top,
               feature.pinned->bottom};
    } else {
      c.box = Extent(feature, p.x, p.y);
      EnsureSpan(c.box.left, c.box.right, p.x, kMinWidth, kMinLeft, kMaxRight);
      EnsureSpan(c.box.top, c.box.bottom, p.y, kMinHeight, kMinTop, kMaxBottom);
    }
    candidates.push_back(c);
  }

  bool clean = false;
  // Cutting one pair can push a box into a third one, so the sweeps repeat until one finds no
  // overlap, or until the pass limit is reached.
  for (int pass = 0; pass < kMaxPasses && !clean; ++pass) {
    clean = true;
    for (size_t i = 0; i < candidates.size(); ++i) {
      for (size_t j = i + 1; j < candidates.size(); ++j) {
        Candidate& a = candidates[i];
        Candidate& b = candidates[j];
        // Allowed pairs are left overlapping.
        if (!Overlap(a.box, b.box) || AllowedPair(a.number, b.number)) continue;
        clean = false;
        if (!Separate(a, b)) {
          *error = "cannot separate rows " + std::to_string(a.number) + " and " +
                   std::to_string(b.number);
          return std::nullopt;
        }
      }
    }
  }
  if (!clean) {
    *error = "rectangles still overlap after many passes";
    return std::nullopt;
  }

  std::vector<MapEntry> rows;
  // Picture names of listed rows are reserved; a generated row may not reuse one.
  std::set<std::string> listedImages;
  for (const CatalogFeature& feature : features)
    if (feature.listed) listedImages.insert(feature.listed->ImagePath);
  for (size_t i = 0; i < features.size(); ++i) {
    const CatalogFeature& feature = features[i];
    const Candidate& c = candidates[i];
    if (feature.listed) {
      rows.push_back(*feature.listed);
      continue;
    }
    // The centre must lie strictly inside its box; a pinned box can fail this because it is never
    // cut.
    if (!(c.box.left < c.cx && c.cx < c.box.right && c.box.top < c.cy && c.cy < c.box.bottom)) {
      *error = feature.name + (feature.pinned ? ": its centre lies outside its pinned rectangle"
                                              : ": its centre fell outside its rectangle");
      return std::nullopt;
    }
    // Cuts never move a fixed box, so these limits are checked again on the final box.
    if (c.box.right - c.box.left < kMinWidth || c.box.bottom - c.box.top < kMinHeight ||
        c.box.left < kMinLeft || c.box.right > kMaxRight || c.box.top < kMinTop ||
        c.box.bottom > kMaxBottom) {
      *error = feature.name + ": rectangle too small or off the canvas";
      return std::nullopt;
    }
    MapEntry row;
    row.Name = feature.name;
    row.Left = c.box.left;
    row.Right = c.box.right;
    row.Top = c.box.top;
    row.Bottom = c.box.bottom;
    row.ImagePath = ImagePathFor(feature.name);
    if (listedImages.count(row.ImagePath)) {
      *error = feature.name + ": picture name taken by a listed row";
      return std::nullopt;
    }
    row.TitleLine = Pad(feature.kind, 8, 2) + feature.titleName;
    // The size line uses statedSizeKm when it is set, and the gazetteer diameter otherwise.
    const double d = feature.statedSizeKm > 0 ? feature.statedSizeKm : feature.position.diameterKm;
    // Whole kilometres from 10 km up, one decimal below: 93 km gives "Diam    93 km", and 8.4
    // gives "8.4 km".
    row.SizeLine = Pad(feature.measure, 8, 2) + Number(d >= 10 ? "%.0f" : "%.1f", d) + " km";
    // Sign, width 5, zero-padded: 9.5 gives "+09.5", -23.4 gives "-23.4", and 0 gives "+00.0".
    row.LatitudeLine = "Lat      " + Number("%+05.1f", feature.position.latitudeDeg);
    row.LongitudeLine = "Long    " + Number("%+05.1f", feature.position.longitudeDeg);
    // The map on which the feature lies deepest inside.
    const MapRegion* best = nullptr;
    for (const MapRegion& region : regions_)
      if (best == nullptr || region.Depth(c.cx, c.cy) > best->Depth(c.cx, c.cy)) best = &region;
    if (best->Depth(c.cx, c.cy) < kMinMapDepth) {
      *error = feature.name + ": on no regional map";
      return std::nullopt;
    }
    row.RegionMapPath = best->Path();
    rows.push_back(row);
  }

  // The listed rows' maps are given: they must show their features.
  for (size_t i = 0; i < features.size(); ++i) {
    if (!features[i].listed) continue;
    const Candidate& c = candidates[i];
    for (const MapRegion& region : regions_) {
      // rows[i] is the listed row of features[i], because every feature added exactly one row in
      // order.
      if (region.Path() != rows[i].RegionMapPath) continue;
      if (region.Depth(c.cx, c.cy) < kMinMapDepth) {
        *error = rows[i].Name + ": not shown on " + region.Path();
        return std::nullopt;
      }
    }
  }
  return rows;
}

std::string FeatureTableBuilder::Format(const std::vector<MapEntry>& rows) {
  // The header starts with '#', so ReadTsv skips it when the table is read back.
  std::string text =
      "# Name\tLeft\tRight\tTop\tBottom\tImagePath\tTitleLine\tSizeLine\tLatitudeLine\t"
      "LongitudeLine\tRegionMapPath\n";
  for (const MapEntry& r : rows) {
    text += r.Name + '\t' + std::to_string(r.Left) + '\t' + std::to_string(r.Right) + '\t' +
            std::to_string(r.Top) + '\t' + std::to_string(r.Bottom) + '\t' + r.ImagePath + '\t' +
            r.TitleLine + '\t' + r.SizeLine + '\t' + r.LatitudeLine + '\t' + r.LongitudeLine +
            '\t' + r.RegionMapPath + '\n';
  }
  return text;
}
