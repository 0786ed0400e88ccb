#include <QtTest>
#include <algorithm>
#include <cmath>
#include <vector>

#include "map/feature_marker.h"
#include "map/globe_pictures.h"
#include "map/globe_surface.h"
#include "text/constants.h"

namespace {
constexpr double kDegToRad = Constants::kPi / 180.0;
using FeatureMarkers::kMoonRadiusKm;
// The field is integrated from a 10.7 km a pixel normal map: a crater's depth comes out within
// this factor of the measured one.
constexpr double kDepthFactor = 1.5;
constexpr int kAzimuths = 36;

// Height at a point d km from a centre toward an azimuth (from north through east).
double HeightFrom(const GlobeSurface& surface, double latDeg, double lonDeg, double distanceKm,
                  double azimuthDeg) {
  const double a = azimuthDeg * kDegToRad;
  const double lat = latDeg + distanceKm * std::cos(a) / kMoonRadiusKm / kDegToRad;
  const double lon = lonDeg + distanceKm * std::sin(a) /
                                  (kMoonRadiusKm * std::cos(latDeg * kDegToRad)) / kDegToRad;
  return surface.HeightKm(lat, lon);
}

// Rim crest (mean over azimuths of the highest point near the rim) above the floor's median
// level (the median passes over central peaks and the small craters on a floor).
double CraterDepthKm(const GlobeSurface& surface, double latDeg, double lonDeg, double diameterKm) {
  const double radius = diameterKm / 2;
  std::vector<double> floor;
  double rim = 0;
  for (int k = 0; k < kAzimuths; ++k) {
    const double azimuth = 360.0 * k / kAzimuths;
    double crest = -1e9;
    for (double f = 0; f <= 1.3; f += 0.05) {
      const double h = HeightFrom(surface, latDeg, lonDeg, f * radius, azimuth);
      if (f <= 0.5) floor.push_back(h);
      if (f >= 0.7) crest = std::max(crest, h);
    }
    rim += crest / kAzimuths;
  }
  std::nth_element(floor.begin(), floor.begin() + floor.size() / 2, floor.end());
  return rim - floor[floor.size() / 2];
}
}  // namespace

class HeightFieldTest : public QObject {
  Q_OBJECT

 private slots:
  void craterDepthsMatchMeasuredOnes_data() {
    QTest::addColumn<double>("latDeg");
    QTest::addColumn<double>("lonDeg");
    QTest::addColumn<double>("diameterKm");
    QTest::addColumn<double>("depthKm");  // measured rim-to-floor depth
    QTest::newRow("Copernicus") << 9.62 << -20.08 << 96.0 << 3.8;
    QTest::newRow("Clavius") << -58.62 << -14.73 << 231.0 << 3.5;
    QTest::newRow("Plato") << 51.62 << -9.38 << 101.0 << 2.0;
  }
  void craterDepthsMatchMeasuredOnes() {
    QFETCH(double, latDeg);
    QFETCH(double, lonDeg);
    QFETCH(double, diameterKm);
    QFETCH(double, depthKm);
    const GlobeSurface* surface = GlobePictures::Surface();
    QVERIFY(surface);
    QVERIFY(surface->HasHeights());
    const double depth = CraterDepthKm(*surface, latDeg, lonDeg, diameterKm);
    qInfo("depth %.2f km, measured %.2f km, ratio %.2f", depth, depthKm, depth / depthKm);
    QVERIFY2(depth > depthKm / kDepthFactor && depth < depthKm * kDepthFactor,
             qPrintable(QStringLiteral("depth %1 km").arg(depth)));
  }

  // Open mare is flat at the scale of a crater: no spurious pits or bumps from integration.
  void openMareIsFlat() {
    const GlobeSurface* surface = GlobePictures::Surface();
    QVERIFY(surface);
    const double relief = CraterDepthKm(*surface, 20.0, 30.0, 60.0);  // Mare Serenitatis
    qInfo("relief %.2f km", relief);
    QVERIFY(relief < 1.0);
  }
};

QTEST_GUILESS_MAIN(HeightFieldTest)
#include "test_height_field.moc"
