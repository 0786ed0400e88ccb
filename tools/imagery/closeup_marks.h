#pragma once

#include <QPainter>
#include <QPointF>
#include <map>
#include <optional>
#include <string>

// How a close-up points at a feature too fine to see at its scale: arrows at its position
// and, where its direction is known, a bracket along its length.
struct FineFeature {
  std::optional<double> directionDeg;  // of its length, from north toward east
};

// Reads fine_features.tsv: name, direction or "-".
std::optional<std::map<std::string, FineFeature>> LoadFineFeatures(const std::string& path,
                                                                   std::string* error);

namespace CloseUpMarks {
// Arrows pointing at a picture position along the given picture direction (unit vector),
// from both sides or from the side the direction comes from; their tips stop short of it.
void Arrows(QPainter& painter, QPointF at, QPointF along, bool bothSides);
// A bracket beside the segment from one end to the other, on the side of the given unit
// normal, its caps turned toward the segment.
void Bracket(QPainter& painter, QPointF from, QPointF to, QPointF normal);
}  // namespace CloseUpMarks
