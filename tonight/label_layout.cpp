#include "tonight/label_layout.h"

#include <algorithm>
#include <cmath>

namespace {

// Where a name may stand round its feature, in the order tried: below first, as the regional
// maps set them, then the sides and corners, above last.
struct Direction {
  double dx, dy;
};
constexpr Direction kDirections[] = {{0, 1},  {1, 0},  {-1, 0},  {1, 1},
                                     {-1, 1}, {1, -1}, {-1, -1}, {0, -1}};

// The box at the end of a leader from (x, y) toward `d`, `length` along each axis it runs on:
// the box's nearest edge (or corner) meets the leader's end.
LabelBox BoxAt(double x, double y, const Direction& d, double length, double width, double height) {
  const double endX = x + d.dx * length, endY = y + d.dy * length;
  LabelBox box{0, 0, width, height};
  box.left = d.dx > 0 ? endX : d.dx < 0 ? endX - width : endX - width / 2;
  box.top = d.dy > 0 ? endY : d.dy < 0 ? endY - height : endY - height / 2;
  return box;
}

// The point of the box nearest to (x, y): where the leader ends.
void NearestPoint(const LabelBox& box, double x, double y, double* px, double* py) {
  *px = std::clamp(x, box.left, box.Right());
  *py = std::clamp(y, box.top, box.Bottom());
}

LabelBox Grown(const LabelBox& box, double by) {
  return {box.left - by, box.top - by, box.width + 2 * by, box.height + 2 * by};
}

// Whether the segment from a to b passes through the box (Liang-Barsky clipping).
bool SegmentCrosses(double ax, double ay, double bx, double by, const LabelBox& box) {
  double t0 = 0, t1 = 1;
  const double dx = bx - ax, dy = by - ay;
  const double p[] = {-dx, dx, -dy, dy};
  const double q[] = {ax - box.left, box.Right() - ax, ay - box.top, box.Bottom() - ay};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  return true;
}

}  // namespace

bool LabelBox::Contains(double x, double y) const {
  return x >= left && x <= Right() && y >= top && y <= Bottom();
}

bool LabelBox::Overlaps(const LabelBox& other) const {
  return left < other.Right() && other.left < Right() && top < other.Bottom() &&
         other.top < Bottom();
}

bool LabelBox::Inside(const LabelBox& bounds) const {
  return left >= bounds.left && top >= bounds.top && Right() <= bounds.Right() &&
         Bottom() <= bounds.Bottom();
}

std::vector<PlacedLabel> PlaceLabels(const std::vector<LabelRequest>& requests,
                                     const LabelBox& bounds, const LabelStyle& style) {
  std::vector<PlacedLabel> placed;
  // Every dot shown so far, kept clear of later names.
  std::vector<LabelBox> dots;
  const double dotClear = style.dotRadius + style.spacing;
  for (std::size_t i = 0; i < requests.size(); ++i) {
    const LabelRequest& r = requests[i];
    if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.radius) || !(r.width > 0) ||
        !(r.height > 0) || !bounds.Contains(r.x, r.y))
      continue;
    const LabelBox dot{r.x - dotClear, r.y - dotClear, 2 * dotClear, 2 * dotClear};
    // A dot may not fall on another name or another dot.
    if (std::any_of(placed.begin(), placed.end(),
                    [&dot](const PlacedLabel& p) { return p.box.Overlaps(dot); }) ||
        std::any_of(dots.begin(), dots.end(),
                    [&dot](const LabelBox& other) { return other.Overlaps(dot); }))
      continue;
    const double leader =
        std::clamp(r.radius * style.leaderShareOfRadius, style.shortestLeader, style.longestLeader);
    for (const Direction& d : kDirections) {
      const LabelBox box = BoxAt(r.x, r.y, d, leader, r.width, r.height);
      const LabelBox clear = Grown(box, style.spacing);
      if (!box.Inside(bounds) || clear.Overlaps(dot)) continue;
      if (std::any_of(placed.begin(), placed.end(), [&clear](const PlacedLabel& p) {
            return p.box.Overlaps(clear) || SegmentCrosses(p.fromX, p.fromY, p.toX, p.toY, clear);
          }))
        continue;
      if (std::any_of(dots.begin(), dots.end(),
                      [&clear](const LabelBox& other) { return other.Overlaps(clear); }))
        continue;
      PlacedLabel label;
      label.request = i;
      label.box = box;
      label.fromX = r.x;
      label.fromY = r.y;
      NearestPoint(box, r.x, r.y, &label.toX, &label.toY);
      // The leader may not run through another name either.
      if (std::any_of(placed.begin(), placed.end(), [&label](const PlacedLabel& p) {
            return SegmentCrosses(label.fromX, label.fromY, label.toX, label.toY, p.box);
          }))
        continue;
      placed.push_back(label);
      dots.push_back(dot);
      break;
    }
  }
  return placed;
}
