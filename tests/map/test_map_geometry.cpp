/*
 * Checks the geometry and text helpers behind the map. MapUnits converts between map units, device
 * pixels and logical mouse pixels. EllipticArc gives radii, sweep, single points and sampled
 * outlines. CursorReadout formats numbers, positions and selenographic coordinates, and
 * RegionalMaps turns map numbers into file paths and back. Every slot runs once for each global
 * user-locale row, entered in init, so number formatting is checked in each language.
 */
#include <QtTest>
#include <cmath>

#include "features/moon_projection.h"
#include "map/cursor_readout.h"
#include "map/elliptic_arc.h"
#include "map/map_units.h"
#include "map/regional_maps.h"
#include "tests/support/user_locales.h"
#include "text/constants.h"

namespace {
// Double arithmetic on values of a few hundred units; anything larger is a real error.
constexpr double kUnitsTolerance = 1e-9;
using Constants::kPi;
}  // namespace

class MapGeometryTest : public QObject {
  Q_OBJECT

 private slots:
  // Numbers become text and back the same way in every language.
  void initTestCase_data() { AddUserLocaleRows(); }
  // Restores the locale after the last row; init enters the row's locale before every test
  // function.
  void cleanupTestCase() { LeaveUserLocale(); }
  void init() { ENTER_USER_LOCALE(); }

  void unitsToDevicePixels_data() {
    QTest::addColumn<double>("dpi");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<double>("rightEdge");   // device x of unit 425
    QTest::addColumn<double>("bottomEdge");  // device y of unit 407
    // At 96 dpi and ratio 1, unit 425 lands on device x 425 and unit 407 on device y 402.9802; a
    // ratio of 2 doubles both, and 120 dpi scales them by 1.25, giving 531.25 and 503.7252.
    QTest::newRow("design screen") << 96.0 << 1.0 << 425.0 << 402.9802;
    QTest::newRow("double density") << 96.0 << 2.0 << 850.0 << 805.9604;
    QTest::newRow("large fonts") << 120.0 << 1.0 << 531.25 << 503.7252;
    // A NaN dpi with a negative ratio is expected to give the design-screen values.
    QTest::newRow("non-finite falls back") << std::nan("") << -1.0 << 425.0 << 402.9802;
  }
  void unitsToDevicePixels() {
    QFETCH(double, dpi);
    QFETCH(double, ratio);
    QFETCH(double, rightEdge);
    QFETCH(double, bottomEdge);
    // The expected values are given to four decimals.
    constexpr double kPrintedTolerance = 1e-4;
    const MapUnits units(dpi, ratio);
    QVERIFY(std::fabs(units.ToDeviceX(MapUnits::kWidthUnits) - rightEdge) < kPrintedTolerance);
    QVERIFY(std::fabs(units.ToDeviceY(MapUnits::kHeightUnits) - bottomEdge) < kPrintedTolerance);
    // Mouse positions come in logical pixels and go back to the same units.
    const double logicalX = units.ToDeviceX(237) / units.DevicePixelRatio();
    const double logicalY = units.ToDeviceY(48) / units.DevicePixelRatio();
    QVERIFY(std::fabs(units.FromLogicalX(logicalX) - 237) < kUnitsTolerance);
    QVERIFY(std::fabs(units.FromLogicalY(logicalY) - 48) < kUnitsTolerance);
  }

  void arcRadiiFollowTheAspectRule_data() {
    QTest::addColumn<double>("aspect");
    QTest::addColumn<double>("horizontal");
    QTest::addColumn<double>("vertical");
    // Below aspect 1 the radius stays horizontal and the vertical radius is radius times aspect
    // (0.5 gives 50); above 1 it stays vertical and the horizontal radius is radius over aspect (4
    // gives 25); at 1 both equal the radius.
    QTest::newRow("flat: radius across") << 0.5 << 100.0 << 50.0;
    QTest::newRow("circle") << 1.0 << 100.0 << 100.0;
    QTest::newRow("tall: radius down") << 4.0 << 25.0 << 100.0;
  }
  void arcRadiiFollowTheAspectRule() {
    QFETCH(double, aspect);
    QFETCH(double, horizontal);
    QFETCH(double, vertical);
    EllipticArc arc;
    arc.radius = 100;
    arc.aspect = aspect;
    QVERIFY(std::fabs(arc.RadiiAcross().horizontal - horizontal) < kUnitsTolerance);
    QVERIFY(std::fabs(arc.RadiiAcross().vertical - vertical) < kUnitsTolerance);
  }

