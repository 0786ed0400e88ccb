/*
 * Tests the disc projection, the parallactic angle, the fast arctangent, the shipped globe
 * textures and the relief renderer that lights a globe picture. DiscView maps latitude and
 * longitude to screen points and back. ReliefRenderer is prepared once per view with a
 * screen-to-surface mapping, either an exact inverse-projection lambda or the linear Orthographic
 * one; RenderGlobe or ShadePicture then lights it for a given Sun, and LightAt reads the light
 * share each pixel got. Flat-globe tests use a tiny uniform texture so light depends only on
 * geometry. The others load the shipped textures and compare renderers pixel by pixel against the
 * tolerances declared first.
 */
#include <QtTest>
#include <cmath>

#include "map/disc_view.h"
#include "map/fast_angles.h"
#include "map/globe_pictures.h"
#include "map/relief_renderer.h"
#include "text/constants.h"

namespace {
// Round trips through double trigonometry on a disc of a few hundred pixels.
constexpr double kPixelTolerance = 1e-6;
// Light given to the unlit side. A night pixel reads exactly this from LightAt, and ShadePicture
// scales each channel by it: 0x80, 0x60, 0x40 become 0x20, 0x18, 0x10.
constexpr double kNightLevel = 0.25;
// The fast arctangent's stated error (2e-6 rad) with a margin; a thousandth of an albedo texel.
constexpr double kFastAngleTolerance = 3e-6;
// Light shares of a picture prepared through the linear map and through the exact inverse
// projection: float arithmetic and the fast angles move a texture lookup by far less than a
// texel; where that tips a shadow march's step the share may jump, on a few pixels only.
constexpr double kMapLightTolerance = 0.01;
// Share of compared pixels allowed over kMapLightTolerance; 60000 compared pixels, for example,
// would allow 120.
constexpr double kMapShareOfPixelsOverTolerance = 0.002;
// A moved picture against a fresh one: the same ground is marched on the same lattice, so
// only rounding in the plane position differs.
constexpr double kShiftLightTolerance = 1e-4;
// Side of the square picture that every stepped view renders into.
constexpr int kSteppedPicturePixels = 360;

// A zoomed view near the Copernicus terminator, with the Sun 4 deg up there.
DiscView SteppedView(double zoom) {
  DiscView view;
  view.subObserverLatDeg = -6.2;
  view.subObserverLonDeg = 7.1;
  view.axisPositionAngleDeg = 21;
  view.skyTurnDeg = -30;
  view.centreX = view.centreY = kSteppedPicturePixels / 2.0;
  // Keeps a 4-pixel margin at zoom 1; at zoom 3 the radius is (180 - 4) x 3 = 528 pixels, so only
  // part of the disc fits.
  view.radiusPixels = (kSteppedPicturePixels / 2.0 - 4) * zoom;
  const DiscView::ScreenPoint at = view.ToScreen(9.6, -20.1);
  // Moves the centre so the point at 9.6, -20.1 lands in the middle of the picture, rounded to
  // whole pixels.
  view.centreX += std::round(kSteppedPicturePixels / 2.0 - at.x);
  view.centreY += std::round(kSteppedPicturePixels / 2.0 - at.y);
  return view;
}
// Lighting passed to RenderGlobe in every stepped-view test, so the renderers being compared are
// lit the same way.
constexpr ReliefRenderer::Lighting kLowSun{1.2, 66.0, 0.02, false, true};

// Result of CompareLight: the largest difference seen, the pixels counted over tolerance, and the
// pixels both renderers lit.
struct LightComparison {
  double largest = 0;
  int over = 0, compared = 0;
};

// Compares the light of two renderers over the picture, pixel by pixel.
LightComparison CompareLight(const ReliefRenderer& a, const ReliefRenderer& b, double tolerance) {
  LightComparison result;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      const std::optional<double> la = a.LightAt(x, y), lb = b.LightAt(x, y);
      // A pixel on the disc for one renderer and off it for the other counts as over, whatever the
      // tolerance.
      if (la.has_value() != lb.has_value()) {
        ++result.over;
        continue;
      }
      // Off the disc for both: neither compared nor counted.
      if (!la) continue;
      ++result.compared;
      const double difference = std::fabs(*la - *lb);
      result.largest = std::max(result.largest, difference);
      if (difference > tolerance) ++result.over;
    }
  return result;
}

