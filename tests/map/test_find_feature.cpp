/*
 * Drives the map window's feature finder end to end and compares what it does with a click on the
 * map. It also covers the marks the finder draws, the features it refuses, the panel it owns,
 * keyboard and layout, damaged catalog files and the feature database window. initTestCase builds
 * one FindFixture folder, and most tests open a fresh MapWindow on it; tests that damage a
 * category file build their own. Find offers typed text to the window's FeatureFinder and takes
 * the first offer. Results are read from the shared GLOBAL state, the panel lines and the canvas,
 * whose picture stays apart from its marker strokes.
 */
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include "database/feature_database_window.h"
#include "map/feature_finder.h"
#include "map/feature_marker.h"
#include "map/located_feature_lines.h"
#include "map_window.h"

namespace {
// The panel lines expected after a full reset; spacing counts, as they are compared exactly.
const QStringList kMoonFacts = {"Object    The Moon", "Diam      3476 kms", "Perigee 356400 kms",
                                "Apogee 406700 kms"};
// Both this and the grabbed pixels go through rgb(), which makes alpha opaque, so only red, green
// and blue are compared.
const QColor kMarkerYellow(255, 255, 0);

// The map fixture with the shipped category files, less any named.
class FindFixture : public MapFixtureFolder {
 public:
  explicit FindFixture(const QStringList& leaveOut = {}) {
    // Copies each category file into the fixture folder's data directory, with n 3 giving
    // moondata.003; a left-out file is simply absent.
    for (int n = 1; n <= kCatalogCategoryFiles; ++n) {
      const QString name = QStringLiteral("moondata.00%1").arg(n);
      if (leaveOut.contains(name)) continue;
      QFile::copy(QStringLiteral(SELENARA_SOURCE_DIR "/data/") + name,
                  Native(QStringLiteral("\\data\\") + name));
    }
  }
};

// Everything a click or a find may change, to compare the two.
QStringList State(const MapWindow& window) {
  // The list is compared element by element, so order matters. The close-up's title and text are
  // added only when one is open, so a click that opens a close-up and a find that does not give
  // lists of different length.
  const MainWindow& viewer = *window.viewer;
  QStringList state = {
      QString::fromStdString(GLOBAL.SelectedImagePath),
      QString::number(GLOBAL.MapLocked),
      QString::number(GLOBAL.OverlayReset),
      QString::number(GLOBAL.CloseUpOpen),
      QString::fromStdString(GLOBAL.HoverFeatureName),
      QString::fromStdString(GLOBAL.CaptionKey),
      QString::number(GLOBAL.EphemerisShown),
      QString::fromStdString(GLOBAL.LocatedFeatureName),
      viewer.closeUpFileLabel->text(),
      viewer.mapPositionLabel->text(),
      viewer.featureNameLabel->text(),
      viewer.selenographicLabel->text(),
      QString::number(viewer.labelsOption->isEnabled()),
      QString::number(viewer.sitesButton->isEnabled()),
  };
  state << window.PanelLines();
  if (CloseUpWindow* closeUp = window.CloseUp())
    state << closeUp->windowTitle() << closeUp->descriptionBox->toPlainText();
  return state;
}

FeatureFinder& Finder(const MapWindow& window) {
  return *window.viewer->findChild<FeatureFinder*>();
}

void Find(const MapWindow& window, const QString& typed) {
  Finder(window).Offer(typed);
  Finder(window).Choose(0);
}

// Marker pixels near a map position in the canvas as shown.
bool YellowNear(const MapWindow& window, double x, double y) {
  // The canvas is grabbed as shown, so marks drawn over the picture are seen. The map position
  // goes through the canvas scale and is divided by the device pixel ratio: with ratio 2 and
  // device x 488, the centre column is 244. A 5 by 5 block round it is searched, with valid()
  // skipping pixels off the image.
  const QImage shown = window.viewer->mapCanvas->grab().toImage();
  const MapUnits& scale = window.Canvas().Scale();
  const double ratio = scale.DevicePixelRatio();
  const int cx = int(scale.ToDeviceX(x) / ratio);
  const int cy = int(scale.ToDeviceY(y) / ratio);
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) {
      if (shown.valid(cx + dx, cy + dy) &&
          shown.pixelColor(cx + dx, cy + dy).rgb() == kMarkerYellow.rgb()) {
        return true;
      }
    }
  }
  return false;
}

