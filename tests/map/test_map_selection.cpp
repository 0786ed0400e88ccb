/*
 * Drives a map window built over a fixture folder and checks how hovering and clicking on its
 * canvas name features, fill the information panel, open a close-up window, swap the regional map
 * and lock the map. Each test builds its own MapWindow, calls the panel's Hover and MouseUp
 * directly or sends raw mouse events to the canvas, then reads labels, GLOBAL fields, canvas
 * pixels and the collected messages. Hover normally comes before MouseUp, as a real pointer would.
 * Data-driven tests place points on and just inside a feature's edges to pin down which side of
 * each boundary counts as inside.
 */
#include <QtTest>

#include "features/moon_projection.h"
#include "map_window.h"
#include "widgets/information_panel.h"

namespace {
// Panel lines expected while nothing is selected; clicksThatSelectNothing compares PanelLines
// against them after clicks on the sky and on an edge.
const QStringList kMoonFacts = {"Object    The Moon", "Diam      3476 kms", "Perigee 356400 kms",
                                "Apogee 406700 kms"};

// Builds the event at a canvas-local point, maps its global position from the canvas, and delivers
// it synchronously through sendEvent, so the handler has run when this returns. button is the
// button that changed; buttons is the set held afterwards, so a move with the left button down
// passes NoButton and LeftButton.
void SendMouse(QWidget* canvas, QEvent::Type type, QPointF at, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
  QMouseEvent event(type, at, canvas->mapToGlobal(at), button, buttons, Qt::NoModifier);
  QCoreApplication::sendEvent(canvas, &event);
}
}  // namespace

class MapSelectionTest : public QObject {
  Q_OBJECT

 private:
  // Fixture folder for every test except the unusable-file one, which removes or truncates files
  // and so builds a folder of its own.
  std::unique_ptr<MapFixtureFolder> folder_;

 private slots:
  // Runs once before the first test, so all windows built from folder_ read the same files.
  void initTestCase() { folder_ = std::make_unique<MapFixtureFolder>(); }

  // A point exactly on the left (237), right (252) or bottom (54) edge names nothing, while 251.99
  // and 53.99 just inside name Tycho, so these edges are exclusive. Rows labelled with two row
  // numbers sit where both rows contain the point; the expected name is the one the test's name
  // calls the last containing row.
  void hoverNamesTheLastContainingRow_data() {
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<QString>("name");
    QTest::newRow("left edge of Tycho") << 237.0 << 48.0 << "";
    QTest::newRow("inside Tycho") << 238.0 << 48.0 << "Tycho";
    QTest::newRow("right edge of Tycho") << 252.0 << 48.0 << "";
    QTest::newRow("just inside the right edge") << 251.99 << 48.0 << "Tycho";
    QTest::newRow("bottom edge of Tycho") << 240.0 << 54.0 << "";
    QTest::newRow("just inside the bottom edge") << 240.0 << 53.99 << "Tycho";
    QTest::newRow("rows 31 and 73") << 253.0 << 275.0 << "Beer";
    QTest::newRow("rows 38 and 83") << 308.5 << 318.0 << "Mons Gruithuisen";
    QTest::newRow("rows 94 and 146") << 279.5 << 95.0 << "Nicollet";
    QTest::newRow("rows 101 and 140") << 66.0 << 187.0 << "Firmicus";
    QTest::newRow("Apennine Mts, row 22") << 230.0 << 245.0 << "Apennine Mts";
    QTest::newRow("Apennine Mts, row 138") << 190.0 << 250.0 << "Apennine Mts";
    QTest::newRow("sky outside the disc") << 415.0 << 5.0 << "";
  }
  // The first hover matters for rows expecting an empty name: it proves the label and
  // GLOBAL.HoverFeatureName are cleared, not merely never set.
  void hoverNamesTheLastContainingRow() {
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(QString, name);
    MapWindow window(*folder_);
    window.panel->Hover(238, 48);  // something named before, so an empty result shows
    window.panel->Hover(x, y);
    QCOMPARE(window.viewer->featureNameLabel->text(), name);
    QCOMPARE(QString::fromStdString(GLOBAL.HoverFeatureName), name);
    QCOMPARE(window.viewer->mapPositionLabel->text(),
             QString::fromStdString(CursorReadout::PositionText(x, y)));
    // The position text is kept current even though its label stays hidden.
    QVERIFY(window.viewer->mapPositionLabel->isHidden());
  }

