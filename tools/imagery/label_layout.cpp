#include "tools/imagery/label_layout.h"

#include <QRectF>
#include <algorithm>
#include <cmath>

namespace {
// Two labels closer than this read as one name.
constexpr int kLabelGapX = 3, kLabelGapY = 1;
// Steps along a leader line when checking what it crosses, pixels.
constexpr double kLeaderStepPixels = 0.5;
}  // namespace

LabelLayout::LabelLayout(int width, int height, std::vector<Feature> features)
    : width_(width),
      height_(height),
      features_(std::move(features)),
      reserved_(features_.size(), false) {}

void LabelLayout::Reserve(size_t feature) {
  reserved_[feature] = true;
}

double LabelLayout::Distance(const QRect& box, QPointF point) {
  const QPointF nearest = Nearest(box, point);
  return std::hypot(nearest.x() - point.x(), nearest.y() - point.y());
}

QPointF LabelLayout::Nearest(const QRect& box, QPointF point) {
  // The box covers pixels left..left+width-1: its edges lie on the outer pixel borders.
  const QRectF area(box);
  return {std::clamp(point.x(), area.left(), area.right()),
          std::clamp(point.y(), area.top(), area.bottom())};
}

std::optional<std::string> LabelLayout::FaultAgainst(size_t feature, const QRect& box, bool leader,
                                                     const Label* skip) const {
  const Feature& own = features_[feature];
  if (!QRect(0, 0, width_, height_).contains(box)) return "leaves the map";
  const double ownDistance = Distance(box, own.anchor);
  if (ownDistance < kMarkRadiusPixels + 1) return "covers its own anchor mark";
  const QPolygonF area{QRectF(box)};
  for (size_t j = 0; j < features_.size(); ++j) {
    const Feature& other = features_[j];
    if (j == feature || other.name == own.name || other.inner.isEmpty()) continue;
    // A feature lying inside another one can only be named there.
    if (other.outline.containsPoint(own.anchor, Qt::OddEvenFill)) continue;
    if (area.intersects(other.inner)) return "covers the inner part of " + other.name;
  }
  const QPointF leaderEnd = Nearest(box, own.anchor);
  const double leaderLength =
      std::hypot(leaderEnd.x() - own.anchor.x(), leaderEnd.y() - own.anchor.y());
  // Anchors of the features named or to be named.
  for (size_t j = 0; j < features_.size(); ++j) {
    if (j == feature ||
        !(reserved_[j] || std::any_of(labels_.begin(), labels_.end(),
                                      [j](const Label& l) { return l.feature == j; })))
      continue;
    const Feature& other = features_[j];
    if (Distance(box, other.anchor) <= ownDistance)
      return "stands as near the anchor of " + other.name + " as its own";
    if (Distance(box, other.anchor) < kMarkRadiusPixels + 1)
      return "covers the anchor mark of " + other.name;
    if (leader) {
      for (double t = kMarkRadiusPixels; t < leaderLength; t += kLeaderStepPixels) {
        const QPointF p = own.anchor + (leaderEnd - own.anchor) * (t / leaderLength);
        if (std::hypot(p.x() - other.anchor.x(), p.y() - other.anchor.y()) < kMarkRadiusPixels)
          return "leader crosses the anchor of " + other.name;
      }
    }
  }
  for (const Label& label : labels_) {
    if (&label == skip) continue;
    const Feature& other = features_[label.feature];
    if (label.box.adjusted(-kLabelGapX, -kLabelGapY, kLabelGapX, kLabelGapY).intersects(box))
      return "touches the label of " + other.name;
    // And the other way round: this feature's anchor must not draw the other label to it.
    if (Distance(label.box, own.anchor) <= Distance(label.box, other.anchor))
      return "draws the label of " + other.name + " to its anchor";
    if (leader) {
      for (double t = kMarkRadiusPixels; t < leaderLength; t += kLeaderStepPixels) {
        const QPointF p = own.anchor + (leaderEnd - own.anchor) * (t / leaderLength);
        if (QRectF(label.box).contains(p)) return "leader crosses the label of " + other.name;
      }
    }
  }
  return std::nullopt;
}

std::optional<std::string> LabelLayout::Fault(const Label& label) const {
  return FaultAgainst(label.feature, label.box, label.leader, &label);
}

bool LabelLayout::Place(size_t feature, std::string* why) {
  const Feature& f = features_[feature];
  const int w = f.size.width(), h = f.size.height();
  const int cx = static_cast<int>(std::lround(f.anchor.x()));
  const int cy = static_cast<int>(std::lround(f.anchor.y()));
  const int mark = static_cast<int>(kMarkRadiusPixels) + 2;
  // Beside the rim first, as an atlas names a crater; then across the feature's own middle
  // beside the anchor; then further out along a leader.
  std::vector<int> reaches;
  if (f.broad) reaches.push_back(mark);
  for (const int gap : {1, 6}) reaches.push_back(f.rimPixels + gap);
  if (!f.broad) reaches.push_back(mark);
  for (const int gap : {14, 24, 36, 50}) reaches.push_back(f.rimPixels + gap);
  for (const int r : reaches) {
    const int d = (r * 10 + 13) / 14;  // the diagonal, rounded out
    const QPoint corners[] = {
        {cx - w / 2, cy + r},
        {cx - w / 2, cy - r - h},
        {cx + r, cy - h / 2},
        {cx - r - w, cy - h / 2},
        {cx + d, cy + d},
        {cx - d - w, cy + d},
        {cx + d, cy - d - h},
        {cx - d - w, cy - d - h},
        // Above and below, shifted along: a long name beside a crowded neighbour.
        {cx - w / 6, cy + r},
        {cx - 5 * w / 6, cy + r},
        {cx - w / 6, cy - r - h},
        {cx - 5 * w / 6, cy - r - h},
    };
    for (const QPoint& corner : corners) {
      const QRect box(corner, QSize(w, h));
      const bool leader = Distance(box, f.anchor) > kLeaderFromPixels;
      if (const auto fault = FaultAgainst(feature, box, leader, nullptr)) {
        if (why && why->empty()) *why = "beside it, it " + *fault;
        continue;
      }
      labels_.push_back({feature, box, leader});
      return true;
    }
  }
  return false;
}

bool LabelLayout::PlaceMovingOthers(size_t feature, std::string* why) {
  if (Place(feature, why)) return true;
  // Move one or two nearby labels out of the way, nearest first, where each finds a new place.
  constexpr size_t kMovedAtMost = 8;
  std::vector<size_t> near(labels_.size());
  for (size_t m = 0; m < near.size(); ++m) near[m] = m;
  const QPointF at = features_[feature].anchor;
  const auto distance = [&](size_t m) {
    const QPointF other = features_[labels_[m].feature].anchor;
    return std::hypot(other.x() - at.x(), other.y() - at.y());
  };
  std::stable_sort(near.begin(), near.end(),
                   [&](size_t a, size_t b) { return distance(a) < distance(b); });
  near.resize(std::min(near.size(), kMovedAtMost));
  const std::vector<Label> kept = labels_;
  for (size_t a = 0; a < near.size(); ++a) {
    for (size_t b = a; b < near.size(); ++b) {
      std::vector<size_t> moved = {kept[near[a]].feature};
      if (b != a) moved.push_back(kept[near[b]].feature);
      labels_.clear();
      for (size_t m = 0; m < kept.size(); ++m)
        if (m != near[a] && m != near[b]) labels_.push_back(kept[m]);
      bool ok = Place(feature);
      for (const size_t f : moved) ok = ok && Place(f);
      if (ok) return true;
    }
  }
  labels_ = kept;
  return false;
}
