#include <QtTest>
#include <cmath>
#include <random>

#include "tonight/label_layout.h"

namespace {

const LabelBox kPicture{0, 0, 400, 300};
constexpr double kNameWidth = 48, kNameHeight = 11;

LabelRequest Feature(double x, double y, double radius = 0) {
  return {x, y, radius, kNameWidth, kNameHeight};
}

double LeaderLength(const PlacedLabel& p) {
  return std::hypot(p.toX - p.fromX, p.toY - p.fromY);
}

// What every layout must keep, whatever it was given: the faults a reader would see.
QStringList Faults(const std::vector<LabelRequest>& requests,
                   const std::vector<PlacedLabel>& placed, const LabelStyle& style) {
  QStringList faults;
  std::vector<bool> seen(requests.size(), false);
  for (std::size_t i = 0; i < placed.size(); ++i) {
    const PlacedLabel& p = placed[i];
    const LabelRequest& r = requests[p.request];
    const QString name = QStringLiteral("label %1").arg(p.request);
    if (seen[p.request]) faults << name + " placed twice";
    seen[p.request] = true;
    if (!p.box.Inside(kPicture)) faults << name + " leaves the picture";
    if (p.box.Contains(r.x, r.y)) faults << name + " covers its own feature's centre";
    if (p.box.width != r.width || p.box.height != r.height) faults << name + " changed size";
    // The leader starts on the feature and ends on the name's box.
    if (p.fromX != r.x || p.fromY != r.y) faults << name + " leader does not start on the feature";
    if (!LabelBox{p.box.left - 1e-9, p.box.top - 1e-9, p.box.width + 2e-9, p.box.height + 2e-9}
             .Contains(p.toX, p.toY))
      faults << name + " leader does not reach its name";
    const double length = LeaderLength(p);
    // A diagonal leader reaches the box's corner: never shorter than the least length.
    if (length < style.shortestLeader - 1e-9 ||
        length > style.longestLeader * std::sqrt(2.0) + 1e-9)
      faults << name + QStringLiteral(" leader %1 px long").arg(length);
    for (std::size_t j = 0; j < placed.size(); ++j) {
      if (i == j) continue;
      const PlacedLabel& q = placed[j];
      const LabelBox spaced{q.box.left - style.spacing, q.box.top - style.spacing,
                            q.box.width + 2 * style.spacing, q.box.height + 2 * style.spacing};
      if (i < j && p.box.Overlaps(spaced))
        faults << name + " touches label " + QString::number(q.request);
      if (p.box.Contains(q.fromX, q.fromY))
        faults << name + " covers the dot of label " + QString::number(q.request);
    }
  }
  return faults;
}

}  // namespace

class TestLabelLayout : public QObject {
  Q_OBJECT

 private slots:
  // One feature alone: beside it, below first as on the regional maps, at the leader's length.
  void aLoneNameStandsBelowItsFeature() {
    const LabelStyle style;
    const std::vector<LabelRequest> requests{Feature(200, 100, 20)};
    const auto placed = PlaceLabels(requests, kPicture, style);
    QCOMPARE(placed.size(), std::size_t(1));
    QVERIFY(placed[0].box.top > 100);
    QCOMPARE(placed[0].box.left + placed[0].box.width / 2, 200.0);
    QCOMPARE(LeaderLength(placed[0]), 20 * style.leaderShareOfRadius);
    QVERIFY(Faults(requests, placed, style).isEmpty());
  }

  // Near an edge the name goes round to where there is room; outside, there is no dot to name.
  void namesStayInsideThePicture_data() {
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<bool>("named");
    QTest::newRow("bottom edge") << 200.0 << 295.0 << true;
    QTest::newRow("right edge") << 398.0 << 150.0 << true;
    QTest::newRow("bottom-left corner") << 2.0 << 298.0 << true;
    QTest::newRow("top-right corner") << 399.0 << 1.0 << true;
    QTest::newRow("just outside") << 401.0 << 150.0 << false;
    QTest::newRow("above the picture") << 200.0 << -3.0 << false;
    QTest::newRow("not a number") << qQNaN() << 150.0 << false;
  }
  void namesStayInsideThePicture() {
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(bool, named);
    const std::vector<LabelRequest> requests{Feature(x, y)};
    const auto placed = PlaceLabels(requests, kPicture);
    QCOMPARE(placed.size(), std::size_t(named ? 1 : 0));
    QVERIFY2(Faults(requests, placed, {}).isEmpty(),
             qPrintable(Faults(requests, placed, {}).join("; ")));
  }

  // A crowd of features, as a zoomed picture gives: every name that is set keeps the rules, the
  // first (largest) feature is always named, and a fair share finds room.
  void aCrowdKeepsEveryNameApart_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<unsigned>("seed");
    QTest::newRow("sparse") << 12 << 1u;
    QTest::newRow("busy") << 80 << 2u;
    QTest::newRow("crowded") << 400 << 3u;
    QTest::newRow("all in one spot") << 30 << 0u;
  }
  void aCrowdKeepsEveryNameApart() {
    QFETCH(int, count);
    QFETCH(unsigned, seed);
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> x(0, kPicture.width), y(0, kPicture.height),
        radius(0, 60), width(20, 120);
    std::vector<LabelRequest> requests;
    for (int i = 0; i < count; ++i) {
      LabelRequest r =
          seed == 0 ? Feature(200, 150, 5) : Feature(x(random), y(random), radius(random));
      r.width = width(random);
      requests.push_back(r);
    }
    const LabelStyle style;
    const auto placed = PlaceLabels(requests, kPicture, style);
    const QStringList faults = Faults(requests, placed, style);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 10).join("; ")));
    QVERIFY(!placed.empty());
    QCOMPARE(placed.front().request, std::size_t(0));
    if (seed == 0) QCOMPARE(placed.size(), std::size_t(1));  // one dot, one name
    if (count <= 12) QVERIFY(placed.size() * 2 >= requests.size());
  }

  // Two neighbours both named, neither name over the other's dot.
  void closeNeighboursAreBothNamed() {
    const std::vector<LabelRequest> requests{Feature(200, 100, 4), Feature(214, 100, 4)};
    const auto placed = PlaceLabels(requests, kPicture);
    QCOMPARE(placed.size(), std::size_t(2));
    QVERIFY(Faults(requests, placed, {}).isEmpty());
  }
};

QTEST_GUILESS_MAIN(TestLabelLayout)
#include "test_label_layout.moc"
