/*
 * Checks the main window against its designed form. It covers the start-up state, data-folder
 * problems told by name, control names and twip geometry, and when an uncover restores the fixed
 * Moon texts. It also covers the size rule with and without Remote Control Only. init starts a
 * fresh program for 5 March 2005 that reports its messages into messages_, and cleanup detaches
 * that sink, so each test sees only its own messages. Most tests build their own MainWindow,
 * change GLOBAL directly and then read back the widgets, the panel lines or GLOBAL.
 */
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "app/main_window.h"
#include "map/map_canvas.h"
#include "state/global.h"
#include "tests/support/fresh_program.h"
#include "widgets/clock.h"
#include "widgets/information_panel.h"
#include "widgets/messages.h"
#include "widgets/program_folder.h"
#include "widgets/twips.h"

namespace {
// The four fixed Moon lines the panel shows when nothing has claimed it.
const QStringList kMoonFacts = {"Object    The Moon", "Diam      3476 kms", "Perigee 356400 kms",
                                "Apogee 406700 kms"};

QStringList PanelLines(const MainWindow& viewer) {
  return viewer.Information->Lines();
}
}  // namespace

class TestViewer : public QObject {
  Q_OBJECT

 private slots:
  void init() { StartFreshProgram(SELENARA_SOURCE_DIR, QDate(2005, 3, 5), &messages_); }
  void cleanup() { Messages::SetSinkForTesting({}); }

  void globalStartsWithNoValue() {
    const Global fresh;
    // Compared with != 1 rather than == 0, so only an "on" value fails.
    QVERIFY(fresh.EphemerisShown != 1 && fresh.MapLocked != 1 && fresh.TenDegreeLines != 1);
    QCOMPARE(fresh.AgeDay, 0.0);
    QCOMPARE(fresh.CurYear, 0);
    QVERIFY(fresh.ObsLatitude.empty() && fresh.PhaseFolder.empty() && fresh.LocationName.empty());
  }

  void startUpFillsPanelAndDateFields() {
    MainWindow viewer;
    QCOMPARE(PanelLines(viewer), kMoonFacts);
    // The day is shown with two digits, the month without a leading zero.
    QCOMPARE(viewer.dayField->text(), QStringLiteral("05"));
    QCOMPARE(viewer.monthField->text(), QStringLiteral("3"));
    QCOMPARE(viewer.yearField->text(), QStringLiteral("2005"));
    QCOMPARE(GLOBAL.CurDay, 5);
    QCOMPARE(GLOBAL.CurMonth, 3);
    QCOMPARE(GLOBAL.CurYear, 2005);
    QCOMPARE(GLOBAL.CalcYear, 2005);
    // The phase folder is joined with a backslash, not a slash.
    QCOMPARE(GLOBAL.PhaseFolder, std::string(SELENARA_SOURCE_DIR) + "\\phase");
    QCOMPARE(GLOBAL.EphemerisShown, 0);
    QVERIFY(viewer.windowTitle().startsWith(QStringLiteral("Selenara - ")));
    QVERIFY(messages_.isEmpty());
  }

  // "missing" only when nothing is there; a file in its place is told as such, and a folder
  // name outside ASCII is shown as typed.
  void unusableDataFolderIsReportedByName_data() {
    QTest::addColumn<bool>("fileInItsPlace");
    QTest::addColumn<QString>("problem");
    QTest::newRow("missing") << false << "is missing";
    QTest::newRow("a file in its place") << true << "is not a folder";
  }
  void unusableDataFolderIsReportedByName() {
    QFETCH(bool, fileInItsPlace);
    QFETCH(QString, problem);
    QTemporaryDir root;
    // Non-ASCII letters in the folder name check that the message shows the name unchanged.
    const QString folder = root.filePath(QStringLiteral("Mond \u00e4\u00f6\u00fc"));
    // Only the folder itself is made; its data entry is left absent or becomes an empty file.
    QVERIFY(QDir().mkpath(folder));
    if (fileInItsPlace) {
      QFile file(folder + QStringLiteral("/data"));
      QVERIFY(file.open(QIODevice::WriteOnly));
    }
    ProgramFolder::Set(folder.toStdString());
    MainWindow viewer;
    // Exactly one message, naming the data path and its problem; the panel must still show the
    // fixed texts.
    QCOMPARE(messages_,
             QStringList{QStringLiteral("The data folder %1/data %2; features that read it will "
                                        "report what they cannot find.")
                             .arg(folder, problem)});
    QCOMPARE(PanelLines(viewer), kMoonFacts);
  }

