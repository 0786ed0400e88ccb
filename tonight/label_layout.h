#pragma once

#include <cstddef>
#include <vector>

// Names set beside the features they name, as on the regional maps: a dot on the feature, a
// short leader line and the name at its end, never over the feature's own centre, never over
// another name or another named feature's dot, wholly inside the picture. Pixels, y down.

struct LabelBox {
  double left = 0, top = 0, width = 0, height = 0;
  double Right() const { return left + width; }
  double Bottom() const { return top + height; }
  bool Contains(double x, double y) const;
  bool Overlaps(const LabelBox& other) const;
  bool Inside(const LabelBox& bounds) const;
};

struct LabelRequest {
  double x = 0, y = 0;           // the feature's centre
  double radius = 0;             // the feature's radius on the picture (0: a point)
  double width = 0, height = 0;  // the name's box
};

struct PlacedLabel {
  std::size_t request = 0;  // index into the requests
  LabelBox box;
  // The leader runs from the feature's centre to the box's nearest edge.
  double fromX = 0, fromY = 0, toX = 0, toY = 0;
};

struct LabelStyle {
  // The leader reaches this share of the feature's radius (along each axis it runs on), within
  // the bounds below.
  double leaderShareOfRadius = 0.5;
  double shortestLeader = 6;
  double longestLeader = 22;
  // Clear space kept round every name and round every dot.
  double spacing = 2;
  double dotRadius = 1.5;
};

// Places the names in the order given (the most important first); a name that finds no free
// place beside its feature is left out. A request whose centre lies outside `bounds` is left
// out: its dot could not be shown.
std::vector<PlacedLabel> PlaceLabels(const std::vector<LabelRequest>& requests,
                                     const LabelBox& bounds, const LabelStyle& style = {});
