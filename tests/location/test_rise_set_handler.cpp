/*
 * Drives the main window's Rise/Set button through real widgets, once per user locale, and checks
 * the information panel and the global observer state. Each test starts a fresh program on
 * 2005-09-13, collects messages into `messages_` and points the program folder at a small test
 * place list. Before every click, `PressAnd` arms a zero-delay single-shot timer. If a modal
 * location dialog is open when the timer fires, it counts the dialog, runs the test's actions on
 * it and rejects it if it is still open. `PressWithDialog` then checks that exactly one dialog
 * opened. Tests that preset the global location expect no dialog at all.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>
#include <functional>
#include <memory>

#include "app/main_window.h"
#include "app/tonight_controls.h"
#include "location/location_dialog.h"
#include "location/rise_set_lines.h"
#include "state/global.h"
#include "tests/support/fresh_program.h"
#include "tests/support/user_locales.h"
#include "text/date_fields.h"
#include "tonight/tonight_instant.h"
#include "widgets/clock.h"
#include "widgets/displayed_date.h"
#include "widgets/information_panel.h"
#include "widgets/messages.h"
#include "widgets/program_folder.h"

namespace {

// The panel lines expected after a cancelled press, when nothing was computed.
const QStringList kMoonFacts = {"Object    The Moon", "Diam      3476 kms", "Perigee 356400 kms",
                                "Apogee 406700 kms"};
// Holds the test place list the dialog offers, where index 2 is London and index 4 is Darwin.
const std::string kListFolder = SELENARA_SOURCE_DIR "/tests/data/location/list";

// Independent reference, Sydney 2005-09-13 (tests/data/riseset/reference.tsv): rise 713.68
// and set 137.62 minutes after local midnight. The program's theory is good to a few minutes.
constexpr double kSydneyRiseMinutes = 713.68;
constexpr double kSydneySetMinutes = 137.62;
// A press passes when each computed time lies within 6 minutes of the reference.
constexpr double kToleranceMinutes = 6;

QStringList PanelLines(const MainWindow& viewer) {
  return viewer.Information->Lines();
}

// Minutes after midnight of a "RISE:  h: m" or "SET :  h: m" line; -1 when it is not one.
double LineMinutes(const QString& line) {
  // The pattern requires the label, one more space, the hour digits, ": " and the minute digits,
  // and nothing else.
  static const QRegularExpression time(QStringLiteral("^(RISE: |SET : ) (\\d+): (\\d+)$"));
  const QRegularExpressionMatch match = time.match(line);
  if (!match.hasMatch()) return -1;
  return match.captured(2).toInt() * 60 + match.captured(3).toInt();
}

// Clears the box, then enters the text as key events, the way a user would type it.
void Type(QLineEdit* box, const QString& text) {
  box->clear();
  QTest::keyClicks(box, text);
}

}  // namespace

class TestRiseSetHandler : public QObject {
  Q_OBJECT

 private slots:
  // The panel reads the same in every language (the window under de_DE and tr_TR too).
  void initTestCase_data() { AddUserLocaleRows(); }
  void cleanupTestCase() { LeaveUserLocale(); }
  // A fresh program for each test keeps global state from leaking from one test into the next. The
  // folder is set after the window is built so the dialog reads the test list.
  void init() {
    ENTER_USER_LOCALE();
    StartFreshProgram(SELENARA_SOURCE_DIR, QDate(2005, 9, 13), &messages_);
    viewer_ = std::make_unique<MainWindow>();
    ProgramFolder::Set(kListFolder);
    dialogsOpened_ = 0;
  }

  // The window goes before the message sink is cleared, so messages sent while it is torn down
  // still have the sink.
  void cleanup() {
    viewer_.reset();
    Messages::SetSinkForTesting({});
  }

  void asksForLocationThenShowsTimes() {
    viewer_->labelsOption->setChecked(true);
    PressWithDialog([](LocationDialog& dialog) {
      Type(dialog.latitudeBox, "33.87");
      Type(dialog.longitudeBox, "151.21");
      Type(dialog.timeZoneBox, "10");
      dialog.southOption->setChecked(true);
      dialog.eastOption->setChecked(true);
      dialog.Confirm();
    });
    QCOMPARE(dialogsOpened_, 1);
    // Pressing Rise/Set turns off the overlay options.
    QVERIFY2(!viewer_->labelsOption->isChecked(), "overlay options are deselected");

    const QStringList lines = PanelLines(*viewer_);
    QCOMPARE(lines[0], QStringLiteral("13 Sep 2005 TZ +10"));
    QCOMPARE(lines[1], QStringLiteral("-33.87  151.21"));
    QVERIFY2(lines[2].startsWith(QStringLiteral("RISE: ")), qPrintable(lines[2]));
    QVERIFY2(lines[3].startsWith(QStringLiteral("SET : ")), qPrintable(lines[3]));
    QVERIFY2(std::fabs(LineMinutes(lines[2]) - kSydneyRiseMinutes) <= kToleranceMinutes,
             qPrintable(lines[2]));
    QVERIFY2(std::fabs(LineMinutes(lines[3]) - kSydneySetMinutes) <= kToleranceMinutes,
             qPrintable(lines[3]));
    QCOMPARE(GLOBAL.CalcYear, 2005);
    QCOMPARE(GLOBAL.ObsLongitudeSaved, std::string("+151.21"));
    // The longitude is kept as a fraction of a full turn: 151.21 / 360 = 0.420028.
    QCOMPARE(GLOBAL.ObsLongitude, std::string("0.420028"));  // a fraction of a turn
    QVERIFY(messages_.isEmpty());

    // Again: same texts, no dialog, from the saved longitude.
    viewer_->Information->ShowMoonFacts();
    Press();
    QCOMPARE(dialogsOpened_, 1);
    QCOMPARE(PanelLines(*viewer_), lines);
  }

  // Darwin's zone 9.5 is shown as "+9.5", or as "+10.5" when the daylight hour is added.
  void pickedPlaceIsNamedWithItsZone_data() {
    QTest::addColumn<bool>("daylightSaving");
    QTest::addColumn<QString>("line1");
    QTest::newRow("standard time") << false << "13 Sep 2005 TZ +9.5";
    QTest::newRow("daylight saving") << true << "13 Sep 2005 TZ +10.5";
  }

  void pickedPlaceIsNamedWithItsZone() {
    QFETCH(bool, daylightSaving);
    QFETCH(QString, line1);
    PressWithDialog([&](LocationDialog& dialog) {
      dialog.PickEntry(4);  // Darwin, zone 9.5
      dialog.daylightSavingCheck->setChecked(daylightSaving);
      dialog.Confirm();
    });
    QCOMPARE(viewer_->Information->Line(1), line1);
    QCOMPARE(viewer_->Information->Line(2), QStringLiteral("Darwin"));
  }

  // Places of the shipped list carry their zone: the pick ticks "Daylight Saving" when the
  // clocks are ahead on the shown date, and Tonight runs on the zone itself.
  void pickedPlaceKeepsItsRealClock_data() {
    // These tests read the shipped place list, which carries real zone ids.
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<bool>("daylight");
    QTest::addColumn<QString>("line1");
    QTest::addColumn<QString>("zone");
    const QDate december(2026, 12, 13), june(2026, 6, 13);
    // clang-format off
    QTest::newRow("Sydney in December") << "Australia - Sydney" << december << true << "13 Dec 2026 TZ +11" << "Australia/Sydney";
    QTest::newRow("Sydney in June") << "Australia - Sydney" << june << false << "13 Jun 2026 TZ +10" << "Australia/Sydney";
    QTest::newRow("London in June") << "Britain (UK) - London" << june << true << "13 Jun 2026 TZ +1" << "Europe/London";
    QTest::newRow("London in December") << "Britain (UK) - London" << december << false << "13 Dec 2026 TZ 0" << "Europe/London";
    QTest::newRow("Kolkata, no daylight time") << "India - Kolkata" << june << false << "13 Jun 2026 TZ +5.5" << "Asia/Kolkata";
    QTest::newRow("Lagos, no daylight time") << "Nigeria - Lagos" << december << false << "13 Dec 2026 TZ +1" << "Africa/Lagos";
    // clang-format on
  }

  void pickedPlaceKeepsItsRealClock() {
    QFETCH(QString, entry);
    QFETCH(QDate, shown);
    QFETCH(bool, daylight);
    QFETCH(QString, line1);
    QFETCH(QString, zone);
    // Switches to the shipped list so the place list holds the named places.
    ProgramFolder::Set(SELENARA_SOURCE_DIR);
    viewer_->Date().Show(DateFields{std::to_string(shown.day()), std::to_string(shown.month()),
                                    std::to_string(shown.year())});
    PressWithDialog([&](LocationDialog& dialog) {
      // Looks up the place by its entry text, because indexes in the shipped list are not fixed.
      const int index = dialog.placeList->findText(entry);
      QVERIFY2(index >= 0, qPrintable(entry));
      dialog.PickEntry(index);
      // The pick sets Daylight Saving from the real zone on the shown date, before Confirm.
      QCOMPARE(dialog.daylightSavingCheck->isChecked(), daylight);
      dialog.Confirm();
    });
    QCOMPARE(viewer_->Information->Line(1), line1);
    // Tonight must run on the place's named zone, not on a fixed offset.
    const Session::Place place = viewer_->findChild<TonightControls*>()->Instant().Place();
    QCOMPARE(QString::fromUtf8(place.zone.id()), zone);

    // The clock follows the shown date: half a year on, the other offset, with no dialog.
    const QDate later = shown.addMonths(6);
    viewer_->Date().Show(DateFields{std::to_string(later.day()), std::to_string(later.month()),
                                    std::to_string(later.year())});
    Press();
    QCOMPARE(dialogsOpened_, 1);
    const QTimeZone real(zone.toUtf8());
    // Takes the zone's real offset at noon on the later date, in hours east. ClockOffsetText
    // expects hours to universal, hence the negation.
    const double hoursEast = real.offsetFromUtc(QDateTime(later, QTime(12, 0), real)) / 3600.0;
    QVERIFY2(
        viewer_->Information->Line(1).endsWith(QString::fromStdString(ClockOffsetText(-hoursEast))),
        qPrintable(viewer_->Information->Line(1)));
  }

  // A pick changed by typing is a typed place: its own offset and box, a fixed clock.
  void retypedPickKeepsTypedOffset() {
    ProgramFolder::Set(SELENARA_SOURCE_DIR);
    viewer_->Date().Show(DateFields{"13", "12", "2026"});
    PressWithDialog([&](LocationDialog& dialog) {
      dialog.PickEntry(dialog.placeList->findText(QStringLiteral("Australia - Sydney")));
      QVERIFY(dialog.daylightSavingCheck->isChecked());
      dialog.daylightSavingCheck->setChecked(false);
      dialog.Confirm();
    });
    QCOMPARE(viewer_->Information->Line(1), QStringLiteral("13 Dec 2026 TZ +10"));
    QVERIFY(GLOBAL.ObsZoneId.empty());
    const Session::Place place = viewer_->findChild<TonightControls*>()->Instant().Place();
    QCOMPARE(place.zone.offsetFromUtc(QDateTime(QDate(2026, 12, 13), QTime(12, 0), Qt::UTC)),
             10 * 3600);
    QCOMPARE(place.zone.offsetFromUtc(QDateTime(QDate(2026, 6, 13), QTime(12, 0), Qt::UTC)),
             10 * 3600);
  }

  // Both the Cancel button and closing the window must count as a cancel.
  void cancelComputesNothing_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Cancel") << false;
    QTest::newRow("close box") << true;
  }

  void cancelComputesNothing() {
    QFETCH(bool, closeBox);
    GLOBAL.CalcYear = 1999;
    // Writes stale panel text that the cancelled press must not keep.
    viewer_->Information->SetLine(PanelWriter::RiseSet, 1, QStringLiteral("older text"));
    PressWithDialog([&](LocationDialog& dialog) {
      dialog.PickEntry(0);
      if (closeBox) {
        dialog.close();
      } else {
        QTest::mouseClick(dialog.cancelButton, Qt::LeftButton);
      }
    });
    // A cancel leaves the moon facts showing, counts one cancel, keeps the calculation year and
    // stores no position or zone.
    QCOMPARE(PanelLines(*viewer_), kMoonFacts);
    QCOMPARE(GLOBAL.LocateCancelled, 1);
    QCOMPARE(GLOBAL.CalcYear, 1999);
    QVERIFY(GLOBAL.ObsLatitude.empty() && GLOBAL.ObsTimeZone.empty());

    // The next press asks again.
    PressWithDialog([](LocationDialog& dialog) { dialog.reject(); });
    QCOMPARE(dialogsOpened_, 2);
  }

  void allDayReplacesOlderTimes_data() {
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("line3");
    // Tromso near the 2025 lunar standstill, from the reference table.
    QTest::newRow("up all day") << "22"
                                << "Up all day";
    QTest::newRow("down all day") << "8"
                                  << "Down all day";
  }

  // The location is preset in the global state, so no dialog opens. The stored "-1" is shown as
  // "TZ +1".
  void allDayReplacesOlderTimes() {
    QFETCH(QString, day);
    QFETCH(QString, line3);
    GLOBAL.ObsLatitude = "+69.65";
    GLOBAL.ObsLongitude = "+18.96";
    GLOBAL.ObsLongitudeSaved = "+18.96";
    GLOBAL.ObsTimeZone = "-1";
    GLOBAL.LocationName = "Tromso";
    // Stale rise and set lines that an all-day result must overwrite, including emptying the
    // fourth line.
    viewer_->Information->SetLine(PanelWriter::RiseSet, 3, QStringLiteral("RISE:  6: 5"));
    viewer_->Information->SetLine(PanelWriter::RiseSet, 4, QStringLiteral("SET :  18: 40"));
    viewer_->Date().Show(DateFields{day.toStdString(), "6", "2025"});
    Press();
    QCOMPARE(dialogsOpened_, 0);
    QCOMPARE(PanelLines(*viewer_),
             (QStringList{day + " Jun 2025 TZ +1", "Tromso", line3, QString()}));
  }

  // An emptied longitude forces the dialog even though a saved longitude exists.
  void clearedLocationAsksAgain() {
    GLOBAL.ObsLatitude = "+51.5";
    GLOBAL.ObsLongitude = "";  // emptied, as the reset option does
    GLOBAL.ObsLongitudeSaved = "-0.12";
    GLOBAL.ObsTimeZone = "0";
    PressWithDialog([](LocationDialog& dialog) {
      dialog.PickEntry(2);  // London
      dialog.Confirm();
    });
    QCOMPARE(dialogsOpened_, 1);
    QCOMPARE(viewer_->Information->Line(2), QStringLiteral("London"));
    QCOMPARE(viewer_->Information->Line(1), QStringLiteral("13 Sep 2005 TZ 0"));
  }

 private:
  // Presses "Rise/Set"; a dialog that opens is counted and cancelled.
  void Press() {
    // Used where no dialog is expected, or where any dialog should simply be cancelled.
    PressAnd([](LocationDialog& dialog) { dialog.reject(); });
  }

  // Presses "Rise/Set" and acts on the dialog if it opens; the timer dies with the press, so
  // it never reaches a later dialog.
  void PressWithDialog(const std::function<void(LocationDialog&)>& act) {
    const int before = dialogsOpened_;
    PressAnd(act);
    // Fails when the press opened no dialog or opened more than one.
    QVERIFY2(dialogsOpened_ == before + 1, "Rise/Set did not ask for a location");
  }

  void PressAnd(const std::function<void(LocationDialog&)>& act) {
    QTimer onOpen;
    onOpen.setSingleShot(true);
    // The callback runs once; the dialog is looked up when the timer fires, not when it is armed.
    connect(&onOpen, &QTimer::timeout, this, [this, act] {
      LocationDialog* dialog = viewer_->findChild<LocationDialog*>();
      // A press that reuses the saved location opens no dialog, and then nothing is counted.
      if (dialog == nullptr || !dialog->isVisible()) return;
      // A modal dialog runs its own event loop during the click; that loop is what lets this
      // zero-delay timeout reach it.
      QVERIFY(dialog->isModal());
      ++dialogsOpened_;
      act(*dialog);
      // Rejecting a dialog that is still open ends its loop, so the click below can return.
      if (dialog->isVisible()) dialog->reject();
    });
    // The timer is armed before the click, because the click does not return while the modal
    // dialog is open.
    onOpen.start(0);
    QTest::mouseClick(viewer_->riseSetButton, Qt::LeftButton);
  }

  // Rebuilt by `init` for each test and destroyed in `cleanup`.
  std::unique_ptr<MainWindow> viewer_;
  // Receives every message the program sends during a test; the first Sydney test expects it to
  // stay empty.
  QStringList messages_;
  // Counts dialogs that were open when a press's timer fired; `init` resets it to 0.
  int dialogsOpened_ = 0;
};

// Uses a full application object, because the tests open real widgets and dialogs.
QTEST_MAIN(TestRiseSetHandler)
#include "test_rise_set_handler.moc"