  void arcSweepsCounterClockwise_data() {
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<double>("sweep");
    // When end is below start the sweep wraps through zero: 1.7 + 2 pi - 4.7, about 3.28 rad.
    QTest::newRow("right-hand half") << 4.7 << 1.7 << 1.7 + 2 * kPi - 4.7;
    QTest::newRow("left-hand half") << 1.45 << 4.8 << 4.8 - 1.45;
    // Equal angles give a full turn, not zero.
    QTest::newRow("equal angles: whole ellipse") << 2.0 << 2.0 << 2 * kPi;
  }
  void arcSweepsCounterClockwise() {
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(double, sweep);
    EllipticArc arc;
    arc.radius = 10;
    arc.startRad = start;
    arc.endRad = end;
    QVERIFY(std::fabs(arc.SweepRad() - sweep) < kUnitsTolerance);
  }

  void arcPointsAreOnTheScreenCircle() {
    EllipticArc arc;
    arc.centreX = 203;
    arc.centreY = 204;
    arc.radius = 200;
    // 0 is to the right; pi/2 is up, 200 units across being 202 units down.
    const UnitPoint right = arc.PointAt(0);
    const UnitPoint top = arc.PointAt(kPi / 2);
    QVERIFY(std::fabs(right.x - 403) < kUnitsTolerance &&
            std::fabs(right.y - 204) < kUnitsTolerance);
    QVERIFY(std::fabs(top.x - 203) < kUnitsTolerance);
    // The vertical reach is scaled by kVerticalPerHorizontal, so top.y is 204 minus 200 times that
    // factor.
    QVERIFY(std::fabs(top.y - (204 - 200 * MapUnits::kVerticalPerHorizontal)) < kUnitsTolerance);
  }