// A globe with flat ground and one albedo: light then depends on the geometry alone.
GlobeSurface FlatGlobe(std::uint8_t albedo) {
  GlobeSurface surface;
  surface.albedoWidth = 8;
  surface.albedoHeight = 4;
  surface.albedo.assign(32, albedo);
  surface.normalsWidth = 8;
  surface.normalsHeight = 4;
  // Albedo holds one byte per texel and normals three; both maps are 8 x 4 = 32 texels, all alike.
  for (int i = 0; i < 32; ++i) surface.normals.insert(surface.normals.end(), {128, 128, 255});
  return surface;
}

// Face-on view of a 90-pixel disc centred at (100,100), leaving a 10-pixel sky margin in a 200 x
// 200 picture.
DiscView Centred(DiscOrientation orientation) {
  DiscView view;
  view.orientation = orientation;
  view.centreX = 100;
  view.centreY = 100;
  view.radiusPixels = 90;
  return view;
}

// A renderer over a 200 x 200 picture of the flat globe, seen face-on.
ReliefRenderer FlatRenderer(const GlobeSurface& surface, const DiscView& view) {
  ReliefRenderer renderer;
  // The lambda captures view by reference, so the view must still exist while Prepare runs.
  renderer.Prepare(
      surface, 200, 200, [&view](double px, double py) { return view.FromScreen(px, py); },
      view.TowardObserver());
  return renderer;
}
}  // namespace

class ReliefRendererTest : public QObject {
  Q_OBJECT

 private slots:
  // Crisium at 17, 59 and a point at latitude 89: north up puts Crisium right and the pole above,
  // south up flips both, mirrored flips only left and right.
  void orientationsPlaceCrisiumAndTheNorthPole_data() {
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("crisiumSide");  // +1 right of the centre, -1 left
    QTest::addColumn<int>("northSide");    // +1 below the centre, -1 above
    QTest::newRow("north up, naked eye") << int(DiscOrientation::NorthUp) << 1 << -1;
    QTest::newRow("south up, telescope") << int(DiscOrientation::SouthUp) << -1 << 1;
    QTest::newRow("mirrored, star diagonal") << int(DiscOrientation::Mirrored) << -1 << -1;
  }
  void orientationsPlaceCrisiumAndTheNorthPole() {
    QFETCH(int, orientation);
    QFETCH(int, crisiumSide);
    QFETCH(int, northSide);
    const DiscView view = Centred(static_cast<DiscOrientation>(orientation));
    const DiscView::ScreenPoint crisium = view.ToScreen(17, 59);
    const DiscView::ScreenPoint pole = view.ToScreen(89, 0);
    QVERIFY(crisium.visible);
    QCOMPARE(crisium.x > view.centreX ? 1 : -1, crisiumSide);
    QCOMPARE(pole.y > view.centreY ? 1 : -1, northSide);
  }

  void screenPositionsTurnBackIntoTheSamePlace_data() {
    QTest::addColumn<int>("orientation");
    QTest::addColumn<double>("skyTurn");
    QTest::newRow("north up") << int(DiscOrientation::NorthUp) << 0.0;
    QTest::newRow("south up, turned to the sky") << int(DiscOrientation::SouthUp) << 35.0;
    QTest::newRow("mirrored, turned back") << int(DiscOrientation::Mirrored) << -62.0;
  }
  // Projects four places, turns each screen point back into a surface point and projects that
  // again; both screen points must agree within kPixelTolerance. A point one pixel beyond the
  // right limb must give no surface point.
  void screenPositionsTurnBackIntoTheSamePlace() {
    QFETCH(int, orientation);
    QFETCH(double, skyTurn);
    DiscView view = Centred(static_cast<DiscOrientation>(orientation));
    view.subObserverLatDeg = -6.1;
    view.subObserverLonDeg = 5.4;
    view.axisPositionAngleDeg = 21.0;
    view.skyTurnDeg = skyTurn;
    for (const auto& [lat, lon] : {std::pair{-43.3, -11.2}, {9.6, -20.1}, {-8.3, -1.9}, {17, 59}}) {
      const DiscView::ScreenPoint screen = view.ToScreen(lat, lon);
      const std::optional<SurfacePoint> back = view.FromScreen(screen.x, screen.y);
      QVERIFY(back);
      const DiscView::ScreenPoint again = view.ToScreen(back->latitudeDeg, back->longitudeDeg);
      QVERIFY(std::hypot(again.x - screen.x, again.y - screen.y) < kPixelTolerance);
    }
    QVERIFY(!view.FromScreen(view.centreX + view.radiusPixels + 1, view.centreY));
  }

