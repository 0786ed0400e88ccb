#pragma once

#include <optional>
#include <vector>

#include "map/elliptic_arc.h"
#include "map/map_drawing.h"

// What the overlays draw on the whole-disc picture, in map units. The limb of that picture
// lies on the circle of centre (203, 204) and radius 200, south at the top.
namespace OverlayTables {

struct PlacedText {
  const char* text;
  int x;
  int y;
};

struct Corners {
  int x1;
  int y1;
  int x2;
  int y2;
};

// Maria names.
constexpr Rgb kLabelsColour{255, 128, 0};
constexpr double kLabelsFontPoints = 8.0;
const std::vector<PlacedText>& Labels();

// Frames around the features with a close-up.
constexpr Rgb kImagesColour{255, 0, 0};
struct BoxOverride {
  int row;  // 1-based feature row
  Corners box;
};
// Four frames were drawn a little off their features' hot rectangles.
const std::vector<BoxOverride>& ImageBoxOverrides();

// Latitude and longitude chart.
constexpr Rgb kChartMarksColour{0, 255, 255};  // fore colour set by the Chart action
constexpr Rgb kChartColour{0, 255, 0};
constexpr Rgb kChartTenDegreeColour{0, 0, 255};
constexpr double kChartRedrawFontPoints = 8.0;

// The chart as the Chart option draws it, and as Clear redraws it (two items differ).
enum class ChartVariant { Chart, Redraw };

struct ChartTables {
  std::vector<EllipticArc> tenDegreeArcs;  // B1..B7
  EllipticArc limb;
  std::vector<Corners> centralMeridian;
  std::vector<EllipticArc> arcs;  // G1..G6
  std::vector<Corners> tenDegreeParallels;
  std::vector<Corners> parallels;
  std::vector<PlacedText> marks;
};
const ChartTables& Chart(ChartVariant variant);

// Landing sites of the lunar probes and crewed landings.
constexpr Rgb kSitesTextColour{0, 192, 192};
constexpr Rgb kSitesBoxColour{255, 255, 0};
struct LandingSite {
  const char* text;
  Corners box;
  std::optional<Corners> extra;  // drawn right after the site's box
  int textX;
  int textY;
};
const std::vector<LandingSite>& Sites();

}  // namespace OverlayTables
