#include <QtTest>
#include <cmath>

#include "ephemeris/lunar_sites.h"
#include "ephemeris/precise_moon.h"
#include "features/moon_projection.h"
#include "map/feature_marker.h"
#include "map/globe_pictures.h"
#include "map/map_pictures.h"
#include "map/relief_renderer.h"
#include "text/constants.h"
#include "time/instant.h"
#include "tonight/moon_picture.h"
#include "tonight/sunlight_shading.h"

namespace {
constexpr double kDegToRad = Constants::kPi / 180.0;
using FeatureMarkers::kMoonRadiusKm;
constexpr int kPicturePixels = 1024;
// The search for the instant steps this far (s); the Sun climbs about 0.5 deg an hour.
constexpr double kSearchStepSeconds = 600;
constexpr double kSearchDays = 31;
// At low sun the sunward half of the floor lies in the wall's shadow: it gets less than this
// share of the light on the inner wall opposite, which faces the Sun. Shaded by its slopes
// alone, the nearly level floor gets more.
constexpr double kShadowedShareOfWall = 0.1;
// The sunward floor half, sampled from and to these shares of the radius.
constexpr double kFloorNear = 0.1;
constexpr double kFloorFar = 0.6;
constexpr int kFloorPoints = 6;
// The map's whole disc prepared through the Sunlight shading's linear map and through the
// map's own inverse projection: float arithmetic and the fast angles move a texture lookup by
// far less than a texel; where that tips a shadow march's step, or a limb pixel's side, the
// light may jump on a few pixels only.
constexpr double kWholeDiscLightTolerance = 0.01;
constexpr double kWholeDiscShareOfPixelsOverTolerance = 0.002;

// First instant after `from` when the Sun stands `altitudeDeg` over the point, rising or setting.
std::optional<double> SunAt(double latDeg, double lonDeg, double altitudeDeg, bool rising,
                            double from) {
  double before = std::nan("");
  for (double t = from; t < from + kSearchDays * 86400; t += kSearchStepSeconds) {
    const MoonFigures m = ComputeMoonFigures(Instant::FromUnixSeconds(t), {});
    const double now = SunAltitudeAtSiteDeg(latDeg, lonDeg, m.subsolarLatDeg, m.subsolarLonDeg);
    if (std::isfinite(before) && (rising ? before < altitudeDeg && now >= altitudeDeg
                                         : before > altitudeDeg && now <= altitudeDeg))
      return t;
    before = now;
  }
  return std::nullopt;
}

// A point distanceKm from the centre toward an azimuth (from north through east).
SurfacePoint Offset(double latDeg, double lonDeg, double distanceKm, double azimuthDeg) {
  const double a = azimuthDeg * kDegToRad;
  return {latDeg + distanceKm * std::cos(a) / kMoonRadiusKm / kDegToRad,
          lonDeg + distanceKm * std::sin(a) / (kMoonRadiusKm * std::cos(latDeg * kDegToRad)) /
                       kDegToRad};
}

// Azimuth of the Sun seen from a point on the Moon (from north through east).
double SunAzimuthDeg(double latDeg, double lonDeg, const MoonFigures& m) {
  const double lat = latDeg * kDegToRad, dLon = (m.subsolarLonDeg - lonDeg) * kDegToRad;
  const double sunLat = m.subsolarLatDeg * kDegToRad;
  return std::atan2(
             std::sin(dLon) * std::cos(sunLat),
             std::cos(lat) * std::sin(sunLat) - std::sin(lat) * std::cos(sunLat) * std::cos(dLon)) /
         kDegToRad;
}

// Mean light share over a small patch round a surface point.
double LightNear(const ReliefRenderer& renderer, const DiscView& view, const SurfacePoint& p) {
  const DiscView::ScreenPoint at = view.ToScreen(p.latitudeDeg, p.longitudeDeg);
  double sum = 0;
  int count = 0;
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (const auto light =
              renderer.LightAt(static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy)) {
        sum += *light;
        ++count;
      }
  return count ? sum / count : std::nan("");
}
}  // namespace

class MoonPictureTest : public QObject {
  Q_OBJECT

