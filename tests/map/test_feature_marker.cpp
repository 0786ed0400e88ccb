/*
 * Tests FeatureMarkers::Mark, which turns a feature's latitude, longitude and diameter in km into
 * a map marker: placement, centre, diameter in map units, shape and strokes. The centre must match
 * MoonProjection::Project, and the diameter must scale linearly from km. A feature up to six units
 * across gets a cross, and a larger one gets a closed ring. The ring's outline is squeezed along
 * the radius by the view cosine and clipped at the limb. Features behind the limb, on the far side
 * or with a NaN position get a placement saying so and no strokes.
 */
#include <QtTest>
#include <cmath>

#include "features/moon_projection.h"
#include "map/feature_marker.h"
#include "text/constants.h"

namespace {
constexpr double kSamePointUnits = 1e-9;  // the marker is placed by the projection itself
// A rim 500 km across stands off the sphere's curve: its outline's middle lies up to 2 units
// from the projected centre near the limb, and its width is 2 sin(r) rather than 2r.
constexpr double kRingCentreUnits = 2.5;
// Width of that rim near the disc centre: sin(r) < r and a tilt of up to 12 degrees.
constexpr double kDiameterToleranceUnits = 2.0;

// Cosine of the angle between a point and the centre of the disc, from the fitted view: a rim
// there is squeezed by this much along the radius.
double ViewCosine(double latDeg, double lonDeg) {
  const double d = Constants::kPi / 180.0;
  const double b0 = MoonProjection::kSubObserverLatitudeDeg * d;
  // This is the spherical cosine of the angle between the point and the sub-observer point:
  // sin(lat)·sin(b0) + cos(lat)·cos(b0)·cos(Δlon).
  return std::sin(latDeg * d) * std::sin(b0) +
         std::cos(latDeg * d) * std::cos(b0) *
             std::cos((lonDeg - MoonProjection::kSubObserverLongitudeDeg) * d);
}

double DiameterUnits(double km) {
  // Linear scaling: a feature as wide as the Moon's radius comes out kRadiusUnits across.
  return km / FeatureMarkers::kMoonRadiusKm * MoonProjection::kRadiusUnits;
}
}  // namespace

class FeatureMarkerTest : public QObject {
  Q_OBJECT

 private slots:
  void centreIsTheProjectedPosition_data() {
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("km");
    QTest::newRow("Tycho") << -43.3 << -11.2 << 85.0;
    QTest::newRow("Rima Ariadaeus") << 6.5 << 13.4 << 247.0;
    QTest::newRow("Baby Ray") << -9.1 << 15.4 << 0.17;
    QTest::newRow("Mare Crisium, near the east limb") << 17.0 << 59.1 << 556.0;
  }
  void centreIsTheProjectedPosition() {
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(double, km);
    const FeatureMarker marker = FeatureMarkers::Mark(lat, lon, km);
    const MoonProjection::MapPoint expected = MoonProjection::Project(lat, lon);
    // All four rows lie on the visible disc, the Crisium row included despite being near the limb.
    QCOMPARE(marker.placement, FeatureMarker::Placement::OnDisc);
    QVERIFY(std::fabs(marker.centre.x - expected.x) < kSamePointUnits);
    QVERIFY(std::fabs(marker.centre.y - expected.y) < kSamePointUnits);
    // The reported diameter is the unsqueezed linear size, even near the limb.
    QVERIFY(std::fabs(marker.diameterUnits - DiameterUnits(km)) < kSamePointUnits);
    QVERIFY(!marker.strokes.empty());
  }

  void ringAboveSixUnitsCrossBelow_data() {
    QTest::addColumn<double>("km");
    QTest::addColumn<int>("shape");
    // This is the inverse of DiameterUnits: the km size that comes out exactly 6 units across.
    const double sixUnitsKm = 6.0 / MoonProjection::kRadiusUnits * FeatureMarkers::kMoonRadiusKm;
    QTest::newRow("unknown size") << 0.0 << int(FeatureMarker::Shape::Cross);
    // Exactly six units still gives a cross, so a ring needs strictly more than six.
    QTest::newRow("exactly six units") << sixUnitsKm << int(FeatureMarker::Shape::Cross);
    QTest::newRow("just over six units") << sixUnitsKm + 0.5 << int(FeatureMarker::Shape::Ring);
    QTest::newRow("Tycho") << 85.0 << int(FeatureMarker::Shape::Ring);
  }
  void ringAboveSixUnitsCrossBelow() {
    QFETCH(double, km);
    QFETCH(int, shape);
    const FeatureMarker marker = FeatureMarkers::Mark(-20.0, 10.0, km);
    QCOMPARE(int(marker.shape), shape);
    if (marker.shape == FeatureMarker::Shape::Cross) {
      QCOMPARE(marker.strokes.size(), std::size_t(2));
      const UnitPoint& a = marker.strokes[0].front();
      const UnitPoint& b = marker.strokes[0].back();
      QVERIFY(std::fabs((a.x + b.x) / 2 - marker.centre.x) < kSamePointUnits);
      // The first stroke's ends sit symmetrically about the centre, kCrossArmUnits on each side.
      QVERIFY(std::fabs(b.x - a.x - 2 * FeatureMarkers::kCrossArmUnits) < kSamePointUnits);
    }
  }

