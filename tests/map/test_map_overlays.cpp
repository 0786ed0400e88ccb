/*
 * Drives MapWindow over a MapFixtureFolder built once per test case. Each slot clicks the viewer's
 * overlay options and Clear button, then checks canvas pixels, GLOBAL flags and panel text.
 * Positions come from OverlayTables, so each table entry is checked to have reached the canvas in
 * its colour. The tests show Clear switching between a full reset, after which OverlayReset reads
 * 1, and a quick one, after which it reads 0. What each kind leaves checked or drawn depends on
 * the overlays, a regional map or an open close-up, and several slots set GLOBAL values before
 * clicking, since the drawing reads them.
 */
#include <QtTest>

#include "map/overlay_options.h"
#include "map/overlay_tables.h"
#include "map_window.h"
#include "widgets/information_panel.h"

namespace {
// Overlay colours as the canvas reports them; kSitesCyan is the darker cyan that Sites leaves as
// the fore colour.
const QColor kOrange(255, 128, 0);
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);
const QColor kBlue(0, 0, 255);
const QColor kCyan(0, 255, 255);
const QColor kSitesCyan(0, 192, 192);
const QColor kYellow(255, 255, 0);
// The panel lines about the Moon that are expected after Clear.
const QStringList kMoonFacts = {"Object    The Moon", "Diam      3476 kms", "Perigee 356400 kms",
                                "Apogee 406700 kms"};

// Text printed at a point lies within a line's height to its right and below it.
constexpr double kTextBoxWidth = 40;   // units, shorter than the shortest mark and name
constexpr double kTextBoxHeight = 12;  // units, one 8-point line

// Counts pixels of the colour in the box just right of and below (x, y); a label counts as drawn
// if any of its pixels fall there.
int TextPixels(const MapWindow& window, QColor colour, double x, double y) {
  return window.CountColour(colour, x, y, x + kTextBoxWidth, y + kTextBoxHeight);
}
}  // namespace

class MapOverlaysTest : public QObject {
  Q_OBJECT

 private:
  // Shared by all slots; each slot builds its own MapWindow on this folder.
  std::unique_ptr<MapFixtureFolder> folder_;

 private slots:
  void initTestCase() { folder_ = std::make_unique<MapFixtureFolder>(); }

  void labelsPrintTheMariaNames() {
    MapWindow window(*folder_);
    // One click on Labels prints every table label in orange at 8 points, leaves the fore colour
    // orange and does not touch OverlayReset.
    window.viewer->labelsOption->click();
    for (const OverlayTables::PlacedText& label : OverlayTables::Labels()) {
      QVERIFY2(TextPixels(window, kOrange, label.x, label.y) > 0, label.text);
    }
    QCOMPARE(GLOBAL.OverlayReset, 0);
    QCOMPARE(window.Canvas().FontSize(), 8.0);
    QCOMPARE(window.Canvas().ForeColour(), (Rgb{255, 128, 0}));
    // Again: the same texts at the same places.
    const QImage once = window.Canvas().Image();
    // A second click must produce the identical image.
    window.viewer->labelsOption->click();
    QCOMPARE(window.Canvas().Image(), once);
  }

  void imagesFrameEveryFeature() {
    MapWindow window(*folder_);
    window.viewer->imagesOption->click();
    // Frames run on the hot rectangles, except the four drawn a little off.
    QCOMPARE(window.Canvas().PixelAt(237, 48), kRed);
    QCOMPARE(window.Canvas().PixelAt(245, 54), kRed);
    // The override boxes are checked at their own corners instead.
    for (const OverlayTables::BoxOverride& special : OverlayTables::ImageBoxOverrides()) {
      const OverlayTables::Corners& box = special.box;
      QCOMPARE(window.Canvas().PixelAt(box.x1, box.y1), kRed);
      QCOMPARE(window.Canvas().PixelAt(box.x2, box.y2), kRed);
    }
    // The inside of the frame stays unpainted, and Images prints no orange labels.
    QCOMPARE(window.Canvas().PixelAt(245, 48) == kRed, false);
    QCOMPARE(GLOBAL.OverlayReset, 0);
    QCOMPARE(window.CountColour(kOrange), 0);
  }

