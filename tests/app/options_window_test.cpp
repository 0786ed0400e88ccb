/*
 * Drives the options dialog against a freshly started program and a shown main window. It checks
 * that most ticks reach the shared GLOBAL state only when OK is pressed, while the remote-control
 * box acts the moment it is clicked. For every test, init rebuilds the program state, shows a
 * MainWindow and builds an OptionsWindow on it, and cleanup tears all of that down and releases
 * the printer and message hooks. Helpers set the main window's outer size in twips through its
 * frame and compare twip sizes within a one-pixel tolerance. Location fields are seeded from one
 * fixed record so a reset can be checked field by field.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

#include "app/main_window.h"
#include "app/options_window.h"
#include "app/print_view.h"
#include "map/map_canvas.h"
#include "state/global.h"
#include "tests/support/fresh_program.h"
#include "widgets/clock.h"
#include "widgets/messages.h"
#include "widgets/program_folder.h"
#include "widgets/twips.h"

namespace {

// Outer sizes are set in whole pixels; a twip size comes back within one pixel.
const int kTwipsTolerance = static_cast<int>(Twips::FromPixels(1)) + 1;

// True when both sides lie within kTwipsTolerance of the target. If one pixel is T twips the
// tolerance is T+1, so a width from 9600-(T+1) to 9600+(T+1) matches 9600.
bool NearTwips(const QSize& actual, int width, int height) {
  return std::abs(actual.width() - width) <= kTwipsTolerance &&
         std::abs(actual.height() - height) <= kTwipsTolerance;
}

// As the user drags the window's edge: the outer size in twips.
void ResizeOuter(QWidget& window, const QSize& twips) {
  // The frame's extra width and height: the outer frame size minus the client size.
  const QSize frame = window.frameGeometry().size() - window.size();
  // Twips::Size gives the target in pixels, and the frame is taken off so that the whole window,
  // borders included, ends up at the twip target.
  window.resize(Twips::Size(twips.width(), twips.height()) - frame);
}

// Used from a timer callback when the active modal is not the expected dialog: closing whatever
// modal is up ends its event loop, so the test can fail instead of hanging.
void CloseModal() {
  if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
}

// The five location strings held in GLOBAL, so a test can seed them in one call and compare each
// one afterwards.
struct StoredLocation {
  std::string latitude, longitude, timeZone, longitudeSaved, name;
};

void StoreLocation(const StoredLocation& location) {
  GLOBAL.ObsLatitude = location.latitude;
  GLOBAL.ObsLongitude = location.longitude;
  GLOBAL.ObsTimeZone = location.timeZone;
  GLOBAL.ObsLongitudeSaved = location.longitudeSaved;
  GLOBAL.LocationName = location.name;
}

// Every field is non-empty, so a reset that empties some fields and keeps others shows up field by
// field.
const StoredLocation kParis{"48.85", "2.35", "-1", "2.35", "Paris"};

}  // namespace

class OptionsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // The dialog is built only after the main window is exposed and is not shown here; tests call
  // show() themselves where it matters.
  void init() {
    StartFreshProgram(SELENARA_SOURCE_DIR, QDate(2005, 3, 5), &messages_);
    viewer_ = new MainWindow;
    viewer_->show();
    QVERIFY(QTest::qWaitForWindowExposed(viewer_));
    options_ = new OptionsWindow(*viewer_);
  }

  void cleanup() {
    delete viewer_;  // owns the options window
    // The printer hook may still point at a QPrinter that lived on a test's stack, and the sink
    // still feeds messages_, so both are released here.
    PrintView::SetPrinterForTesting(nullptr);
    Messages::SetSinkForTesting({});
  }

  void layout() {
    // Exact captions, every option box unticked on fresh state, and no minimize or maximize button
    // on the dialog.
    QCOMPARE(options_->windowTitle(), QStringLiteral("Selenara Options"));
    QCOMPARE(options_->tenDegreeLinesCaption->text(), QStringLiteral("10 degree lines ON"));
    QCOMPARE(options_->remoteOnlyCaption->text(), QStringLiteral("Remote Control Only"));
    QCOMPARE(options_->resetLocationCaption->text(), QStringLiteral("Reset Rise/Set Location"));
    QCOMPARE(options_->northernPhaseCaption->text(), QStringLiteral("Northern Lunar Phase View"));
    QCOMPARE(options_->okButton->text(), QStringLiteral("OK"));
    QCOMPARE(options_->printViewButton->text(), QStringLiteral("Print Current View"));
    for (QCheckBox* box : {options_->tenDegreeLinesCheck, options_->remoteOnlyCheck,
                           options_->resetLocationCheck, options_->northernPhaseCheck}) {
      QVERIFY(!box->isChecked());
    }
    QVERIFY(!(options_->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(options_->windowFlags() & Qt::WindowMaximizeButtonHint));
  }

  // Clicking the box alone changes nothing: TenDegreeLines goes from 0 to 1 only at OK, OK hides
  // the dialog, and a second untick-and-OK round takes it back to 0.
  void tenDegreeLinesChangeOnlyAtOk() {
    options_->tenDegreeLinesCheck->click();
    QCOMPARE(GLOBAL.TenDegreeLines, 0);
    options_->okButton->click();
    QCOMPARE(GLOBAL.TenDegreeLines, 1);
    QVERIFY(options_->isHidden());
    options_->tenDegreeLinesCheck->click();
    QCOMPARE(GLOBAL.TenDegreeLines, 1);
    options_->okButton->click();
    QCOMPARE(GLOBAL.TenDegreeLines, 0);
  }

  void captionClickWorksItsBox() {
    // A click on the caption label, not on the box itself, must toggle the box.
    QTest::mouseClick(options_->tenDegreeLinesCaption, Qt::LeftButton);
    QVERIFY(options_->tenDegreeLinesCheck->isChecked());
  }

  // At OK the reset box empties latitude, longitude and time zone but keeps the saved longitude
  // and the place name. While the box stays ticked, every later OK empties a location stored in
  // the meantime. Once it is unticked, a stored location survives OK.
  void resetLocationSticksWhileTicked() {
    StoreLocation(kParis);
    options_->resetLocationCheck->click();
    QCOMPARE(GLOBAL.ObsLatitude, kParis.latitude);  // nothing before OK
    options_->okButton->click();
    QCOMPARE(GLOBAL.ObsLatitude, std::string());
    QCOMPARE(GLOBAL.ObsLongitude, std::string());
    QCOMPARE(GLOBAL.ObsTimeZone, std::string());
    QCOMPARE(GLOBAL.ObsLongitudeSaved, kParis.longitudeSaved);
    QCOMPARE(GLOBAL.LocationName, kParis.name);

    // A later OK for another option empties a newly stored location again.
    StoreLocation(kParis);
    options_->tenDegreeLinesCheck->click();
    options_->okButton->click();
    // OK does not clear the reset box: it stays ticked and acts again on this OK.
    QVERIFY(options_->resetLocationCheck->isChecked());
    QCOMPARE(GLOBAL.ObsLongitude, std::string());

    // Unticking before OK lets the freshly stored longitude stay in place.
    options_->resetLocationCheck->click();
    StoreLocation(kParis);
    options_->okButton->click();
    QCOMPARE(GLOBAL.ObsLongitude, kParis.longitude);
  }

  // Esc (or the close box) applies nothing and takes back the ticks it would leave unapplied;
  // what OK applied stays ticked.
  void escapeTakesBackTicksNeverApplied_data() {
    // Both rows run the same steps and differ only in how the dialog is dismissed: by key, or by
    // close(), which is the close box's path.
    QTest::addColumn<bool>("viaCloseBox");
    QTest::newRow("Esc") << false;
    QTest::newRow("close box") << true;
  }
  void escapeTakesBackTicksNeverApplied() {
    QFETCH(bool, viaCloseBox);
    StoreLocation(kParis);
    options_->northernPhaseCheck->click();
    options_->okButton->click();  // applied: stays
    options_->show();
    // Two boxes are ticked and the already applied one is unticked, with no OK after any of them.
    options_->tenDegreeLinesCheck->click();
    options_->resetLocationCheck->click();
    options_->northernPhaseCheck->click();  // cleared, not applied
    if (viaCloseBox) {
      options_->close();
    } else {
      QTest::keyClick(options_, Qt::Key_Escape);
    }
    QVERIFY(options_->isHidden());
    // None of the three pending changes reached GLOBAL: the lines stay 0, the location is not
    // emptied and the phase folder is still the northern one.
    QCOMPARE(GLOBAL.TenDegreeLines, 0);
    QCOMPARE(GLOBAL.ObsLatitude, kParis.latitude);
    QCOMPARE(GLOBAL.PhaseFolder, ProgramFolder::Join("\\phase\\north"));
    QVERIFY(!options_->tenDegreeLinesCheck->isChecked());
    QVERIFY(!options_->resetLocationCheck->isChecked());
    QVERIFY(options_->northernPhaseCheck->isChecked());
    // The next OK applies what is shown.
    options_->okButton->click();
    // Esc restored the boxes, so this OK applies them as shown and changes nothing.
    QCOMPARE(GLOBAL.TenDegreeLines, 0);
    QCOMPARE(GLOBAL.ObsLatitude, kParis.latitude);

    // A tick applied by OK survives Esc; "Remote Control Only" acted at once and stays.
    options_->resetLocationCheck->click();
    options_->okButton->click();
    // The remote box acts on its click and hides the dialog, hence the show() before Esc.
    options_->remoteOnlyCheck->click();
    options_->show();
    QTest::keyClick(options_, Qt::Key_Escape);
    QVERIFY(options_->resetLocationCheck->isChecked());
    QVERIFY(options_->remoteOnlyCheck->isChecked());
    QCOMPARE(GLOBAL.RemoteOnly, 1);
  }

  // The phase folder switches between the two program-folder paths only at OK. A repeat OK with
  // the box unchanged keeps the northern path.
  void northernPhaseViewPicksTheFolderAtOk() {
    const std::string usual = ProgramFolder::Join("\\phase");
    const std::string north = ProgramFolder::Join("\\phase\\north");
    QCOMPARE(GLOBAL.PhaseFolder, usual);
    options_->northernPhaseCheck->click();
    QCOMPARE(GLOBAL.PhaseFolder, usual);
    options_->okButton->click();
    QCOMPARE(GLOBAL.PhaseFolder, north);
    options_->okButton->click();
    QCOMPARE(GLOBAL.PhaseFolder, north);
    options_->northernPhaseCheck->click();
    options_->okButton->click();
    QCOMPARE(GLOBAL.PhaseFolder, usual);
  }

  void remoteControlOnlyActsAtOnce_data() {
    QTest::addColumn<QSize>("startTwips");
    // The first row starts at the same 9600 by 7200 the window returns to when remote mode is
    // turned off.
    QTest::newRow("from the minimum") << QSize(9600, 7200);
    QTest::newRow("from a large window") << QSize(13000, 9500);
  }

  void remoteControlOnlyActsAtOnce() {
    QFETCH(QSize, startTwips);
    // Confirms first that the resize took effect, so the later size checks measure the option and
    // not a failed resize.
    ResizeOuter(*viewer_, startTwips);
    QVERIFY(NearTwips(viewer_->OuterSizeTwips(), startTwips.width(), startTwips.height()));
    options_->show();

    // Turning remote-only on hides the dialog and sets the outer size to 2600 by 7200 twips, and
    // that size is held against a later resize. Turning it off brings back 9600 by 7200 whichever
    // size the row started from.
    options_->remoteOnlyCheck->click();
    QCOMPARE(GLOBAL.RemoteOnly, 1);
    QVERIFY(options_->isHidden());
    QVERIFY(NearTwips(viewer_->OuterSizeTwips(), 2600, 7200));
    ResizeOuter(*viewer_, QSize(11000, 8000));  // the user drags: it snaps back
    QVERIFY(NearTwips(viewer_->OuterSizeTwips(), 2600, 7200));

    options_->show();
    options_->remoteOnlyCheck->click();
    QCOMPARE(GLOBAL.RemoteOnly, 0);
    QVERIFY(options_->isHidden());
    QVERIFY(NearTwips(viewer_->OuterSizeTwips(), 9600, 7200));
  }

  // optionsButton runs the dialog modally, so the checks run from a zero-delay timer that fires
  // inside that modal loop. While the dialog is open, all three overlay options are unticked and
  // the map cursor is an arrow.
  void openedFromTheViewerKeepsItsState() {
    viewer_->imagesOption->setChecked(true);
    viewer_->mapCanvas->setCursor(Qt::CrossCursor);
    // Each starts at its failing value, so a callback that never runs cannot let the checks pass.
    bool overlaysDeselected = false;
    Qt::CursorShape canvasCursor = Qt::CrossCursor;
    OptionsWindow* first = nullptr;
    QTimer::singleShot(0, this, [&] {
      first = qobject_cast<OptionsWindow*>(QApplication::activeModalWidget());
      // If some other window is the active modal, it is closed so optionsButton->click() returns
      // and QVERIFY(first) reports the failure.
      if (!first) return CloseModal();
      overlaysDeselected = !viewer_->labelsOption->isChecked() &&
                           !viewer_->imagesOption->isChecked() &&
                           !viewer_->chartOption->isChecked();
      canvasCursor = viewer_->mapCanvas->cursor().shape();
      first->tenDegreeLinesCheck->click();
      first->okButton->click();
    });
    // Returns only after the callback's OK click has ended the modal dialog.
    viewer_->optionsButton->click();
    QVERIFY(first);
    QVERIFY(overlaysDeselected);
    QCOMPARE(canvasCursor, Qt::ArrowCursor);
    QCOMPARE(GLOBAL.TenDegreeLines, 1);

    OptionsWindow* second = nullptr;
    bool stillTicked = false;
    QTimer::singleShot(0, this, [&] {
      second = qobject_cast<OptionsWindow*>(QApplication::activeModalWidget());
      if (!second) return CloseModal();
      stillTicked = second->tenDegreeLinesCheck->isChecked();
      second->close();
    });
    viewer_->optionsButton->click();
    // The second opening shows the same OptionsWindow object, with its applied tick kept.
    QCOMPARE(second, first);
    QVERIFY(stillTicked);
    QCOMPARE(GLOBAL.TenDegreeLines, 1);  // closed without OK: nothing applied
  }

  // The print hook sends output to a PDF in a temporary folder, so no real printer is needed.
  // Printing hides the dialog without applying the pending tick, writes a non-empty file and posts
  // no message.
  void printCurrentViewPrintsAndAppliesNothing() {
    QTemporaryDir folder;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath(QStringLiteral("view.pdf")));
    PrintView::SetPrinterForTesting(&printer);

    options_->show();
    options_->tenDegreeLinesCheck->click();
    options_->printViewButton->click();
    QVERIFY(options_->isHidden());
    QCOMPARE(GLOBAL.TenDegreeLines, 0);
    QVERIFY(QFileInfo(printer.outputFileName()).size() > 0);
    QVERIFY(messages_.isEmpty());
  }

 private:
  // Both are recreated by init for every test.
  MainWindow* viewer_ = nullptr;
  OptionsWindow* options_ = nullptr;
  // Fed through the sink that StartFreshProgram is given; cleanup detaches that sink.
  QStringList messages_;
};

QTEST_MAIN(OptionsWindowTest)
#include "options_window_test.moc"