  void controlsCarryTheirNamesAndTwipGeometry_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    // Designed positions and sizes in twips; Twips::Rect turns them into pixels for the
    // comparison.
    QTest::newRow("canvas") << "Picture1" << QRect(240, 240, 6375, 6045);
    QTest::newRow("day field") << "Label15" << QRect(170, 2610, 255, 255);
    QTest::newRow("year field") << "Label17" << QRect(200, 3240, 765, 255);
    QTest::newRow("info line 4") << "Label8" << QRect(120, 1020, 1815, 195);
    QTest::newRow("Quit") << "Command3" << QRect(1080, 1080, 855, 275);
    QTest::newRow("ring, 11 o'clock") << "Option3D4" << QRect(120, 80, 210, 195);
    QTest::newRow("phase picture") << "Picture2" << QRect(110, 90, 1035, 975);
  }
  void controlsCarryTheirNamesAndTwipGeometry() {
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    MainWindow viewer;
    auto* control = viewer.findChild<QWidget*>(name);
    QVERIFY2(control, qPrintable(name));
    QCOMPARE(control->geometry(), Twips::Rect(twips.x(), twips.y(), twips.width(), twips.height()));
  }

  void regionalRingMapsOptionsToMaps() {
    MainWindow viewer;
    QCOMPARE(viewer.RegionalOption(1), viewer.regionalMap1Option);
    QCOMPARE(viewer.RegionalOption(10), viewer.regionalMap10Option);
    QCOMPARE(viewer.RegionalOption(12), viewer.regionalMap12Option);
    // 13, one past the ring, gives no option.
    QCOMPARE(viewer.RegionalOption(13), nullptr);
    QCOMPARE(viewer.RegionalMapNumber(viewer.regionalMap11Option), 11);
    // An option that is not on the ring maps to 0.
    QCOMPARE(viewer.RegionalMapNumber(viewer.labelsOption), 0);
  }

  void repaintRestoresFixedTextsOnlyWhenPanelIsUnclaimed_data() {
    QTest::addColumn<int>("ephemerisShown");
    QTest::addColumn<QString>("selectedImage");
    QTest::addColumn<bool>("fixedTextsBack");
    // The panel counts as claimed when an ephemeris is shown or a feature's image is selected;
    // only an unclaimed panel gets the fixed texts back.
    QTest::newRow("nothing claims the panel") << 0 << QString() << true;
    QTest::newRow("ephemeris shown") << 1 << QString() << false;
    QTest::newRow("feature selected") << 0 << QStringLiteral("x\\images\\ltycho8.bmp") << false;
  }
  void repaintRestoresFixedTextsOnlyWhenPanelIsUnclaimed() {
    QFETCH(int, ephemerisShown);
    QFETCH(QString, selectedImage);
    QFETCH(bool, fixedTextsBack);
    MainWindow viewer;
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    GLOBAL.EphemerisShown = ephemerisShown;
    GLOBAL.SelectedImagePath = selectedImage.toStdString();
    // Writes Rise/Set lines first, so the panel differs from the fixed texts before the uncover.
    viewer.Information->SetLine(PanelWriter::RiseSet, 1, QStringLiteral("13 Sep 2005 TZ 10"));
    viewer.Information->SetLine(PanelWriter::RiseSet, 3, QStringLiteral("RISE:  6: 5"));
    // Uncover the whole window, as the desktop does when a window above it goes away.
    QExposeEvent expose(QRegion(QRect(QPoint(), viewer.size())));
    // sendEvent handles the expose at once, so the panel can be read on the next line.
    QCoreApplication::sendEvent(viewer.windowHandle(), &expose);
    QCOMPARE(PanelLines(viewer) == kMoonFacts, fixedTextsBack);
  }

  void labelRepaintsDoNotWipeThePanel() {
    MainWindow viewer;
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    viewer.Information->SetLine(PanelWriter::RiseSet, 3, QStringLiteral("RISE:  6: 5"));
    viewer.selenographicLabel->setText(QStringLiteral("S 43.2  W 11.4"));
    viewer.featureNameLabel->setText(QStringLiteral("Tycho"));
    // repaint paints at once; processEvents then handles anything the setText calls queued.
    viewer.repaint();
    QCoreApplication::processEvents();
    QCOMPARE(viewer.Information->Line(3), QStringLiteral("RISE:  6: 5"));
  }

  void sizeRuleKeepsMinimumAndPanelOnRightEdge() {
    MainWindow viewer;
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    // The smallest outer size is 9600 x 7200 twips; a 200 x 200 request must be raised at least to
    // it.
    const QSize minimum = Twips::Size(9600, 7200);
    viewer.resize(200, 200);
    QCoreApplication::processEvents();
    QVERIFY(viewer.frameGeometry().width() >= minimum.width());
    QVERIFY(viewer.frameGeometry().height() >= minimum.height());

    // A size above the minimum must be kept exactly as asked.
    const QSize larger = viewer.size() + QSize(150, 40);
    viewer.resize(larger);
    QCoreApplication::processEvents();
    QCOMPARE(viewer.size(), larger);
    // The control panel's left edge stays 2650 twips in from the outer right edge.
    QCOMPARE(viewer.controlPanel->x(), viewer.frameGeometry().width() - Twips::ToPixels(2650));
    // The map canvas keeps its designed place whatever the window size.
    QCOMPARE(viewer.mapCanvas->geometry(), Twips::Rect(240, 240, 6375, 6045));
  }

  void remoteOnlyShrinksToControlPanelAndSticks() {
    MainWindow viewer;
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    GLOBAL.RemoteOnly = 1;
    viewer.ApplySizeRule();
    QCoreApplication::processEvents();
    // Remote Control Only fixes the outer size at 2600 x 7200 twips, and a later resize must not
    // change it.
    const QSize remote = Twips::Size(2600, 7200);
    QCOMPARE(viewer.frameGeometry().size(), remote);
    QCOMPARE(viewer.controlPanel->x(), remote.width() - Twips::ToPixels(2650));
    viewer.resize(900, 700);
    QCoreApplication::processEvents();
    QCOMPARE(viewer.frameGeometry().size(), remote);

    GLOBAL.RemoteOnly = 0;
    // Turning it off and applying the rule again returns the window to the minimum size.
    viewer.ApplySizeRule();
    QCoreApplication::processEvents();
    QCOMPARE(viewer.frameGeometry().size(), Twips::Size(9600, 7200));
  }

  void aboutLosingFocusEmptiesLabel4() {
    MainWindow viewer;
    viewer.show();
    // The window must be active for setFocus to move focus at all.
    QVERIFY(QTest::qWaitForWindowActive(&viewer));
    viewer.closeUpFileLabel->setText(QStringLiteral("x\\images\\ltycho8.dat"));
    viewer.aboutButton->setFocus();
    QCoreApplication::processEvents();
    // Moving focus to Current takes it off About.
    viewer.currentButton->setFocus();
    QCoreApplication::processEvents();
    QVERIFY(viewer.closeUpFileLabel->text().isEmpty());
  }

 private:
  QStringList messages_;
};

QTEST_MAIN(TestViewer)
#include "test_viewer.moc"