  void chartDrawsTenDegreeLinesOnlyWhenAsked_data() {
    QTest::addColumn<int>("tenDegreeLines");
    QTest::newRow("option never confirmed") << 0;
    QTest::newRow("10 degree lines ON") << 1;
  }
  void chartDrawsTenDegreeLinesOnlyWhenAsked() {
    QFETCH(int, tenDegreeLines);
    MapWindow window(*folder_);
    // Set before the click, because the chart reads it while drawing.
    GLOBAL.TenDegreeLines = tenDegreeLines;
    window.viewer->chartOption->click();
    QCOMPARE(window.Canvas().PixelAt(403, 204), kGreen);  // limb
    QCOMPARE(window.Canvas().PixelAt(100, 188), kGreen);  // equator
    QCOMPARE(window.Canvas().PixelAt(218, 54), kGreen);   // central meridian
    QVERIFY(TextPixels(window, kCyan, 224, 192) > 0);     // "0" below the equator
    QVERIFY(TextPixels(window, kCyan, 274, 393) > 0);     // "+80"
    // Blue appears only when ten-degree lines are on, and (190, 386) lies on one of them.
    QCOMPARE(window.CountColour(kBlue) > 0, tenDegreeLines == 1);
    QCOMPARE(window.Canvas().PixelAt(190, 386) == kBlue, tenDegreeLines == 1);
    QCOMPARE(GLOBAL.OverlayReset, 0);
  }

  void sitesDrawBoxesAndNames() {
    MapWindow window(*folder_);
    window.viewer->sitesButton->click();
    for (const OverlayTables::LandingSite& site : OverlayTables::Sites()) {
      // Each site's box corners are yellow and its name is in the darker cyan.
      QVERIFY2(window.Canvas().PixelAt(site.box.x1, site.box.y1) == kYellow, site.text);
      QVERIFY2(window.Canvas().PixelAt(site.box.x2, site.box.y2) == kYellow, site.text);
      QVERIFY2(TextPixels(window, kSitesCyan, site.textX, site.textY) > 0, site.text);
    }
    QCOMPARE(window.Canvas().PixelAt(295, 160), kYellow);  // Surveyor3's leader
    QCOMPARE(window.Canvas().ForeColour(), (Rgb{0, 192, 192}));
    const QImage once = window.Canvas().Image();
    // Clicking Sites again redraws the same image.
    window.viewer->sitesButton->click();
    QCOMPARE(window.Canvas().Image(), once);
    QCOMPARE(GLOBAL.OverlayReset, 0);  // untouched
  }

  void clearTwiceWithLabels() {
    MapWindow window(*folder_);
    window.viewer->labelsOption->click();
    // First Clear is full: Labels stays checked and the labels are redrawn, with orange at (31,
    // 240).
    window.viewer->clearButton->click();
    QCOMPARE(GLOBAL.OverlayReset, 1);
    QVERIFY(window.viewer->labelsOption->isChecked());
    QVERIFY(TextPixels(window, kOrange, 31, 240) > 0);
    // Second Clear is quick: Labels is unchecked and every orange pixel is gone.
    window.viewer->clearButton->click();
    QCOMPARE(GLOBAL.OverlayReset, 0);
    QVERIFY(!window.viewer->labelsOption->isChecked());
    QCOMPARE(window.CountColour(kOrange), 0);
  }

  void labelsThenImagesThenClearKeepsTheBoxesOnly() {
    MapWindow window(*folder_);
    window.viewer->labelsOption->click();
    window.viewer->imagesOption->click();
    // Both overlays are present before Clear.
    QVERIFY(window.CountColour(kOrange) > 0);
    QVERIFY(window.CountColour(kRed) > 0);
    // Clear removes the labels but keeps the image frames and leaves Images checked.
    window.viewer->clearButton->click();
    QCOMPARE(window.CountColour(kOrange), 0);
    QCOMPARE(window.Canvas().PixelAt(237, 48), kRed);
    QVERIFY(window.viewer->imagesOption->isChecked());
  }

  void chartMarksTakeTheColourSitesLeft_data() {
    QTest::addColumn<bool>("sites");
    QTest::addColumn<QColor>("marks");
    // After Sites, the cleared chart's marks take the darker cyan that Sites left as fore colour;
    // without Sites they stay plain cyan.
    QTest::newRow("chart, sites, clear") << true << kSitesCyan;
    QTest::newRow("chart, clear") << false << kCyan;
  }
  void chartMarksTakeTheColourSitesLeft() {
    QFETCH(bool, sites);
    QFETCH(QColor, marks);
    MapWindow window(*folder_);
    window.viewer->chartOption->click();
    if (sites) window.viewer->sitesButton->click();
    window.viewer->clearButton->click();
    // x 366 makes the 40-unit box end at column 406, by the limb.
    QVERIFY(TextPixels(window, marks, 406 - kTextBoxWidth, 180) > 0);  // "0" by the limb
    QVERIFY(TextPixels(window, marks, 290, 192) > 0);
    QCOMPARE(window.Canvas().PixelAt(403, 204), kGreen);
    // The sites are not drawn again.
    QCOMPARE(window.CountColour(kYellow), 0);
    // The font is at 8 points after Clear.
    QCOMPARE(window.Canvas().FontSize(), 8.0);
  }

