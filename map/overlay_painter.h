#pragma once

#include <vector>

#include "features/feature_table.h"
#include "map/map_drawing.h"
#include "map/overlay_tables.h"

// Draws the overlays' tables on a canvas. Colours and font sizes that the actions set
// before drawing are the callers' business; what is drawn and in what order is here.
namespace OverlayPainter {

// The maria names, each after a zero-length line to its point (fore colour, current font).
void PrintLabels(MapDrawing& canvas);

// A box on the border of every row's hot rectangle, except the four drawn a little off.
void DrawImageBoxes(MapDrawing& canvas, const std::vector<MapEntry>& rows);

// The chart from the 10-degree arcs (only with tenDegreeLines) to the number marks, which
// come out in the current fore colour and font.
void DrawChart(MapDrawing& canvas, OverlayTables::ChartVariant variant, bool tenDegreeLines);

// Sets the fore colour for the names, then draws every site's box and name.
void DrawSites(MapDrawing& canvas);

}  // namespace OverlayPainter