const NamedFeature& Feature(MapWindow& window, const std::string& name) {
  // Takes the first catalog feature with exactly this name; qFatal aborts the whole run when none
  // matches, so a misspelt name in test data stops every test.
  for (const NamedFeature& feature : window.panel->Catalog().features) {
    if (feature.name == name) return feature;
  }
  qFatal("no feature %s", name.c_str());
}
}  // namespace

class FindFeatureTest : public QObject {
  Q_OBJECT

 private:
  // Made once in initTestCase and opened by every test that does not need damaged files.
  std::unique_ptr<FindFixture> folder_;

 private slots:
  void initTestCase() { folder_ = std::make_unique<FindFixture>(); }

  // Centres come from the table rectangles: for Tycho, (237 + 252) / 2 = 244.5 and (42 + 54) / 2 =
  // 48. Lower case, a gazetteer name and an accent are all expected to reach the same row.
  void choosingATableRowIsAClickOnIt_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("x");  // the centre of the row's rectangle
    QTest::addColumn<double>("y");
    QTest::newRow("Tycho") << "tycho" << 244.5 << 48.0;
    QTest::newRow("Beer, beside Timocharis") << "beer" << 247.0 << 274.0;
    QTest::newRow("Mt Piton by its gazetteer name") << "mons piton" << 219.5 << 319.0;
    QTest::newRow("Schroter Valley with an accent") << "Schr\u00f6ter Valley" << 353.0 << 281.0;
  }
  void choosingATableRowIsAClickOnIt() {
    QFETCH(QString, typed);
    QFETCH(double, x);
    QFETCH(double, y);
    QStringList clicked;
    QImage clickedMap;
    {
      MapWindow window(*folder_);
      window.panel->Hover(x, y);
      window.panel->MouseUp(x, y);
      clicked = State(window);
      clickedMap = window.Canvas().Image();
    }
    MapWindow window(*folder_);
    Find(window, typed);
    // Finding must leave the same state, the same canvas picture and an open close-up as the click
    // did.
    QCOMPARE(State(window), clicked);
    QVERIFY(window.Canvas().Image() == clickedMap);
    QVERIFY(window.CloseUp());
    // Clear then behaves as after the click: a full reset.
    window.viewer->clearButton->click();
    QCOMPARE(window.PanelLines(), kMoonFacts);
    QCOMPARE(GLOBAL.MapLocked, 0);
    QVERIFY(GLOBAL.SelectedImagePath.empty());
  }

  // Abbot at 10 km is expected to get a cross and the others rings; the panel lines must match
  // exactly, spacing included.
  void otherFeaturesAreMarkedWhereTheProjectionPutsThem_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("shape");
    QTest::addColumn<QStringList>("panel");
    QTest::newRow("Sinus Medii, ring")
        << "Sinus Medii" << int(FeatureMarker::Shape::Ring)
        << QStringList{"Sinus  Medii", "Diam    287 km", "Lat      +1.6", "Long    +1.0"};
    QTest::newRow("Rima Hyginus, ring")
        << "Rima Hyginus" << int(FeatureMarker::Shape::Ring)
        << QStringList{"Rima  Hyginus", "Diam    204 km", "Lat      +7.6", "Long    +6.8"};
    QTest::newRow("Abbot, 10 km: cross")
        << "Abbot" << int(FeatureMarker::Shape::Cross)
        << QStringList{"Crater  Abbot", "Diam    10 km", "Lat      +5.6", "Long    +54.7"};
    QTest::newRow("Mare Anguis near the limb")
        << "Mare Anguis" << int(FeatureMarker::Shape::Ring)
        << QStringList{"Mare  Anguis", "Diam    146 km", "Lat      +22.4", "Long    +67.6"};
  }
  void otherFeaturesAreMarkedWhereTheProjectionPutsThem() {
    QFETCH(QString, name);
    QFETCH(int, shape);
    QFETCH(QStringList, panel);
    MapWindow window(*folder_);
    const QImage before = window.Canvas().Image();
    Find(window, name);
    const NamedFeature& feature = Feature(window, name.toStdString());
    // The expected marker is worked out from the catalog's latitude, longitude and diameter, and
    // only its stroke count is compared with what the canvas holds.
    const FeatureMarker expected =
        FeatureMarkers::Mark(feature.latDeg, feature.lonDeg, feature.diameterKm);
    QCOMPARE(int(expected.shape), shape);
    const MoonProjection::MapPoint at = MoonProjection::Project(feature.latDeg, feature.lonDeg);
    QVERIFY(at.visible);
    QCOMPARE(window.Canvas().Marker().size(), expected.strokes.size());
    QCOMPARE(window.PanelLines(), panel);
    QCOMPARE(QString::fromStdString(GLOBAL.LocatedFeatureName), name);
    // Drawn over the picture, not into it: the picture is the whole disc as before.
    QVERIFY(window.Canvas().Image() == before);
    if (shape == int(FeatureMarker::Shape::Cross)) {
      QVERIFY(YellowNear(window, at.x, at.y));
    } else {
      // For a ring, the first point of its first stroke lies on the rim and must be yellow, while
      // the projected centre must not be.
      const UnitPoint& rim = window.Canvas().Marker()[0][0];
      QVERIFY(YellowNear(window, rim.x, rim.y));
      QVERIFY(!YellowNear(window, at.x, at.y));  // a ring, not a dot
      // The ring's middle is the projected position.
      double minX = 1e9, maxX = -1e9;
      // The middle of the ring's x range must be within one unit of the projected x: a ring
      // spanning 100 to 120 has its middle at 110.
      for (const UnitPoint& point : window.Canvas().Marker()[0]) {
        minX = std::min(minX, point.x);
        maxX = std::max(maxX, point.x);
      }
      QVERIFY(std::fabs((minX + maxX) / 2 - at.x) < 1.0);
    }
    QCOMPARE(GLOBAL.MapLocked, 0);  // the hover goes on naming table features

    // Clear removes the mark and the located name and puts back the Moon facts.
    window.viewer->clearButton->click();
    QVERIFY(window.Canvas().Marker().empty());
    QVERIFY(!YellowNear(window, at.x, at.y));
    QVERIFY(GLOBAL.LocatedFeatureName.empty());
    QCOMPARE(window.PanelLines(), kMoonFacts);
  }

  void featuresTheMapCannotShowAreRefusedInThePanel_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("why");
    QTest::newRow("far side") << "Abbe" << kFarSideText;
    QTest::newRow("beyond the west limb") << "Einstein" << kBeyondLimbText;
  }
  // Sinus Medii is found first so there is a mark to lose; the refused feature's name ends the
  // first panel line, the reason fills the second, and Uncover leaves the reason in place.
  void featuresTheMapCannotShowAreRefusedInThePanel() {
    QFETCH(QString, name);
    QFETCH(QString, why);
    MapWindow window(*folder_);
    Find(window, "Sinus Medii");
    Find(window, name);
    QCOMPARE(window.PanelLines().at(1), why);
    QVERIFY(window.PanelLines().at(0).endsWith(name));
    QVERIFY(window.Canvas().Marker().empty());  // the earlier mark has gone too
    window.Uncover();
    QCOMPARE(window.PanelLines().at(1), why);
  }

  // Clear has already run a full reset, so OverlayReset is 1; the located lines then survive
  // Uncover, and only Clear brings the Moon facts back, running a full reset again.
  void theLocatedFeatureOwnsThePanelUntilClear() {
    MapWindow window(*folder_);
    window.viewer->clearButton->click();  // full reset: the next press would be a quick one
    QCOMPARE(GLOBAL.OverlayReset, 1);
    Find(window, "Sinus Medii");
    const QStringList located = window.PanelLines();
    window.Uncover();
    QCOMPARE(window.PanelLines(), located);
    window.viewer->clearButton->click();
    QCOMPARE(window.PanelLines(), kMoonFacts);
    QVERIFY(window.Canvas().Marker().empty());
    QCOMPARE(GLOBAL.OverlayReset, 1);  // a full reset ran
    window.Uncover();
    QCOMPARE(window.PanelLines(), kMoonFacts);
  }

  // Tycho is clicked first to open a close-up, and finding must close it, unlock the map and drop
  // the selection. Finding Tycho, a table row, after picking regional map 4 shows its table lines
  // and sets no located name.
  void findingEndsASelectionOrRegionalMapFirst() {
    MapWindow window(*folder_);
    window.panel->Hover(244.5, 48);
    window.panel->MouseUp(244.5, 48);
    QVERIFY(window.CloseUp());
    Find(window, "Sinus Medii");
    QVERIFY(!window.CloseUp());
    QVERIFY(GLOBAL.SelectedImagePath.empty());
    QCOMPARE(GLOBAL.MapLocked, 0);
    // Tycho's regional map has given way to the whole disc.
    QCOMPARE(window.CountColour(MapFixtureFolder::MapColour(1)), 0);
    QVERIFY(!window.Canvas().Marker().empty());

    window.viewer->RegionalOption(4)->click();
    QVERIFY(window.Canvas().Marker().empty());  // a regional map is another picture
    Find(window, "Tycho");
    QVERIFY(!window.viewer->AnyRegionalOptionSelected());
    QCOMPARE(window.PanelLines().at(0), QString("Crater  Tycho"));
    QVERIFY(GLOBAL.LocatedFeatureName.empty());
  }

  // A click after a find selects the table row, drops the mark and clears the located name.
  void aClickAfterFindingSelectsAsEver() {
    MapWindow window(*folder_);
    window.viewer->mapOffCheck->setChecked(true);  // Map Off: the whole disc stays
    Find(window, "Sinus Medii");
    window.panel->Hover(244.5, 48);
    window.panel->MouseUp(244.5, 48);
    QCOMPARE(window.PanelLines().at(0), QString("Crater  Tycho"));
    QVERIFY(window.Canvas().Marker().empty());
    QVERIFY(GLOBAL.LocatedFeatureName.empty());
  }

  void typingOffersMatchesAndEnterTakesTheBest() {
    MapWindow window(*folder_);
    QLineEdit* box = window.viewer->FindFeature;
    QCOMPARE(box->objectName(), QString("FindFeature"));
    QCOMPARE(box->accessibleName(), QString("FindFeature"));
    window.viewer->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.viewer.get()));
    box->setFocus();
    // Upper case with an umlaut is expected to reach the alternative name Vallis Schroteri. Column
    // 0 shows both names and column 1 a position, and Return in the popup chooses the offer,
    // leaving only the main name in the box.
    QTest::keyClicks(box, QString("SCHR\u00d6TERI"));
    QAbstractItemModel* offers = Finder(window).Completer()->model();
    QVERIFY(offers->rowCount() >= 1);
    QCOMPARE(offers->index(0, 0).data().toString(), QString("Schroter Valley (Vallis Schroteri)"));
    QVERIFY(offers->index(0, 1).data().toString().contains("26.2N"));
    QVERIFY(Finder(window).Completer()->popup()->isVisible());
    QTest::keyClick(Finder(window).Completer()->popup(), Qt::Key_Return);
    QCOMPARE(window.PanelLines().at(0), QString("Valley  Schroter"));
    QCOMPARE(box->text(), QString("Schroter Valley"));
  }

  void ctrlFFocusesTheBoxAndEscLeavesIt() {
    MapWindow window(*folder_);
    window.viewer->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.viewer.get()));
    // The window must be active before the key is sent, and the box starts without focus.
    window.viewer->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window.viewer.get()));
    QLineEdit* box = window.viewer->FindFeature;
    QVERIFY(!box->hasFocus());
    QTest::keyClick(window.viewer.get(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(box->hasFocus());
    QTest::keyClick(box, Qt::Key_Escape);
    QVERIFY(!box->hasFocus());
  }

  void theBoxMovesNoControl() {
    MapWindow window(*folder_);
    QLineEdit* box = window.viewer->FindFeature;
    // The box must sit inside the command panel and overlap none of its direct children, and the
    // Clear button must keep its place given in twips.
    QCOMPARE(box->parentWidget(), window.viewer->commandPanel);
    QVERIFY(window.viewer->commandPanel->rect().contains(box->geometry()));
    for (QWidget* other : window.viewer->commandPanel->findChildren<QWidget*>(
             QString(), Qt::FindDirectChildrenOnly)) {
      if (other != box)
        QVERIFY2(!other->geometry().intersects(box->geometry()), qPrintable(other->objectName()));
    }
    QCOMPARE(window.viewer->clearButton->geometry().topLeft(),
             QPoint(Twips::ToPixels(150), Twips::ToPixels(440)));
  }

  void anUnreadableCategoryFileIsNamed() {
    FindFixture folder({"moondata.003"});
    MapWindow window(folder);
    QVERIFY(window.messages.isEmpty());  // nothing read at start
    // With moondata.003 left out, the first offer reads the category files and reports the missing
    // one by name; this search then finds nothing.
    Finder(window).Offer("mons ampere");
    QCOMPARE(window.messages.size(), 1);
    QVERIFY2(window.messages[0].contains("moondata.003"), qPrintable(window.messages[0]));
    QCOMPARE(Finder(window).Completer()->model()->rowCount(), 0);
    // The other files' names and the table are there, and the file is named only once.
    Finder(window).Offer("abbot");
    QCOMPARE(Finder(window).Completer()->model()->rowCount(), 1);
    Finder(window).Offer("mt piton");
    QCOMPARE(Finder(window).Completer()->model()->index(0, 0).data().toString(),
             QString("Mt Piton"));
    QCOMPARE(window.messages.size(), 1);
  }

  // Every category file meets every fault, giving rows named like moondata.002 truncated.
  void aDamagedCategoryFileLeavesTheOthersFindable_data() {
    QTest::addColumn<int>("file");
    QTest::addColumn<QString>("fault");
    for (int file = 1; file <= kCatalogCategoryFiles; ++file) {
      for (const char* fault : {"missing", "empty", "truncated", "garbage", "folder"}) {
        QTest::addRow("moondata.00%d %s", file, fault) << file << QString(fault);
      }
    }
  }
  void aDamagedCategoryFileLeavesTheOthersFindable() {
    QFETCH(int, file);
    QFETCH(QString, fault);
    const QString name = QStringLiteral("moondata.00%1").arg(file);
    FindFixture folder({name});
    const QString path = folder.Native("\\data\\" + name);
    QFile shipped(QStringLiteral(SELENARA_SOURCE_DIR "/data/") + name);
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    const QByteArray bytes = shipped.readAll();
    QFile damaged(path);
    // A folder takes the file's place, and missing leaves nothing. The other faults write a file:
    // empty writes nothing, truncated writes the first half (1001 bytes giving 500), and garbage
    // writes as many seeded random bytes as the shipped file.
    if (fault == "folder") {
      QVERIFY(QDir().mkpath(path));
    } else if (fault != "missing") {
      QVERIFY(damaged.open(QIODevice::WriteOnly));
      QByteArray content;
      if (fault == "truncated") content = bytes.left(bytes.size() / 2);
      if (fault == "garbage") {
        QRandomGenerator random(20261213);  // the same garbage every run
        content.resize(bytes.size());
        for (char& c : content) c = static_cast<char>(random.bounded(256));
      }
      damaged.write(content);
      damaged.close();
    }
    MapWindow window(folder);
    Finder(window).Offer("a");
    // Only a missing file or a folder must produce a message naming the file; the other faults are
    // not checked for messages.
    if (fault == "missing" || fault == "folder") {
      QCOMPARE(window.messages.size(), 1);
      QVERIFY2(window.messages[0].contains(name), qPrintable(window.messages[0]));
    }
    // The table's features and the other files' are still found and shown.
    Find(window, "Tycho");
    QCOMPARE(window.PanelLines().at(0), QString("Crater  Tycho"));
    // Rima Hyginus is sought unless file 4 is damaged, when Sinus Medii is sought instead.
    const char* other = file == 4 ? "Sinus Medii" : "Rima Hyginus";
    Find(window, other);
    QCOMPARE(QString::fromStdString(GLOBAL.LocatedFeatureName), QString(other));
  }

  void aDatabaseRowIsShownWhenTheWindowCloses_data() {
    QTest::addColumn<bool>("byEnter");
    QTest::newRow("double-click") << false;
    QTest::newRow("Enter") << true;
  }
  // The click opens the modal window and waits; the single-shot timer runs inside its event loop,
  // chooses Abbot by Enter or double-click, and closes the window if it is still open.
  void aDatabaseRowIsShownWhenTheWindowCloses() {
    QFETCH(bool, byEnter);
    MapWindow window(*folder_);
    window.viewer->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.viewer.get()));
    QString chosen;
    QTimer::singleShot(0, [&] {
      auto* craters = window.viewer->findChild<FeatureDatabaseWindow*>();
      if (!craters) return;
      QTableWidget* grid = craters->featureGrid;
      const QList<QTableWidgetItem*> hits = grid->findItems("Abbot", Qt::MatchExactly);
      if (hits.isEmpty()) {
        craters->close();
        return;
      }
      chosen = hits[0]->text();
      grid->scrollToItem(hits[0]);
      if (byEnter) {
        grid->setFocus();
        grid->setCurrentCell(hits[0]->row(), 0);
        QTest::keyClick(grid, Qt::Key_Return);
      } else {
        const QPoint at = grid->visualItemRect(hits[0]).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          at);  // a double-click's first press
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
      }
      if (craters->isVisible()) craters->close();  // a failed choice must not hang the test
    });
    window.viewer->databaseButton->click();  // returns when the modal window has closed
    QCOMPARE(chosen, QString("Abbot"));
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(QString::fromStdString(GLOBAL.LocatedFeatureName), QString("Abbot"));
    QCOMPARE(window.PanelLines().at(0), QString("Crater  Abbot"));
    QCOMPARE(window.Canvas().Marker().size(), std::size_t(2));  // a cross
  }

  // General rows choose nothing; under Craters, grid row 0 is blank, so grid row 1 is the first
  // file's row 0.
  void generalDataRowsChooseNothing() {
    MapWindow window(*folder_);
    FeatureDatabaseWindow craters(window.viewer.get());
    craters.generalButton->click();  // General
    craters.ChooseRow(1);
    QVERIFY(!craters.Chosen());
    craters.cratersButton->click();  // Craters: a blank first row, then the file
    craters.ChooseRow(0);
    QVERIFY(!craters.Chosen());
    craters.ChooseRow(1);
    QVERIFY(craters.Chosen());
    QCOMPARE(craters.Chosen()->categoryFile, 1);
    QCOMPARE(craters.Chosen()->fileRow, 0);
  }
};

QTEST_MAIN(FindFeatureTest)
#include "test_find_feature.moc"