  // With radius 90 and angle 20, the near-pole point lands about sin 20 x 90 = 30.8 pixels left of
  // the centre, so more than 20.
  void axisPositionAngleTurnsTheNorthPoleTowardTheSkysEast() {
    DiscView view = Centred(DiscOrientation::NorthUp);
    view.axisPositionAngleDeg = 20;
    // With north up the sky's east is on the left.
    QVERIFY(view.ToScreen(89.9, 0).x < view.centreX - 20);
  }

  // Expected sign of the parallactic angle: zero on the meridian, negative rising in the
  // south-east, positive setting in the south-west, and positive for the southern observer setting
  // in the north-west.
  void parallacticAngle_data() {
    QTest::addColumn<double>("altitude");
    QTest::addColumn<double>("azimuth");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<int>("sign");
    QTest::newRow("on the meridian, due south") << 30.0 << 180.0 << 50.0 << 0;
    QTest::newRow("rising in the south-east") << 10.0 << 120.0 << 50.0 << -1;
    QTest::newRow("setting in the south-west") << 10.0 << 240.0 << 50.0 << 1;
    QTest::newRow("southern observer, setting in the north-west") << 10.0 << 300.0 << -35.0 << 1;
  }
  void parallacticAngle() {
    QFETCH(double, altitude);
    QFETCH(double, azimuth);
    QFETCH(double, latitude);
    QFETCH(int, sign);
    const double q = ParallacticAngleDeg(altitude, azimuth, latitude);
    // Zero is checked within 1e-9, leaving room for trigonometric rounding.
    if (sign == 0) {
      QVERIFY(std::fabs(q) < 1e-9);
    } else {
      QCOMPARE(q > 0 ? 1 : -1, sign);
    }
  }

  // With the Sun over 90 E, lit places read above 0.9 at longitude 40 and above 0.5 at 30, 20, and
  // night places read exactly kNightLevel. Terminator-coloured pixels must all lie within 2
  // columns of x = 100 and number over 150, close to the disc's 180-pixel height.
  void quarterMoonIsLitOnTheSunsSideOnly() {
    const GlobeSurface surface = FlatGlobe(128);
    const DiscView view = Centred(DiscOrientation::NorthUp);
    ReliefRenderer renderer = FlatRenderer(surface, view);
    std::vector<std::uint32_t> pixels(200 * 200);
    // Sun over 90 E: the terminator runs along the central meridian.
    renderer.RenderGlobe({0, 90, kNightLevel, true}, pixels.data(), 200);
    const auto at = [&](double lat, double lon) {
      const DiscView::ScreenPoint p = view.ToScreen(lat, lon);
      // Truncates the projected point to a pixel and dereferences the optional, relying on each
      // sampled place being on the disc.
      return *renderer.LightAt(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    QVERIFY(at(0, 40) > 0.9);
    QVERIFY(at(30, 20) > 0.5);
    QCOMPARE(at(0, -20), kNightLevel);
    QCOMPARE(at(-40, -60), kNightLevel);
    // The line runs down the middle, nowhere else.
    int marked = 0;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 200; ++x) {
        if (pixels[y * 200 + x] != ReliefRenderer::kTerminatorColour) continue;
        ++marked;
        QVERIFY2(std::abs(x - 100) <= 2, qPrintable(QString("marked at %1, %2").arg(x).arg(y)));
      }
    }
    QVERIFY(marked > 150);
    QCOMPARE(pixels[0], 0xFF000000u);  // sky
  }

  // ShadePicture reads an existing picture and writes a shaded copy to a separate buffer, each
  // with its own stride.
  void shadingDimsTheNightAndKeepsTheSky() {
    const GlobeSurface surface = FlatGlobe(200);
    const DiscView view = Centred(DiscOrientation::NorthUp);
    ReliefRenderer renderer = FlatRenderer(surface, view);
    std::vector<std::uint32_t> picture(200 * 200, 0xFF806040u);
    std::vector<std::uint32_t> shaded(200 * 200);
    // New moon: all the near side is dark.
    renderer.ShadePicture({0, 180, kNightLevel, false}, picture.data(), 200, shaded.data(), 200);
    QCOMPARE(shaded[0], 0xFF806040u);                // off the disc: copied
    QCOMPARE(shaded[100 * 200 + 100], 0xFF201810u);  // a quarter of each channel
  }