  // Clicking regional option 4 sets MapLocked to 1; a later hover over Beer's point then changes
  // nothing, so the name and the readout "238 - 48" still show the earlier Tycho hover.
  void hoverIsOffWhileTheMapIsLocked() {
    MapWindow window(*folder_);
    window.panel->Hover(238, 48);
    window.viewer->RegionalOption(4)->click();
    QCOMPARE(GLOBAL.MapLocked, 1);
    window.panel->Hover(253, 275);
    QCOMPARE(window.viewer->featureNameLabel->text(), QString("Tycho"));
    QCOMPARE(QString::fromStdString(GLOBAL.HoverFeatureName), QString("Tycho"));
    QCOMPARE(window.viewer->mapPositionLabel->text(), QString("238 - 48"));
  }

  // A move with the left button held still names Tycho, so hovering does not require all buttons
  // to be up.
  void hoverWorksWithAButtonHeld() {
    MapWindow window(*folder_);
    QWidget* canvas = window.viewer->mapCanvas;
    SendMouse(canvas, QEvent::MouseMove, QPointF(240, 47), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(window.viewer->featureNameLabel->text(), QString("Tycho"));
  }

  // Projects Tycho's coordinates to map pixels and hovers there; -43.3 and -11.2 read back as "S
  // 43.3  W 11.2". The readout empties over (5,5), and also when regional option 1 is clicked
  // while the cursor stays on Tycho.
  void coordinatesUnderTheCursor() {
    MapWindow window(*folder_);
    QLabel* readout = window.viewer->selenographicLabel;
    const MoonProjection::MapPoint tycho = MoonProjection::Project(-43.3, -11.2);
    window.panel->Hover(tycho.x, tycho.y);
    QCOMPARE(readout->text(), QString("S 43.3  W 11.2"));
    // Readable: not black on the black status row.
    QVERIFY(readout->palette().color(QPalette::WindowText).lightness() > 100);
    window.panel->Hover(5, 5);
    QCOMPARE(readout->text(), QString());
    window.panel->Hover(tycho.x, tycho.y);
    window.viewer->RegionalOption(1)->click();
    QCOMPARE(readout->text(), QString());
  }

  // Each row gives a click point and what selecting there must produce: close-up title, four panel
  // lines, picture path relative to the folder, number of the regional map drawn, and description.
  // Timocharis at (258,276) lies one pixel from Beer's overlap point (253,275) but outside the
  // overlap.
  void clickSelectsWhatTheHoverNames_data() {
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("panel");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<int>("map");
    QTest::addColumn<QString>("description");
    QTest::newRow("Tycho") << 245.0 << 48.0 << "Tycho"
                           << QStringList{"Crater  Tycho", "Diam    87 km", "Lat      -43",
                                          "Long    -11"}
                           << "\\images\\ltycho8.bmp" << 1
                           << "Tycho - A young crater, 87 km across, with bright rays.";
    QTest::newRow("rows 31 and 73: Beer")
        << 253.0 << 275.0 << "Beer"
        << QStringList{"Crater  Beer", "Diam     10 km", "Lat      +27.1", "Long    -9.1"}
        << "\\images\\beer(v).bmp" << 12 << "Beer - Small crater east of Archimedes.";
    QTest::newRow("rows 101 and 140: Firmicus")
        << 66.0 << 187.0 << "Firmicus"
        << QStringList{"Crater Firmicus", "Diam   55 km", "Lat     +7.3", "Long    +63.4"}
        << "\\images\\firmicus.bmp" << 8 << "Firmicus - Dark-floored crater.";
    QTest::newRow("Timocharis outside the overlap")
        << 258.0 << 276.0 << "Timocharis"
        << QStringList{"Crater  Timocharis", "Diam    34 km", "Lat      +26.7", "Long    -13.1"}
        << "\\images\\lambert2.bmp" << 12 << "Timocharis - Crater on Mare Imbrium.";
  }
  // Hover then MouseUp at the same point, the sequence a real click follows.
  void clickSelectsWhatTheHoverNames() {
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(QString, title);
    QFETCH(QStringList, panel);
    QFETCH(QString, picture);
    QFETCH(int, map);
    QFETCH(QString, description);
    MapWindow window(*folder_);
    window.panel->Hover(x, y);
    window.panel->MouseUp(x, y);
    QCOMPARE(window.PanelLines(), panel);
    // The selected path is the folder path followed by the table-form picture path.
    const QString selected = QString::fromStdString(folder_->Path()) + picture;
    QCOMPARE(QString::fromStdString(GLOBAL.SelectedImagePath), selected);
    CloseUpWindow* closeUp = window.CloseUp();
    QVERIFY(closeUp && closeUp->isVisible());
    QCOMPARE(closeUp->windowTitle(), title);
    QCOMPARE(closeUp->descriptionBox->toPlainText(), description);
    QCOMPARE(QString::fromStdString(GLOBAL.CaptionKey), title);
    QVERIFY(!closeUp->closeUpPicture->pixmap().isNull());
    // The close-up file label expects the same path with its last three characters replaced, so
    // ...ltycho8.bmp becomes ...ltycho8.dat.
    QCOMPARE(window.viewer->closeUpFileLabel->text(), selected.chopped(3) + "dat");
    // The pixel at (100,100) shows the regional map's colour, proving the map was swapped to the
    // row's map number.
    QCOMPARE(window.Canvas().PixelAt(100, 100), MapFixtureFolder::MapColour(map));
    QVERIFY(window.messages.isEmpty());
  }

  // With the images option on, selecting Tycho opens the close-up, locks the map, clears the hover
  // name and disables overlay controls while the images option stays checked.
  void selectionStateAndCloseUpUnload() {
    MapWindow window(*folder_);
    window.viewer->imagesOption->click();
    window.panel->Hover(245, 48);
    window.panel->MouseUp(245, 48);
    QCOMPARE(GLOBAL.CloseUpOpen, 1);
    QCOMPARE(GLOBAL.MapLocked, 1);
    QCOMPARE(window.viewer->featureNameLabel->text(), QString());
    QVERIFY(window.OverlayControlsDisabled());
    QVERIFY(window.viewer->imagesOption->isChecked());

    window.CloseUp()->close();
    // Delivers pending events so the close has taken effect before the window pointer and GLOBAL
    // are read.
    QCoreApplication::processEvents();
    QVERIFY(!window.CloseUp());
    QCOMPARE(GLOBAL.CloseUpOpen, 0);
    QCOMPARE(GLOBAL.OverlayReset, 0);
    QVERIFY(GLOBAL.HoverFeatureName.empty());
    QVERIFY(GLOBAL.CaptionKey.empty());
    // The selection, the lock, the panel, the map and the disabled overlays remain.
    QVERIFY(!GLOBAL.SelectedImagePath.empty());
    QCOMPARE(GLOBAL.MapLocked, 1);
    QCOMPARE(window.viewer->Information->Line(1), QString("Crater  Tycho"));
    QCOMPARE(window.Canvas().PixelAt(100, 100), MapFixtureFolder::MapColour(1));
    QVERIFY(window.OverlayControlsDisabled());

    // Further clicks stay ignored until Clear.
    window.panel->MouseUp(253, 275);
    QVERIFY(!window.CloseUp());
    QCOMPARE(window.viewer->Information->Line(1), QString("Crater  Tycho"));
  }

  // Clicks on the sky and exactly on Tycho's edge leave the panel on the Moon facts and the canvas
  // image unchanged. After regional option 3 is clicked, even a click inside Tycho opens nothing.
  void clicksThatSelectNothing() {
    MapWindow window(*folder_);
    const QImage before = window.Canvas().Image();
    window.panel->MouseUp(415, 5);   // sky
    window.panel->MouseUp(237, 48);  // on Tycho's edge
    QVERIFY(!window.CloseUp());
    QVERIFY(GLOBAL.SelectedImagePath.empty());
    QCOMPARE(window.PanelLines(), kMoonFacts);
    QCOMPARE(window.Canvas().Image(), before);

    window.viewer->RegionalOption(3)->click();
    window.panel->MouseUp(245, 48);
    QVERIFY(!window.CloseUp());
    QVERIFY(GLOBAL.SelectedImagePath.empty());
  }

  // A right-button press and release opens Tycho's close-up, so selection is not tied to the left
  // button.
  void anyButtonSelects() {
    MapWindow window(*folder_);
    QWidget* canvas = window.viewer->mapCanvas;
    SendMouse(canvas, QEvent::MouseButtonPress, QPointF(245, 47), Qt::RightButton, Qt::RightButton);
    SendMouse(canvas, QEvent::MouseButtonRelease, QPointF(245, 47), Qt::RightButton, Qt::NoButton);
    QVERIFY(window.CloseUp());
    QCOMPARE(window.CloseUp()->windowTitle(), QString("Tycho"));
  }

  // With map-off checked, selection still opens the close-up and fills the panel, but the canvas,
  // marked with a red line beforehand, must stay exactly as it was, so no regional map is drawn.
  // The map still locks, and a later hover over Beer names nothing.
  void mapOffKeepsTheMap() {
    MapWindow window(*folder_);
    window.viewer->mapOffCheck->setChecked(true);
    window.Canvas().Line(100, 100, 120, 100, Rgb{255, 0, 0});
    const QImage before = window.Canvas().Image();
    window.panel->Hover(245, 48);
    window.panel->MouseUp(245, 48);
    QVERIFY(window.CloseUp());
    QCOMPARE(window.viewer->Information->Line(1), QString("Crater  Tycho"));
    QCOMPARE(window.Canvas().Image(), before);
    QCOMPARE(GLOBAL.MapLocked, 1);
    window.panel->Hover(253, 275);
    QCOMPARE(window.viewer->featureNameLabel->text(), QString());
  }

  // Checks the close-up layout, all positions given in twips and converted to pixels: picture at
  // (240,120) twips, text box as wide as the picture and below it, both inside the window. The 185
  // added for the text box top is 180 x 1.027624 rounded.
  void closeUpSizesItselfToThePicture() {
    MapWindow window(*folder_);
    window.panel->MouseUp(245, 48);
    CloseUpWindow* closeUp = window.CloseUp();
    QVERIFY(closeUp);
    const QSize picture = MapFixtureFolder::kTychoPicture;
    QCOMPARE(closeUp->closeUpPicture->size(), picture);
    QCOMPARE(closeUp->closeUpPicture->pos(), QPoint(Twips::ToPixels(240), Twips::ToPixels(120)));
    QCOMPARE(closeUp->descriptionBox->width(), picture.width());
    // Text box top: picture height plus 180 inner units of 1.027624 twips.
    QCOMPARE(closeUp->descriptionBox->y(),
             Twips::ToPixels(Twips::FromPixels(picture.height()) + 185));
    QVERIFY(closeUp->descriptionBox->geometry().bottom() < closeUp->height());
    QVERIFY(closeUp->closeUpPicture->geometry().right() < closeUp->width());
    // Outer width: picture width + 500 twips, less the designed border.
    QCOMPARE(closeUp->width(), Twips::ToPixels(Twips::FromPixels(picture.width()) + 500 - 90));
  }

  // Each row names one file to spoil in a fresh folder, halving its size when cutShort is set and
  // deleting it otherwise. mapKept tells whether the canvas must stay unchanged, which the rows
  // expect only when map003 itself is spoilt.
  void unusableFilesAreReportedAndTheWindowStillOpens_data() {
    QTest::addColumn<QString>("file");   // table-form path spoilt in the folder
    QTest::addColumn<bool>("cutShort");  // else removed
    QTest::addColumn<bool>("mapKept");
    QTest::newRow("close-up picture missing") << "\\images\\kies.bmp" << false << false;
    QTest::newRow("close-up picture cut short") << "\\images\\kies.bmp" << true << false;
    QTest::newRow("regional map missing") << "\\maps\\map003.bmp" << false << true;
    QTest::newRow("regional map cut short") << "\\maps\\map003.bmp" << true << true;
    QTest::newRow("captions file missing") << "\\data\\captions.dat" << false << false;
  }
  // A private folder keeps the spoilt file away from the other tests. Selecting Kies must report
  // exactly one message naming the spoilt file's native path, yet still open the close-up and fill
  // the panel.
  void unusableFilesAreReportedAndTheWindowStillOpens() {
    QFETCH(QString, file);
    QFETCH(bool, cutShort);
    QFETCH(bool, mapKept);
    MapFixtureFolder folder;
    const QString native = folder.Native(file);
    if (cutShort) {
      QFile spoilt(native);
      QVERIFY(spoilt.open(QIODevice::ReadWrite));
      QVERIFY(spoilt.resize(spoilt.size() / 2));
    } else {
      QVERIFY(QFile::remove(native));
    }
    MapWindow window(folder);
    const QImage before = window.Canvas().Image();
    window.panel->Hover(284, 94);
    window.panel->MouseUp(284, 94);  // Kies, on map 3
    QCOMPARE(window.messages.size(), 1);
    QVERIFY2(window.messages.front().contains(native), qPrintable(window.messages.front()));
    CloseUpWindow* closeUp = window.CloseUp();
    QVERIFY(closeUp && closeUp->isVisible());
    QCOMPARE(closeUp->windowTitle(), QString("Kies"));
    QCOMPARE(window.viewer->Information->Line(1), QString("Crater  Kies"));
    QCOMPARE(window.Canvas().Image() == before, mapKept);
  }

  // Clicking regional option 6 with labels on locks the map and disables overlays while labels
  // stay checked, and draws map 6. A later click on the map-10 option still swaps the map, so
  // regional options keep working while the map is locked.
  void regionalOptionLocksTheMap() {
    MapWindow window(*folder_);
    window.viewer->labelsOption->click();
    window.viewer->RegionalOption(6)->click();
    QCOMPARE(GLOBAL.MapLocked, 1);
    QVERIFY(window.OverlayControlsDisabled());
    QVERIFY(window.viewer->labelsOption->isChecked());
    QCOMPARE(window.Canvas().PixelAt(100, 100), MapFixtureFolder::MapColour(6));
    // The option of map 10 lies at about 11 o'clock on the ring.
    window.viewer->regionalMap10Option->click();
    QCOMPARE(window.Canvas().PixelAt(100, 100), MapFixtureFolder::MapColour(10));
  }

  // LoadRegionalMap takes a table-form path and draws map 7; given 13 it returns false without
  // reporting any message.
  void regionalMapByPath() {
    MapWindow window(*folder_);
    QVERIFY(window.panel->LoadRegionalMap("\\maps\\map007.bmp"));
    QCOMPARE(window.Canvas().PixelAt(10, 10), MapFixtureFolder::MapColour(7));
    QVERIFY(!window.panel->LoadRegionalMap(13));
    QVERIFY(window.messages.isEmpty());
  }

  // Changing the regional map after a selection draws map 5 while the close-up stays open and the
  // panel stays on Tycho.
  void regionalOptionWhileSelectedKeepsTheSelection() {
    MapWindow window(*folder_);
    window.panel->MouseUp(245, 48);
    window.viewer->RegionalOption(5)->click();
    QCOMPARE(window.Canvas().PixelAt(100, 100), MapFixtureFolder::MapColour(5));
    QVERIFY(window.CloseUp());
    QCOMPARE(window.viewer->Information->Line(1), QString("Crater  Tycho"));
  }
};

// Creates the application object the widgets need and runs each private slot, feeding the _data
// slots' rows to their tests.
QTEST_MAIN(MapSelectionTest)
#include "test_map_selection.moc"