  void arcSamplesRunFromStartToEndWithoutGaps() {
    EllipticArc arc;
    arc.centreX = 201;
    arc.centreY = 203;
    arc.radius = 201;
    arc.startRad = 4.7;
    arc.endRad = 1.7;
    // Aspect 3.9 makes the ellipse tall and narrow, so the radius runs downwards.
    arc.aspect = 3.9;
    constexpr double kStep = 0.5;
    const std::vector<UnitPoint> points = arc.Sample(kStep);
    QVERIFY(points.size() > 2);
    const UnitPoint first = arc.PointAt(4.7);
    const UnitPoint last = arc.PointAt(1.7);
    // The first and last samples must be the exact start and end points, not the nearest step
    // before them.
    QVERIFY(std::hypot(points.front().x - first.x, points.front().y - first.y) < kUnitsTolerance);
    QVERIFY(std::hypot(points.back().x - last.x, points.back().y - last.y) < kUnitsTolerance);
    double leftmost = points.front().x;
    for (std::size_t i = 1; i < points.size(); ++i) {
      // kStep bounds the distance between every pair of consecutive samples.
      QVERIFY(std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y) <= kStep);
      leftmost = std::min(leftmost, points[i].x);
    }
    // The right-hand half: nothing further left than its end at 1.7 rad.
    QVERIFY(leftmost >= last.x - kUnitsTolerance);
    // The horizontal radius is 201 / 3.9, about 51.5, so this bound is about 175.2, looser than
    // the end at about 194.4; both must hold.
    QVERIFY(leftmost > arc.centreX - arc.RadiiAcross().horizontal / 2);
  }

  void arcRejectsWhatCannotBeDrawn_data() {
    QTest::addColumn<double>("radius");
    QTest::addColumn<double>("aspect");
    // No row may yield points: zero or NaN aspect, or a negative or infinite radius.
    QTest::newRow("zero aspect") << 10.0 << 0.0;
    QTest::newRow("negative radius") << -1.0 << 1.0;
    QTest::newRow("infinite radius") << double(INFINITY) << 1.0;
    QTest::newRow("NaN aspect") << 10.0 << std::nan("");
  }
  void arcRejectsWhatCannotBeDrawn() {
    QFETCH(double, radius);
    QFETCH(double, aspect);
    EllipticArc arc;
    arc.radius = radius;
    arc.aspect = aspect;
    QVERIFY(arc.Sample(0.5).empty());
  }

  void plainNumbers_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("whole") << 237.0 << "237";
    // The y from the mouse test, printed to seven significant digits.
    QTest::newRow("pixel row in units") << 48 * 15 / 14.85185 << "48.47881";
    QTest::newRow("below one") << 0.5 << "0.5";
    QTest::newRow("negative") << -3.25 << "-3.25";
    QTest::newRow("zero") << 0.0 << "0";
    // Rounded to seven significant digits, with no exponent and no digit grouping.
    QTest::newRow("seven digits only") << 1234567.8 << "1234568";
  }
  void plainNumbers() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(CursorReadout::PlainNumber(value)), text);
  }

  void positionText() {
    // The two numbers are joined by a hyphen with a space on each side.
    QCOMPARE(QString::fromStdString(CursorReadout::PositionText(238, 48)), QString("238 - 48"));
  }

  void selenographicText_data() {
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<QString>("text");
    // Hemisphere letters replace signs, each value has one decimal, and two spaces separate
    // latitude from longitude.
    QTest::newRow("south-west (Tycho)") << -43.3 << -11.2 << "S 43.3  W 11.2";
    QTest::newRow("north-east (Mare Crisium)") << 17.0 << 59.1 << "N 17.0  E 59.1";
    // Zero reads as north and east.
    QTest::newRow("zero reads north and east") << 0.0 << 0.0 << "N 0.0  E 0.0";
  }
  void selenographicText() {
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(QString, text);
    // Through the same projection the whole-disc picture was rendered with.
    const MoonProjection::MapPoint at = MoonProjection::Project(latitude, longitude);
    // The point must be on the visible side for the readout to have a value.
    QVERIFY(at.visible);
    QCOMPARE(QString::fromStdString(CursorReadout::SelenographicText(at.x, at.y)), text);
  }

  void selenographicTextIsEmptyOffTheDisc_data() {
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::newRow("top-left sky") << 5.0 << 5.0;
    // x 410 lies past the limb, which the canvas test draws at x 403.
    QTest::newRow("right of the limb") << 410.0 << 204.0;
    // A NaN coordinate yields empty text rather than a position.
    QTest::newRow("NaN") << std::nan("") << 100.0;
  }
  void selenographicTextIsEmptyOffTheDisc() {
    QFETCH(double, x);
    QFETCH(double, y);
    QVERIFY(CursorReadout::SelenographicText(x, y).empty());
  }

  void regionalMapPaths_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("path");
    // Paths use backslashes, with the number padded to three digits.
    QTest::newRow("first") << 1 << "\\maps\\map001.bmp";
    QTest::newRow("last") << 12 << "\\maps\\map012.bmp";
  }
  void regionalMapPaths() {
    QFETCH(int, number);
    QFETCH(QString, path);
    QCOMPARE(QString::fromStdString(RegionalMaps::PathOf(number).value_or("")), path);
    // Round trip: the path must give back its number.
    QCOMPARE(RegionalMaps::NumberOf(path.toStdString()), std::optional<int>(number));
  }

  void regionalMapsOutsideTheRing() {
    // Only maps 1 to 12 exist; 0 and 13 have no path.
    QVERIFY(!RegionalMaps::PathOf(0));
    QVERIFY(!RegionalMaps::PathOf(13));
    // Parsing needs the exact form, so a two-digit number or forward slashes are rejected.
    QVERIFY(!RegionalMaps::NumberOf("\\maps\\map13.bmp"));
    QVERIFY(!RegionalMaps::NumberOf("/maps/map001.bmp"));
  }
};

QTEST_GUILESS_MAIN(MapGeometryTest)
#include "test_map_geometry.moc"