  // Sun at 0, 0 with night level 0 and no terminator line; the centre and a pixel 80 pixels out on
  // the 90-pixel radius must differ by under 0.02.
  void fullMoonIsEvenlyLit() {
    const GlobeSurface surface = FlatGlobe(128);
    const DiscView view = Centred(DiscOrientation::NorthUp);
    ReliefRenderer renderer = FlatRenderer(surface, view);
    std::vector<std::uint32_t> pixels(200 * 200);
    renderer.RenderGlobe({0, 0, 0, false}, pixels.data(), 200);
    // Sun behind the observer: the flat-ground light is the same at the centre and near the limb.
    QVERIFY(std::fabs(*renderer.LightAt(100, 100) - *renderer.LightAt(180, 100)) < 0.02);
  }

  // Sweeps a full turn in 0.0007 rad steps, about 8976 angles, at four radii from 1e-3 to 250,
  // comparing the float result with double atan2 on the same float inputs. Atan2(0,0) must give 0,
  // and Atan2(0,-1) exactly FastAngles::kPi.
  void fastArctangentStaysWithinItsError() {
    double largest = 0;
    for (double a = -Constants::kPi; a < Constants::kPi; a += 0.0007)
      for (const double r : {1e-3, 0.7, 1.0, 250.0}) {
        const float y = static_cast<float>(r * std::sin(a)),
                    x = static_cast<float>(r * std::cos(a));
        largest = std::max(largest, std::fabs(static_cast<double>(FastAngles::Atan2(y, x)) -
                                              std::atan2(static_cast<double>(y), x)));
      }
    qInfo("largest error %.2g rad", largest);
    QVERIFY(largest < kFastAngleTolerance);
    QCOMPARE(FastAngles::Atan2(0, 0), 0.0f);
    QCOMPARE(FastAngles::Atan2(0, -1), FastAngles::kPi);
  }