 private slots:
  void lowSunDarkensTheSunwardFloorBelowTheLitWall_data() {
    QTest::addColumn<double>("latDeg");
    QTest::addColumn<double>("lonDeg");
    QTest::addColumn<double>("radiusKm");
    QTest::addColumn<double>("sunAltitudeDeg");
    QTest::addColumn<bool>("rising");
    QTest::addColumn<QString>("searchFrom");
    // Clavius (230 km) is no row: in the height field its east wall's shadow covers only the
    // eastern 0.4 of the radius while the west inner wall is lit (Sun 1.1-1.8 deg over the
    // centre); the floor from 0.1 to 0.6 of the radius keeps 9-12 % of the wall's light.
    // clang-format off
    QTest::newRow("Copernicus at sunrise") << 9.62 << -20.08 << 48.0 << 4.0 << true << "2026-01-01T00:00:00Z";
    QTest::newRow("Copernicus at sunset") << 9.62 << -20.08 << 48.0 << 4.0 << false << "2026-01-01T00:00:00Z";
    QTest::newRow("Plato at sunrise") << 51.62 << -9.38 << 50.0 << 2.0 << true << "2026-01-01T00:00:00Z";
    // clang-format on
  }
  void lowSunDarkensTheSunwardFloorBelowTheLitWall() {
    QFETCH(double, latDeg);
    QFETCH(double, lonDeg);
    QFETCH(double, radiusKm);
    QFETCH(double, sunAltitudeDeg);
    QFETCH(bool, rising);
    QFETCH(QString, searchFrom);
    const std::optional<Instant> from = Instant::FromIsoText(searchFrom.toStdString());
    QVERIFY(from);
    const std::optional<double> instant =
        SunAt(latDeg, lonDeg, sunAltitudeDeg, rising, from->UnixSeconds());
    QVERIFY(instant);
    const MoonFigures m = ComputeMoonFigures(Instant::FromUnixSeconds(*instant), {});
    const GlobeSurface* surface = GlobePictures::Surface();
    QVERIFY(surface);
    const DiscView view = MoonPictureView(m, DiscOrientation::NorthUp, 0, kPicturePixels);
    const double sunAzimuth = SunAzimuthDeg(latDeg, lonDeg, m);
    // The sunward half of the floor, and the inner wall across the crater.
    const SurfacePoint wall = Offset(latDeg, lonDeg, 0.85 * radiusKm, sunAzimuth + 180);
    double floorLight[2], wallLight[2];
    for (const bool shadows : {false, true}) {
      ReliefRenderer renderer;
      renderer.Prepare(
          *surface, kPicturePixels, kPicturePixels,
          [&view](double px, double py) { return view.FromScreen(px, py); }, view.TowardObserver());
      QImage picture(kPicturePixels, kPicturePixels, QImage::Format_RGB32);
      renderer.RenderGlobe({m.subsolarLatDeg, m.subsolarLonDeg, 0.0, false, shadows},
                           reinterpret_cast<std::uint32_t*>(picture.bits()),
                           picture.bytesPerLine() / 4);
      floorLight[shadows] = 0;
      for (int k = 0; k < kFloorPoints; ++k) {
        const double f = kFloorNear + (kFloorFar - kFloorNear) * k / (kFloorPoints - 1);
        floorLight[shadows] +=
            LightNear(renderer, view, Offset(latDeg, lonDeg, f * radiusKm, sunAzimuth)) /
            kFloorPoints;
      }
      wallLight[shadows] = LightNear(renderer, view, wall);
    }
    qInfo("%s: floor %.3f wall %.3f (without shadows %.3f / %.3f)",
          qPrintable(QString::fromStdString(Instant::FromUnixSeconds(*instant).IsoText())),
          floorLight[1], wallLight[1], floorLight[0], wallLight[0]);
    QVERIFY(wallLight[1] > 0.3);
    QVERIFY2(floorLight[1] < kShadowedShareOfWall * wallLight[1],
             qPrintable(QStringLiteral("floor %1, wall %2").arg(floorLight[1]).arg(wallLight[1])));
    // Slopes alone leave the floor lit: the darkness is the cast shadow.
    QVERIFY(floorLight[0] > kShadowedShareOfWall * wallLight[0]);
  }

  void wholeDiscMapLightsLikeTheMapsProjection() {
    const GlobeSurface* surface = GlobePictures::Surface();
    QVERIFY(surface);
    const QImage disc = MapPictures::WholeDisc();
    QVERIFY(!disc.isNull());
    const int width = disc.width(), height = disc.height();
    ReliefRenderer linear, exact;
    linear.Prepare(*surface, width, height, SunlightShading::WholeDiscMap());
    exact.Prepare(*surface, width, height, SunlightShading::WholeDiscPixelToSurface,
                  BodyDirection(MoonProjection::kSubObserverLatitudeDeg,
                                MoonProjection::kSubObserverLongitudeDeg));
    // A low Sun near Copernicus: long shadows, the terminator across the disc.
    const ReliefRenderer::Lighting lowSun{1.2, 66.0, SunlightShading::kNightLevel, false, true};
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    linear.RenderGlobe(lowSun, pixels.data(), width);
    exact.RenderGlobe(lowSun, pixels.data(), width);
    int over = 0, compared = 0;
    double largest = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const std::optional<double> a = linear.LightAt(x, y), b = exact.LightAt(x, y);
        if (a.has_value() != b.has_value()) {
          ++over;
          continue;
        }
        if (!a) continue;
        ++compared;
        largest = std::max(largest, std::fabs(*a - *b));
        if (std::fabs(*a - *b) > kWholeDiscLightTolerance) ++over;
      }
    qInfo("largest difference %.3g, %d of %d pixels over %.2g", largest, over, compared,
          kWholeDiscLightTolerance);
    QVERIFY(compared > width * height / 2);
    QVERIFY(over <= kWholeDiscShareOfPixelsOverTolerance * compared);
  }

  void earthshineFollowsThePhase_data() {
    QTest::addColumn<double>("illuminatedFraction");
    QTest::addColumn<bool>("seen");
    QTest::newRow("new") << 0.0 << true;
    QTest::newRow("thin crescent, day 2") << 0.04 << true;
    QTest::newRow("crescent, day 4") << 0.16 << true;
    QTest::newRow("day 6") << 0.38 << false;
    QTest::newRow("full") << 1.0 << false;
    QTest::newRow("not a number") << std::nan("") << false;
  }
  void earthshineFollowsThePhase() {
    QFETCH(double, illuminatedFraction);
    QFETCH(bool, seen);
    const double level = EarthshineLevel(illuminatedFraction);
    QCOMPARE(level > 0, seen);
    QVERIFY(level <= EarthshineLevel(0));
    if (seen && illuminatedFraction > 0) QVERIFY(level < EarthshineLevel(illuminatedFraction / 2));
  }
};

QTEST_GUILESS_MAIN(MoonPictureTest)
#include "test_moon_picture.moc"
