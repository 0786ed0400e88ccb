/*
 * Tests the map's sunlight shading. Unchecked, the shown image equals the persistent image.
 * Checked, the shown image lights the Sun's side, dims the night side to the night level and
 * leaves overlays and the persistent image untouched, while hovering and clicking behave as
 * without it. The shading also follows the tonight instant. Each test builds its own MapWindow
 * over one fixture folder made once, and the clock is pinned to kNearFirstQuarter before each test
 * so the terminator sits at a known longitude.
 */
#include <QtTest>

#include "../map/map_window.h"
#include "app/tonight_controls.h"
#include "features/moon_projection.h"
#include "tonight/sunlight_shading.h"
#include "tonight/tonight_instant.h"

namespace {
// 20 hours after first quarter (2024-03-17 04:11): the terminator runs near 3 W, by
// Ptolemaeus; Copernicus is still in the dark.
const QDateTime kNearFirstQuarter(QDate(2024, 3, 18), QTime(0, 0), Qt::UTC);

// Projects a latitude and longitude to map coordinates, then through the canvas's scale to device
// pixels, truncating each coordinate toward zero.
QPoint DevicePixel(const MapCanvas& canvas, double latDeg, double lonDeg) {
  const MoonProjection::MapPoint p = MoonProjection::Project(latDeg, lonDeg);
  return QPoint(static_cast<int>(canvas.Scale().ToDeviceX(p.x)),
                static_cast<int>(canvas.Scale().ToDeviceY(p.y)));
}

int Grey(QRgb pixel) {
  return qGray(pixel);
}
}  // namespace

class SunlightTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<MapFixtureFolder> folder_;

  // Searches all of the viewer's descendants, so it finds the controls wherever they are laid out.
  static TonightControls* Controls(const MapWindow& window) {
    return window.viewer->findChild<TonightControls*>();
  }

 private slots:
  void initTestCase() { folder_ = std::make_unique<MapFixtureFolder>(); }
  void init() { Clock::SetNowForTesting(kNearFirstQuarter); }
  // Clears the pinned time so the next test starts from init's setting, not from one a test
  // stepped to.
  void cleanup() { Clock::SetNowForTesting(QDateTime()); }

  void uncheckedTheMapIsTheSpecifiedPicture() {
    MapWindow window(*folder_);
    QCheckBox* box = window.viewer->findChild<QCheckBox*>(QStringLiteral("SunlightCheck"));
    QVERIFY(box);
    QVERIFY(!box->isChecked());
    QVERIFY(!window.Canvas().ShadingShown());
    QCOMPARE(window.Canvas().ShownImage(), window.Canvas().Image());
    // Two clicks return the box to unchecked; the shown image must match again, so turning shading
    // off leaves nothing behind.
    box->click();
    box->click();
    QCOMPARE(window.Canvas().ShownImage(), window.Canvas().Image());
  }

  void shadingLightsTheSunsSideAndDimsTheNight() {
    MapWindow window(*folder_);
    const QImage before = window.Canvas().Image();
    Controls(window)->SunlightCheck()->click();
    QVERIFY(window.Canvas().ShadingShown());
    // The persistent image, which every reading and hit test uses, is untouched.
    QCOMPARE(window.Canvas().Image(), before);
    const QImage shown = window.Canvas().ShownImage();
    const QPoint crisium = DevicePixel(window.Canvas(), 17, 59);
    const QPoint copernicus = DevicePixel(window.Canvas(), 9.6, -20);
    // Ratio of shaded to unshaded grey at the same pixel; the sunlit point must keep more than 60%
    // of its grey.
    const double day = double(Grey(shown.pixel(crisium))) / Grey(before.pixel(crisium));
    QVERIFY2(day > 0.6, qPrintable(QString::number(day)));
    const double night = double(Grey(shown.pixel(copernicus))) / Grey(before.pixel(copernicus));
    QVERIFY2(std::fabs(night - SunlightShading::kNightLevel) < 0.02,
             qPrintable(QString::number(night)));
    // The shadows show the terminator: no line unless asked for.
    const int row = DevicePixel(window.Canvas(), 0, 0).y();
    // Reads the shown image anew on each call, so it sees the terminator setting change, and
    // collects the columns whose pixel is exactly the terminator colour on the equator's row.
    const auto markedOnEquator = [&window, row] {
      const QImage picture = window.Canvas().ShownImage();
      QList<int> marked;
      for (int x = 0; x < picture.width(); ++x)
        if (picture.pixel(x, row) == ReliefRenderer::kTerminatorColour) marked << x;
      return marked;
    };
    QVERIFY(markedOnEquator().isEmpty());
    // Asked for, it is marked on the equator between Ptolemaeus and Copernicus.
    Controls(window)->Sunlight().SetTerminatorLine(true);
    const QList<int> marked = markedOnEquator();
    QVERIFY(!marked.isEmpty());
    // East is on the left of this map.
    QVERIFY(marked.first() > DevicePixel(window.Canvas(), 0, 2).x());
    QVERIFY(marked.last() < DevicePixel(window.Canvas(), 0, -15).x());
  }

  void hoverClickAndClearWorkAsWithoutIt_data() {
    QTest::addColumn<bool>("sunlight");
    QTest::newRow("unchecked") << false;
    QTest::newRow("checked") << true;
  }
  void hoverClickAndClearWorkAsWithoutIt() {
    QFETCH(bool, sunlight);
    MapWindow window(*folder_);
    if (sunlight) Controls(window)->SunlightCheck()->click();
    // The same panel points must name the same features whether or not shading is on.
    window.panel->Hover(238, 48);
    QCOMPARE(window.viewer->featureNameLabel->text(), QStringLiteral("Tycho"));
    window.panel->Hover(253, 275);
    QCOMPARE(window.viewer->featureNameLabel->text(), QStringLiteral("Beer"));
    window.panel->MouseUp(238, 48);
    QCOMPARE(window.viewer->Information->Line(1), QStringLiteral("Crater  Tycho"));
    QCOMPARE(window.Canvas().PixelAt(100, 100), MapFixtureFolder::MapColour(1));
    QVERIFY(!window.Canvas().ShadingShown());  // a regional map is never shaded
    // Clearing returns to the whole-Moon map, where shading is back only if the box was checked,
    // and the selected image path is emptied.
    window.viewer->clearButton->click();
    QCOMPARE(window.Canvas().ShadingShown(), sunlight);
    QVERIFY(GLOBAL.SelectedImagePath.empty());
    window.panel->Hover(238, 48);
    QCOMPARE(window.viewer->featureNameLabel->text(), QStringLiteral("Tycho"));
  }

  void overlaysKeepTheirColoursOverTheShading() {
    MapWindow window(*folder_);
    Controls(window)->SunlightCheck()->click();
    window.viewer->chartOption->click();  // Chart
    const QImage drawn = window.Canvas().Image();
    const QImage shown = window.Canvas().ShownImage();
    const QImage plain = window.viewer->DefaultPicture();
    int overlayPixels = 0;
    // Samples every second pixel in each direction inside both images; any pixel that differs from
    // the default picture counts as overlay and must be identical in the shaded image.
    for (int y = 0; y < drawn.height(); y += 2) {
      for (int x = 0; x < plain.width() && x < drawn.width(); x += 2) {
        if (y < plain.height() && drawn.pixel(x, y) != plain.pixel(x, y)) {
          ++overlayPixels;
          QCOMPARE(shown.pixel(x, y), drawn.pixel(x, y));
        }
      }
    }
    // Over 100 samples ensure the chart option actually drew an overlay to check.
    QVERIFY(overlayPixels > 100);
  }

  void followsTheTonightInstant() {
    MapWindow window(*folder_);
    TonightControls* controls = Controls(window);
    controls->SunlightCheck()->click();
    const QPoint copernicus = DevicePixel(window.Canvas(), 9.6, -20);
    const int dark = Grey(window.Canvas().ShownImage().pixel(copernicus));
    // 7 × 24 × 60 = 10080 minutes; the sunlit crater must then show more than twice its night
    // grey.
    controls->Instant().StepMinutes(7 * 24 * 60);  // a week later Copernicus is in sunlight
    QVERIFY(Grey(window.Canvas().ShownImage().pixel(copernicus)) > dark * 2);
  }
};

QTEST_MAIN(SunlightTest)
#include "test_sunlight.moc"
