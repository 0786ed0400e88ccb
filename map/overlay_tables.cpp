/*
 * Holds the overlay geometry as function-local statics, built on first call and returned by const
 * reference, so all callers share one copy for the program's life. MakeChart builds the chart once
 * per ChartVariant. The two versions differ only in the first ten-degree arc and the last
 * ten-degree parallel. All coordinates are map units on the whole-disc picture.
 */
#include "map/overlay_tables.h"

namespace OverlayTables {
namespace {

// Copies its arguments field by field; start and end are in radians, as the field names say.
EllipticArc ArcOf(double x, double y, double radius, double start, double end, double aspect) {
  EllipticArc arc;
  arc.centreX = x;
  arc.centreY = y;
  arc.radius = radius;
  arc.startRad = start;
  arc.endRad = end;
  arc.aspect = aspect;
  return arc;
}

// One horizontal line: the row y, running from x1 to x2.
struct ParallelRow {
  int y;
  int x1;
  int x2;
};

std::vector<Corners> Parallels(std::initializer_list<ParallelRow> rows) {
  std::vector<Corners> lines;
  // Each row becomes a flat segment; for example, {188, 3, 402} becomes Corners{3, 188, 402, 188},
  // the equator.
  for (const ParallelRow& row : rows) lines.push_back({row.x1, row.y, row.x2, row.y});
  return lines;
}

ChartTables MakeChart(ChartVariant variant) {
  ChartTables chart;
  // Meridians 10 degrees apart, between the green ones (right-hand halves first).
  chart.tenDegreeArcs = {
      variant == ChartVariant::Chart ? ArcOf(201, 203, 201, 4.7, 1.7, 3.9)
                                     : ArcOf(207, 203, 200, 4.6, 1.5, 4),
      ArcOf(202, 203, 201, 4.7, 1.8, 1.75),
      ArcOf(202, 203, 201, 4.7, 1.8, 1.25),
      ArcOf(207, 203, 201, 1.45, 4.8, 9.5),
      ArcOf(214, 203, 203, 1.45, 4.8, 2.1),
      ArcOf(224, 204, 203, 1.53, 4.8, 1.25),
      ArcOf(238, 204, 218, 1.8, 4.8, 0.95),
  };
  // Equal start and end angles: the whole circle.
  chart.limb = ArcOf(203, 204, 200, 2, 2, 1);
  // The central meridian is a chain of nine segments from y 4 down to y 402, bending out to x 223
  // near the middle.
  chart.centralMeridian = {
      {205, 4, 210, 10},    {210, 11, 214, 23},   {214, 24, 218, 53},
      {218, 54, 223, 184},  {223, 185, 220, 300}, {220, 301, 212, 370},
      {212, 369, 210, 385}, {209, 386, 207, 395}, {206, 396, 203, 402},
  };
  // Arcs 2 to 6 share centre, radius and angles with ten-degree arcs 2 to 6 and differ only in
  // aspect; for example, 1.45 against 1.75.
  chart.arcs = {
      ArcOf(207, 203, 200, 4.6, 1.7, 2.5),   ArcOf(202, 203, 201, 4.7, 1.8, 1.45),
      ArcOf(202, 203, 201, 4.7, 1.8, 1.1),   ArcOf(207, 203, 201, 1.45, 4.8, 3.6),
      ArcOf(214, 203, 203, 1.45, 4.8, 1.63), ArcOf(224, 204, 203, 1.53, 4.8, 1.1),
  };
  chart.tenDegreeParallels = Parallels({{7, 159, 250},
                                        {35, 94, 311},
                                        {84, 47, 363},
                                        {150, 12, 395},
                                        {222, 4, 402},
                                        {288, 20, 384},
                                        {344, 60, 343},
                                        {386, 118, 286}});
  // In Redraw, the last ten-degree parallel {118, 386, 286, 386} becomes {122, 388, 283, 388}: two
  // units lower and a little shorter.
  if (variant == ChartVariant::Redraw) chart.tenDegreeParallels.back() = {122, 388, 283, 388};
  // The one at y 188 is the equator.
  chart.parallels = Parallels({{5, 168, 237},
                               {15, 134, 273},
                               {60, 64, 344},
                               {115, 24, 383},
                               {188, 3, 402},
                               {258, 10, 395},
                               {318, 38, 369},
                               {368, 85, 321},
                               {400, 154, 251}});
  // "-60" and "0" appear twice, once as longitudes and once as latitudes; only their positions
  // tell them apart.
  chart.marks = {
      // Longitudes just below the equator.
      {"-20", 290, 192},
      {"-40", 342, 192},
      {"-60", 380, 192},
      {"0", 224, 192},
      {"+20", 152, 192},
      {"+40", 89, 192},
      {"+60", 40, 192},
      // Latitudes along the right-hand limb.
      {"-60", 290, 5},
      {"-40", 350, 50},
      {"-20", 390, 111},
      {"0", 406, 180},
      {"+20", 400, 253},
      {"+40", 372, 318},
      {"+60", 329, 363},
      {"+80", 274, 393},
  };
  return chart;
}

}  // namespace

// Each two-word name is two entries 12 units apart, for example Mare at y 98 and Humorum at y 110.
// "Mare   Frigorus" is a single entry, and Oceanus and Procellarum sit 55 units apart.
const std::vector<PlacedText>& Labels() {
  // Two-line names: the second word 12 units below "Mare".
  static const std::vector<PlacedText> kLabels = {
      {"Mare", 312, 98},
      {"Humorum", 312, 110},
      {"Mare", 31, 240},
      {"Crisium", 31, 252},
      {"Mare", 129, 259},
      {"Serenitatis", 129, 271},
      {"Mare", 248, 290},
      {"Imbrium", 248, 302},
      {"Mare", 88, 110},
      {"Nectaris", 88, 122},
      {"Mare", 28, 170},
      {"Fecunditatis", 28, 182},
      {"Mare", 84, 206},
      {"Tranquillitatis", 84, 218},
      {"Mare", 179, 206},
      {"Vaporum", 179, 218},
      {"Mare   Frigorus", 151, 355},
      {"Mare", 250, 105},
      {"Nubium", 250, 117},
      {"Mare", 260, 148},
      {"Cognitum", 260, 160},
      {"Oceanus", 327, 175},
      {"Procellarum", 327, 230},
      {"Mare", 240, 185},
      {"Insularum", 240, 197},
  };
  return kLabels;
}

const std::vector<BoxOverride>& ImageBoxOverrides() {
  // Rows are 1-based: 26 replaces rows[25]'s frame in DrawImageBoxes.
  static const std::vector<BoxOverride> kOverrides = {
      {26, {125, 131, 149, 150}},   // Theophilus
      {33, {221, 144, 239, 160}},   // Ptolemaeus
      {80, {280, 228, 297, 238}},   // Gay-Lussac
      {108, {204, 125, 220, 137}},  // Parrot
  };
  return kOverrides;
}

const ChartTables& Chart(ChartVariant variant) {
  // Both statics are built on the first call, whichever variant is asked for; later calls only
  // pick one.
  static const ChartTables kChart = MakeChart(ChartVariant::Chart);
  static const ChartTables kRedraw = MakeChart(ChartVariant::Redraw);
  return variant == ChartVariant::Chart ? kChart : kRedraw;
}

const std::vector<LandingSite>& Sites() {
  // Where the text position differs from the box's second corner, a zero-size box moves it.
  static const std::vector<LandingSite> kSites = {
      {"Luna13", {374, 262, 378, 266}, std::nullopt, 378, 266},
      {"Luna7", {357, 224, 362, 228}, std::nullopt, 329, 230},
      {"Luna8", {378, 232, 382, 236}, std::nullopt, 382, 236},
      {"Luna9", {383, 222, 387, 226}, std::nullopt, 387, 226},
      {"Luna17", {302, 311, 306, 315}, std::nullopt, 306, 315},
      {"Surveyor1", {354, 176, 358, 180}, std::nullopt, 358, 180},
      {"Luna23", {35, 233, 39, 237}, std::nullopt, 39, 237},
      {"Luna24", {28, 238, 32, 242}, std::nullopt, 1, 248},
      {"Luna20", {44, 200, 48, 204}, std::nullopt, 48, 204},
      {" Luna16", {44, 190, 48, 194}, std::nullopt, 1, 175},
      {"Luna21", {138, 269, 142, 273}, std::nullopt, 142, 273},
      {"Luna2", {220, 286, 224, 290}, std::nullopt, 224, 290},
      {"Apollo15", {210, 272, 214, 276}, std::nullopt, 217, 265},
      {"Ranger6", {147, 216, 151, 220}, std::nullopt, 151, 220},
      {"Apollo11", {135, 181, 139, 185}, std::nullopt, 143, 175},
      {"Surveyor5", {143, 190, 147, 194}, std::nullopt, 147, 194},
      {"Ranger8", {133, 193, 137, 197}, std::nullopt, 84, 183},
      {"Apollo16", {162, 148, 166, 153}, std::nullopt, 166, 153},
      {"Ranger9", {229, 134, 233, 138}, std::nullopt, 177, 127},
      {"Surveyor4", {225, 181, 229, 185}, Corners{232, 170, 232, 170}, 196, 168},
      {"Surveyor6", {228, 186, 232, 190}, std::nullopt, 235, 180},
      {"Surveyor2", {258, 196, 262, 200}, std::nullopt, 262, 200},
      {"Luna5", {304, 177, 308, 181}, std::nullopt, 308, 181},
      {"Apollo17", {119, 251, 123, 256}, std::nullopt, 126, 248},
      {"Apollo12", {300, 170, 304, 174}, std::nullopt, 307, 160},
      // A leader line from the box up to the name.
      {"Surveyor3", {294, 172, 298, 176}, Corners{295, 152, 295, 170}, 297, 144},
      {"Apollo14", {283, 168, 287, 172}, std::nullopt, 241, 155},
  };
  return kSites;
}

}  // namespace OverlayTables
