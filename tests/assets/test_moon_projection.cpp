// The projection shared by the picture generator and the cursor readout.
#include <QtTest>
#include <cmath>
#include <limits>

#include "features/moon_projection.h"

namespace {
// Project followed by Unproject is pure trigonometry, so the only error is double rounding, far
// below a billionth of a degree.
constexpr double kRoundTripToleranceDeg = 1e-9;  // pure trigonometry, no rounding on the way
}  // namespace

// Checks Project and Unproject against each other and against the disc constants kCentreX,
// kCentreY, kRadiusUnits and kPixelsPerUnitY that MoonProjection exposes.
class MoonProjectionTest : public QObject {
  Q_OBJECT

 private slots:
  // The points cover both hemispheres and both sides of the central meridian. The last row is the
  // sub-observer point, which the projection puts at the disc centre.
  void roundTrip_data() {
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::newRow("Tycho") << -43.3 << -11.2;
    QTest::newRow("Mare Crisium") << 16.2 << 59.1;
    QTest::newRow("Grimaldi") << -5.2 << -68.6;
    QTest::newRow("Plato") << 51.6 << -9.4;
    QTest::newRow("sub-Earth point")
        << MoonProjection::kSubObserverLatitudeDeg << MoonProjection::kSubObserverLongitudeDeg;
  }
  // A round trip only holds on the near side, so visible is checked before the pixel position is
  // unprojected.
  void roundTrip() {
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    const auto at = MoonProjection::Project(latitude, longitude);
    QVERIFY(at.visible);
    const auto back = MoonProjection::Unproject(at.x, at.y);
    QVERIFY(back.has_value());
    QVERIFY(std::fabs(back->latitudeDeg - latitude) < kRoundTripToleranceDeg);
    QVERIFY(std::fabs(back->longitudeDeg - longitude) < kRoundTripToleranceDeg);
  }

  // South at the top, east on the left.
  void orientation() {
    const auto tycho = MoonProjection::Project(-43.3, -11.2);
    const auto plato = MoonProjection::Project(51.6, -9.4);
    const auto crisium = MoonProjection::Project(16.2, 59.1);
    const auto grimaldi = MoonProjection::Project(-5.2, -68.6);
    // Tycho is southern, so y below kCentreY means south is drawn toward smaller y.
    QVERIFY(tycho.y < MoonProjection::kCentreY && plato.y > MoonProjection::kCentreY);
    // Mare Crisium has positive (east) longitude and lands left of centre, while Grimaldi, with
    // negative longitude, lands right of it.
    QVERIFY(crisium.x < MoonProjection::kCentreX && grimaldi.x > MoonProjection::kCentreX);
  }

  // The sub-observer point must land on the centre to within 1e-9 on both axes.
  void subObserverPointIsTheDiscCentre() {
    const auto centre = MoonProjection::Project(MoonProjection::kSubObserverLatitudeDeg,
                                                MoonProjection::kSubObserverLongitudeDeg);
    QVERIFY(std::fabs(centre.x - MoonProjection::kCentreX) < 1e-9);
    QVERIFY(std::fabs(centre.y - MoonProjection::kCentreY) < 1e-9);
  }

  // The limb: 200 units across, 200 pixels = 202 units down.
  void limbRadii() {
    const auto centre =
        MoonProjection::Unproject(MoonProjection::kCentreX, MoonProjection::kCentreY);
    QVERIFY(centre.has_value());
    // Unproject returns an optional, so QVERIFY on it tests only whether a value came back: 0.1
    // inside the right limb has one and 0.1 outside has none.
    QVERIFY(MoonProjection::Unproject(MoonProjection::kCentreX + 199.9, MoonProjection::kCentreY));
    QVERIFY(!MoonProjection::Unproject(MoonProjection::kCentreX + 200.1, MoonProjection::kCentreY));
    // Dividing the radius by the vertical scale gives the limb's distance below centre in the
    // units Unproject takes, so the probes stay 0.1 either side of the lower limb whatever the
    // scale is.
    const double down = MoonProjection::kRadiusUnits / MoonProjection::kPixelsPerUnitY;
    QVERIFY(
        MoonProjection::Unproject(MoonProjection::kCentreX, MoonProjection::kCentreY + down - 0.1));
    QVERIFY(!MoonProjection::Unproject(MoonProjection::kCentreX,
                                       MoonProjection::kCentreY + down + 0.1));
  }

  void farSideIsNotVisible() {
    // Longitude 180 on the equator lies behind the disc, so Project reports it not visible.
    QVERIFY(!MoonProjection::Project(0, 180).visible);
    QVERIFY(!MoonProjection::Project(-89, 0).visible);  // the south pole tips away from us
  }

  // In each row one coordinate is NaN or infinite and the other is a finite 200.
  void nonFiniteInputGivesNothing_data() {
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("nan x") << nan << 200.0;
    QTest::newRow("nan y") << 200.0 << nan;
    QTest::newRow("infinite x") << inf << 200.0;
    QTest::newRow("infinite y") << 200.0 << -inf;
  }
  void nonFiniteInputGivesNothing() {
    QFETCH(double, x);
    QFETCH(double, y);
    // Non-finite input must give an empty optional rather than a point.
    QVERIFY(!MoonProjection::Unproject(x, y).has_value());
  }

  void geometryOverloadFollowsItsParameters() {
    MoonProjection::ViewGeometry view;
    // With the sub-observer latitude set to 0, the pole sits exactly on the limb before the turn.
    view.rotationDeg = 90;  // a quarter turn moves the north pole onto the horizontal axis
    view.subObserverLatitudeDeg = 0;
    const auto pole = MoonProjection::Project(view, 90, 0);
    QVERIFY(std::fabs(pole.y - MoonProjection::kCentreY) < 1e-9);
    // After the turn the pole lies 200 from the centre on either side; the test accepts both
    // directions of turn.
    QVERIFY(std::fabs(std::fabs(pole.x - MoonProjection::kCentreX) - 200) < 1e-9);
    // A point 100 right of and 30 below the centre lies inside the limb, so Unproject must succeed
    // and Project must bring it back to the same pixel.
    const auto back = MoonProjection::Unproject(view, MoonProjection::kCentreX + 100,
                                                MoonProjection::kCentreY + 30);
    QVERIFY(back.has_value());
    const auto again = MoonProjection::Project(view, back->latitudeDeg, back->longitudeDeg);
    QVERIFY(std::fabs(again.x - (MoonProjection::kCentreX + 100)) < 1e-9);
    QVERIFY(std::fabs(again.y - (MoonProjection::kCentreY + 30)) < 1e-9);
  }
};

// No widgets are built, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(MoonProjectionTest)
#include "test_moon_projection.moc"
