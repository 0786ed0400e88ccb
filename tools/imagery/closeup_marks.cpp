/*
 * Reads the fine-feature table into a map keyed by name, and draws the two close-up marks, arrows
 * and brackets, with the painter's current pen. LoadFineFeatures leaves comment and empty lines to
 * ReadTsv. The drawing functions share only the pixel constants below, and they expect unit
 * vectors so that those constants stay in pixels.
 */
#include "tools/imagery/closeup_marks.h"

#include <QPolygonF>
#include <cmath>

#include "tools/imagery/feature_catalog.h"

namespace {
constexpr double kArrowGapPixels = 4.0;  // between the tip and the position
constexpr double kArrowLengthPixels = 14.0;
constexpr double kArrowHeadPixels = 4.0;
constexpr double kBracketOffsetPixels = 7.0;  // beside the feature, clear of it
constexpr double kBracketCapPixels = 3.0;
}  // namespace

std::optional<std::map<std::string, FineFeature>> LoadFineFeatures(const std::string& path,
                                                                   std::string* error) {
  const auto lines = ReadTsv(path, error);
  if (!lines) return std::nullopt;
  std::map<std::string, FineFeature> features;
  for (const auto& fields : *lines) {
    if (fields.size() != 2) {
      *error = path + ": expected a name and a direction on each line";
      return std::nullopt;
    }
    FineFeature feature;
    // A "-" leaves directionDeg empty. If a name appears on two lines, the later line replaces the
    // earlier one.
    if (fields[1] != "-") {
      try {
        size_t used = 0;
        feature.directionDeg = std::stod(fields[1], &used);
        // std::stod stops at the first character that is not part of a number, so "45x" would give
        // 45 with used 2. Throwing here turns such a partial read into the error below.
        if (used != fields[1].size()) throw std::invalid_argument(fields[1]);
      } catch (const std::exception&) {
        *error = path + ": " + fields[0] + ": direction \"" + fields[1] + "\" is not a number";
        return std::nullopt;
      }
    }
    features[fields[0]] = feature;
  }
  return features;
}

namespace CloseUpMarks {

void Arrows(QPainter& painter, QPointF at, QPointF along, bool bothSides) {
  // The direction turned by 90 degrees: along (1,0) gives across (0,1), so the barbs spread 0.7 *
  // 4 = 2.8 px to either side.
  const QPointF across(-along.y(), along.x());
  for (const double side : {-1.0, 1.0}) {
    if (!bothSides && side > 0) continue;
    // With at (100,100), along (1,0) and side -1, the tip lands at (96,100), the tail at (82,100)
    // and the barbs start from (92,100), so the arrow points at the position from behind it.
    // One-sided drawing keeps only this side.
    const QPointF tip = at + along * (side * kArrowGapPixels);
    const QPointF tail = at + along * (side * (kArrowGapPixels + kArrowLengthPixels));
    painter.drawLine(tip, tail);
    const QPointF back = tip + along * (side * kArrowHeadPixels);
    painter.drawLine(tip, back + across * (0.7 * kArrowHeadPixels));
    painter.drawLine(tip, back - across * (0.7 * kArrowHeadPixels));
  }
}

void Bracket(QPainter& painter, QPointF from, QPointF to, QPointF normal) {
  // Both ends move 7 px along the normal. The caps then run 3 px back toward the segment and stop
  // 4 px short of it.
  const QPointF a = from + normal * kBracketOffsetPixels, b = to + normal * kBracketOffsetPixels;
  painter.drawPolyline(
      QPolygonF({a - normal * kBracketCapPixels, a, b, b - normal * kBracketCapPixels}));
}

}  // namespace CloseUpMarks
