/*
 * Turns the OverlayTables data into MapDrawing calls. The anonymous helpers unpack PlacedText and
 * Corners into Line, Box and Print arguments. Print draws at the point the canvas last moved to,
 * so each text is preceded by a zero-length line or zero-size box at its position.
 */
#include "map/overlay_painter.h"

namespace OverlayPainter {
namespace {
using OverlayTables::Corners;
using OverlayTables::PlacedText;

void PrintAt(MapDrawing& canvas, const PlacedText& text) {
  // A zero-length line from the point to itself moves the canvas to (x, y) without a colour
  // argument, so the Print that follows starts there.
  canvas.Line(text.x, text.y, text.x, text.y);
  canvas.Print(text.text);
}

void DrawLine(MapDrawing& canvas, const Corners& line, Rgb colour) {
  canvas.Line(line.x1, line.y1, line.x2, line.y2, colour);
}

void DrawBox(MapDrawing& canvas, const Corners& box, Rgb colour) {
  canvas.Box(box.x1, box.y1, box.x2, box.y2, colour);
}
}  // namespace

void PrintLabels(MapDrawing& canvas) {
  for (const PlacedText& text : OverlayTables::Labels()) PrintAt(canvas, text);
}

void DrawImageBoxes(MapDrawing& canvas, const std::vector<MapEntry>& rows) {
  const auto& overrides = OverlayTables::ImageBoxOverrides();
  // Override rows are 1-based, hence the comparison with i + 1. For example, override 26 replaces
  // rows[25]'s box; if a row were listed twice, the later override would win.
  for (std::size_t i = 0; i < rows.size(); ++i) {
    Corners box{rows[i].Left, rows[i].Top, rows[i].Right, rows[i].Bottom};
    for (const OverlayTables::BoxOverride& special : overrides) {
      if (static_cast<std::size_t>(special.row) == i + 1) box = special.box;
    }
    DrawBox(canvas, box, OverlayTables::kImagesColour);
  }
}

void DrawChart(MapDrawing& canvas, OverlayTables::ChartVariant variant, bool tenDegreeLines) {
  const OverlayTables::ChartTables& chart = OverlayTables::Chart(variant);
  // Order matters where lines cross: ten-degree arcs go first, so the limb and main arcs paint
  // over them.
  if (tenDegreeLines) {
    for (const EllipticArc& arc : chart.tenDegreeArcs) {
      canvas.Arc(arc, OverlayTables::kChartTenDegreeColour);
    }
  }
  canvas.Arc(chart.limb, OverlayTables::kChartColour);
  for (const Corners& line : chart.centralMeridian) {
    DrawLine(canvas, line, OverlayTables::kChartColour);
  }
  for (const EllipticArc& arc : chart.arcs) canvas.Arc(arc, OverlayTables::kChartColour);
  // Ten-degree parallels come before the main parallels for the same reason.
  if (tenDegreeLines) {
    for (const Corners& line : chart.tenDegreeParallels) {
      DrawLine(canvas, line, OverlayTables::kChartTenDegreeColour);
    }
  }
  for (const Corners& line : chart.parallels) DrawLine(canvas, line, OverlayTables::kChartColour);
  // Marks are printed last, in the fore colour the caller set.
  for (const PlacedText& mark : chart.marks) PrintAt(canvas, mark);
}

void DrawSites(MapDrawing& canvas) {
  canvas.SetForeColour(OverlayTables::kSitesTextColour);
  for (const OverlayTables::LandingSite& site : OverlayTables::Sites()) {
    DrawBox(canvas, site.box, OverlayTables::kSitesBoxColour);
    if (site.extra) DrawBox(canvas, *site.extra, OverlayTables::kSitesBoxColour);
    // The text point is compared with the second corner of whichever box was drawn last.
    const Corners& last = site.extra ? *site.extra : site.box;
    // Luna13's text (378, 266) equals its box's corner, so no extra box is drawn. Luna7's text
    // (329, 230) differs from (362, 228), so a zero-size box moves the canvas there first.
    if (site.textX != last.x2 || site.textY != last.y2) {
      canvas.Box(site.textX, site.textY, site.textX, site.textY, OverlayTables::kSitesBoxColour);
    }
    canvas.Print(site.text);
  }
}

}  // namespace OverlayPainter