  void redrawnChartDiffersInTwoLines() {
    MapWindow window(*folder_);
    GLOBAL.TenDegreeLines = 1;
    window.viewer->chartOption->click();
    // As the Chart option draws arc B1, (190, 386) is blue and (190, 388) is not; after Clear the
    // redrawn arc passes through (190, 388) instead.
    QCOMPARE(window.Canvas().PixelAt(190, 386), kBlue);
    QVERIFY(window.Canvas().PixelAt(190, 388) != kBlue);
    window.viewer->clearButton->click();
    QVERIFY(window.Canvas().PixelAt(190, 386) != kBlue);
    QCOMPARE(window.Canvas().PixelAt(190, 388), kBlue);
    // B1 now ends at 1.5 rad, short of where the Chart option's ended (1.7 rad).
    const EllipticArc chartB1 =
        OverlayTables::Chart(OverlayTables::ChartVariant::Chart).tenDegreeArcs.front();
    const UnitPoint oldEnd = chartB1.PointAt(chartB1.endRad);
    // The old end point must not be blue, showing that the redrawn arc stops earlier.
    QVERIFY(window.Canvas().PixelAt(oldEnd.x, oldEnd.y) != kBlue);
  }

  void quickClearWithARegionalMapKeepsTheLock() {
    MapWindow window(*folder_);
    window.viewer->clearButton->click();  // full
    QCOMPARE(GLOBAL.OverlayReset, 1);
    // Choosing regional map 2 before the next Clear makes that Clear quick.
    window.viewer->RegionalOption(2)->click();
    window.viewer->clearButton->click();  // quick
    QCOMPARE(GLOBAL.OverlayReset, 0);
    QVERIFY(window.viewer->RegionalOption(2)->isChecked());
    // The quick Clear keeps map 2 checked and the map locked, leaves the overlay controls
    // disabled, and hovering shows no feature name.
    QCOMPARE(GLOBAL.MapLocked, 1);
    QVERIFY(window.Canvas().PixelAt(100, 100) != MapFixtureFolder::MapColour(2));
    QVERIFY(window.OverlayControlsDisabled());
    window.panel->Hover(245, 48);
    QCOMPARE(window.viewer->featureNameLabel->text(), QString());
    window.viewer->clearButton->click();  // full again
    // The next full Clear unchecks the map, unlocks it and re-enables the controls.
    QVERIFY(!window.viewer->RegionalOption(2)->isChecked());
    QCOMPARE(GLOBAL.MapLocked, 0);
    QVERIFY(window.OverlayControlsEnabled());
  }

  void clearEndsASelection() {
    MapWindow window(*folder_);
    window.viewer->labelsOption->click();
    // Hovering and then releasing over (245, 48) with Labels on opens a close-up.
    window.panel->Hover(245, 48);
    window.panel->MouseUp(245, 48);
    QVERIFY(window.CloseUp());
    const QString day = window.viewer->dayField->text();
    window.viewer->clearButton->click();
    // Lets queued events run before the checks, since the close-up must be gone afterwards.
    QCoreApplication::processEvents();
    QVERIFY(!window.CloseUp());
    QVERIFY(GLOBAL.SelectedImagePath.empty());
    QVERIFY(GLOBAL.HoverFeatureName.empty());
    QVERIFY(GLOBAL.CaptionKey.empty());
    QCOMPARE(GLOBAL.MapLocked, 0);
    QCOMPARE(GLOBAL.CloseUpOpen, 0);
    QCOMPARE(GLOBAL.OverlayReset, 1);
    QCOMPARE(window.PanelLines(), kMoonFacts);
    QCOMPARE(window.viewer->closeUpFileLabel->text(), QString());
    QVERIFY(window.OverlayControlsEnabled());
    // The close-up's unload made this a full reset, so the labels are back.
    QVERIFY(TextPixels(window, kOrange, 31, 240) > 0);
    // The day field keeps its text across Clear.
    QCOMPARE(window.viewer->dayField->text(), day);
    // Another feature can still be opened after Clear.
    window.panel->Hover(284, 94);
    window.panel->MouseUp(284, 94);
    QVERIFY(window.CloseUp());
    QCOMPARE(window.CloseUp()->windowTitle(), QString("Kies"));
  }

  void clearResetsTheSharedState() {
    MapWindow window(*folder_);
    // Flags and an ephemeris panel line are set beforehand; Clear must zero the flags and restore
    // the Moon lines.
    GLOBAL.EphemerisShown = 1;
    GLOBAL.LocateCancelled = 1;
    window.viewer->Information->SetLine(PanelWriter::Ephemeris, 1, "Date  5 Mar 2024");
    window.viewer->clearButton->click();
    QCOMPARE(GLOBAL.EphemerisShown, 0);
    QCOMPARE(GLOBAL.LocateCancelled, 0);
    QCOMPARE(window.PanelLines(), kMoonFacts);
  }
};

QTEST_MAIN(MapOverlaysTest)
#include "test_map_overlays.moc"
