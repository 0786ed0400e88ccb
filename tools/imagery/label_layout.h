#pragma once

#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <QSize>
#include <optional>
#include <string>
#include <vector>

// Where the names of a regional map go. Every label is tied to its feature by an anchor mark
// on the feature and, when it stands off the mark, a leader line; a label is accepted only
// where a reader cannot take it for another feature's:
//  - its box stays off the inner part of every other named crater,
//  - it stands nearer its own anchor than any other labelled feature's anchor, and
//  - no label or anchor mark is covered.
class LabelLayout {
 public:
  struct Feature {
    std::string name;
    QPointF anchor;      // picture pixels
    QSize size;          // of the label box
    int rimPixels = 0;   // how far the feature reaches from its anchor
    bool broad = false;  // named across its middle (a sea)
    // The inner part no other label may cover (empty: nothing, as for valleys and seas), and
    // the outline within which a label of a feature lying inside it may stand.
    QPolygonF inner;
    QPolygonF outline;
  };

  struct Label {
    size_t feature = 0;  // index into the features given to the layout
    QRect box;
    bool leader = false;  // drawn when the box stands off the anchor mark
  };

  // Anchor marks are a dot of this radius; a box further than kLeaderFromPixels from the
  // anchor gets a leader line.
  static constexpr double kMarkRadiusPixels = 3.0;
  static constexpr double kLeaderFromPixels = 5.0;

  LabelLayout(int width, int height, std::vector<Feature> features);

  // Counts a feature's anchor as named before its label is placed (it will be).
  void Reserve(size_t feature);

  // Places the label of a feature if a position passes every rule; false when none does,
  // with why saying what the nearest position breaks.
  bool Place(size_t feature, std::string* why = nullptr);

  // The same, moving up to two labels nearby to other places of theirs when that makes room.
  bool PlaceMovingOthers(size_t feature, std::string* why = nullptr);

  const std::vector<Label>& Labels() const { return labels_; }
  const std::vector<Feature>& Features() const { return features_; }

  // The first rule a label breaks against the others, or nothing: the check the map tool
  // runs over the finished map.
  std::optional<std::string> Fault(const Label& label) const;

  // Shortest distance from a point to a box (0 inside it).
  static double Distance(const QRect& box, QPointF point);
  // The point of a box nearest to a point.
  static QPointF Nearest(const QRect& box, QPointF point);

 private:
  std::optional<std::string> FaultAgainst(size_t feature, const QRect& box, bool leader,
                                          const Label* skip) const;

  int width_;
  int height_;
  std::vector<Feature> features_;
  std::vector<bool> reserved_;
  std::vector<Label> labels_;
};