  void linearMapLightsLikeTheExactProjection_data() {
    QTest::addColumn<int>("orientation");
    QTest::addColumn<double>("skyTurn");
    QTest::addColumn<double>("zoom");
    QTest::newRow("north up, whole disc") << int(DiscOrientation::NorthUp) << 0.0 << 1.0;
    QTest::newRow("south up, turned, zoomed") << int(DiscOrientation::SouthUp) << 35.0 << 3.0;
    QTest::newRow("mirrored, turned back, zoomed")
        << int(DiscOrientation::Mirrored) << -62.0 << 8.0;
  }
  // Prepares two renderers on one view, one with the linear Orthographic mapping and one with the
  // exact FromScreen lambda, then compares their LightAt values. At least half of the 360 x 360
  // pixels must be compared, so the check covers a real stretch of disc.
  void linearMapLightsLikeTheExactProjection() {
    QFETCH(int, orientation);
    QFETCH(double, skyTurn);
    QFETCH(double, zoom);
    const GlobeSurface* surface = GlobePictures::Surface();
    QVERIFY(surface);
    DiscView view = SteppedView(zoom);
    view.orientation = static_cast<DiscOrientation>(orientation);
    view.skyTurnDeg = skyTurn;
    const int size = kSteppedPicturePixels;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * size);
    ReliefRenderer linear, exact;
    linear.Prepare(*surface, size, size, view.Orthographic());
    exact.Prepare(
        *surface, size, size, [&view](double px, double py) { return view.FromScreen(px, py); },
        view.TowardObserver());
    // Both renderers write into the same buffer; only their own light values are compared, not the
    // pixels.
    linear.RenderGlobe(kLowSun, pixels.data(), size);
    exact.RenderGlobe(kLowSun, pixels.data(), size);
    const LightComparison c = CompareLight(linear, exact, kMapLightTolerance);
    qInfo("largest difference %.3g, %d of %d pixels over %.2g", c.largest, c.over, c.compared,
          kMapLightTolerance);
    QVERIFY(c.compared > size * size / 2);
    QVERIFY(c.over <= kMapShareOfPixelsOverTolerance * c.compared);
  }

  // Each row applies a series of whole-pixel moves, including moves past the limb and, at zoom 8,
  // a 400-pixel move wider than the 360-pixel picture.
  void movedPictureEqualsAFreshOne_data() {
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QList<QPoint>>("steps");
    QTest::newRow("dragged about, zoomed 3x")
        << 3.0 << QList<QPoint>{{6, 6}, {-13, 4}, {0, -1}, {1, 0}, {40, -25}};
    QTest::newRow("dragged off the limb, whole disc") << 1.0 << QList<QPoint>{{-90, 0}, {-91, 17}};
    QTest::newRow("zoomed 8x, further than the picture") << 8.0 << QList<QPoint>{{3, 2}, {400, 0}};
  }
  // Moves the view's centre by each step, passes the same step and the new Orthographic mapping to
  // Shift, and renders again; Shift must accept every step. The result must match a renderer
  // prepared afresh on the final view: every LightAt within kShiftLightTolerance and every output
  // pixel identical.
  void movedPictureEqualsAFreshOne() {
    QFETCH(double, zoom);
    QFETCH(QList<QPoint>, steps);
    const GlobeSurface* surface = GlobePictures::Surface();
    QVERIFY(surface);
    const int size = kSteppedPicturePixels;
    std::vector<std::uint32_t> moved(static_cast<std::size_t>(size) * size), fresh(moved.size());
    DiscView view = SteppedView(zoom);
    ReliefRenderer renderer;
    renderer.Prepare(*surface, size, size, view.Orthographic());
    renderer.RenderGlobe(kLowSun, moved.data(), size);
    for (const QPoint& step : steps) {
      view.centreX += step.x();
      view.centreY += step.y();
      QVERIFY(renderer.Shift(step.x(), step.y(), view.Orthographic()));
      renderer.RenderGlobe(kLowSun, moved.data(), size);
    }
    ReliefRenderer again;
    again.Prepare(*surface, size, size, view.Orthographic());
    again.RenderGlobe(kLowSun, fresh.data(), size);
    const LightComparison c = CompareLight(renderer, again, kShiftLightTolerance);
    qInfo("largest difference %.3g over %d pixels", c.largest, c.compared);
    QCOMPARE(c.over, 0);
    QVERIFY(c.compared > 0);
    int differing = 0;
    for (std::size_t i = 0; i < moved.size(); ++i) differing += moved[i] != fresh[i];
    QCOMPARE(differing, 0);
  }

  // Shift returns false when the radius changes, when the centre moves 2.5 pixels but the step
  // given is 2, and on a renderer that was never prepared.
  void shiftRefusesAnotherView() {
    const GlobeSurface* surface = GlobePictures::Surface();
    QVERIFY(surface);
    const DiscView view = SteppedView(2.0);
    ReliefRenderer renderer;
    renderer.Prepare(*surface, 64, 64, view.Orthographic());
    DiscView zoomed = view;
    zoomed.radiusPixels *= 1.25;
    QVERIFY(!renderer.Shift(0, 0, zoomed.Orthographic()));
    DiscView halfPixel = view;
    halfPixel.centreX += 2.5;
    QVERIFY(!renderer.Shift(2, 0, halfPixel.Orthographic()));
    QVERIFY(!ReliefRenderer().Shift(1, 1, view.Orthographic()));
  }

  // Loads the shipped textures and shows the loader's problem text if that fails. Normals are then
  // sampled every 7 degrees from -60 to 59 latitude and -80 to 74 longitude, 18 x 23 = 414 points,
  // and their mean dot product with the local up direction must exceed 0.95.
  void shippedTexturesDecode() {
    QString problem;
    const GlobeSurface* surface = GlobePictures::Surface(&problem);
    QVERIFY2(surface, qPrintable(problem));
    QCOMPARE(surface->albedoWidth, 2 * surface->albedoHeight);
    QCOMPARE(surface->normalsWidth, 2 * surface->normalsHeight);
    // Mare Imbrium is darker than the highlands south of Tycho.
    QVERIFY(surface->Albedo(33, -16) < surface->Albedo(-55, -5));
    // The ground mostly faces up.
    double up = 0;
    int count = 0;
    for (double lat = -60; lat <= 60; lat += 7) {
      for (double lon = -80; lon <= 80; lon += 7) {
        const BodyVector n = surface->Normal(lat, lon, 1.0);
        const BodyVector u = BodyDirection(lat, lon);
        up += n.x * u.x + n.y * u.y + n.z * u.z;
        ++count;
      }
    }
    QVERIFY(up / count > 0.95);
  }
};

// Runs the slots without a GUI application, since no test here shows a widget.
QTEST_GUILESS_MAIN(ReliefRendererTest)
#include "test_relief_renderer.moc"