  void ringTracesTheRimAsTheDiscShowsIt_data() {
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("squeezeAcross");  // width as a share of the diameter
    QTest::newRow("near the disc centre") << -5.0 << 5.0 << 1.0;
    QTest::newRow("70 degrees east, on the equator") << 0.0 << 70.0 << ViewCosine(0.0, 70.0);
  }
  void ringTracesTheRimAsTheDiscShowsIt() {
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(double, squeezeAcross);
    const double km = 500.0;
    const FeatureMarker marker = FeatureMarkers::Mark(lat, lon, km);
    QCOMPARE(marker.strokes.size(), std::size_t(1));
    const std::vector<UnitPoint>& ring = marker.strokes[0];
    // kRingPoints points plus a repeat of the first one to close the outline.
    QCOMPARE(ring.size(), std::size_t(FeatureMarkers::kRingPoints + 1));
    QVERIFY(std::fabs(ring.front().x - ring.back().x) < kSamePointUnits);  // closed
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const UnitPoint& point : ring) {
      minX = std::min(minX, point.x);
      maxX = std::max(maxX, point.x);
      minY = std::min(minY, point.y);
      maxY = std::max(maxY, point.y);
    }
    QVERIFY(std::fabs((minX + maxX) / 2 - marker.centre.x) < kRingCentreUnits);
    QVERIFY(std::fabs((minY + maxY) / 2 - marker.centre.y) < kRingCentreUnits);
    const double across = maxX - minX;
    // Y units differ in scale from x units. Multiplying by kPixelsPerUnitY puts the height in the
    // same measure as the width.
    const double down = (maxY - minY) * MoonProjection::kPixelsPerUnitY;  // in units across
    const double full = DiameterUnits(km);
    qDebug("across %.2f, down %.2f, diameter %.2f units", across, down, full);
    // At the disc centre the width is the full diameter; 70° east on the equator, it is ViewCosine
    // times the diameter.
    QVERIFY(std::fabs(across - squeezeAcross * full) < kDiameterToleranceUnits);
    // Both rows are on or near the equator, where the radius runs east–west, so the height stays
    // the full diameter.
    QVERIFY(std::fabs(down - full) < kDiameterToleranceUnits);
  }

  void ringCutByTheLimbKeepsTheNearPart() {
    // A ring 600 km across straddling the east limb: only points on the disc are drawn.
    const FeatureMarker marker = FeatureMarkers::Mark(12.0, 92.0, 600.0);
    QCOMPARE(marker.placement, FeatureMarker::Placement::OnDisc);
    QVERIFY(!marker.strokes.empty());
    std::size_t points = 0;
    for (const std::vector<UnitPoint>& stroke : marker.strokes) {
      QVERIFY(stroke.size() > 1);
      for (const UnitPoint& point : stroke) {
        const double dx = point.x - MoonProjection::kCentreX;
        const double dy = (point.y - MoonProjection::kCentreY) * MoonProjection::kPixelsPerUnitY;
        // Every kept point lies within the disc radius, measured with y rescaled as above.
        QVERIFY(std::hypot(dx, dy) <= MoonProjection::kRadiusUnits + kSamePointUnits);
        ++points;
      }
    }
    // Fewer points than a whole ring survive, which shows that points beyond the limb were
    // dropped.
    QVERIFY(points < std::size_t(FeatureMarkers::kRingPoints));
  }

  void featuresTheMapCannotShow_data() {
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<int>("placement");
    // FarSide and BeyondLimb are separate placements: Einstein and Amundsen lie just past the
    // limb, while Abbe is well round the far side.
    QTest::newRow("Abbe, far side") << -57.6 << 174.8 << int(FeatureMarker::Placement::FarSide);
    QTest::newRow("Einstein, west limb")
        << 16.6 << -88.7 << int(FeatureMarker::Placement::BeyondLimb);
    QTest::newRow("Amundsen, south pole")
        << -84.4 << 83.1 << int(FeatureMarker::Placement::BeyondLimb);
    // A NaN latitude is reported as FarSide and gets no strokes.
    QTest::newRow("not a number") << std::nan("") << 10.0 << int(FeatureMarker::Placement::FarSide);
  }
  void featuresTheMapCannotShow() {
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(int, placement);
    const FeatureMarker marker = FeatureMarkers::Mark(lat, lon, 100.0);
    QCOMPARE(int(marker.placement), placement);
    QVERIFY(marker.strokes.empty());
  }
};

QTEST_GUILESS_MAIN(FeatureMarkerTest)
#include "test_feature_marker.moc"
