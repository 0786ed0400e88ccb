/*
 * Exercises the Tonight planning window, the telescope view and the zoomable Moon picture through
 * a real MapWindow built over a fixture folder. Each slot builds its own MapWindow and reaches the
 * TonightControls child of its viewer, which opens the windows and holds the one TonightInstant
 * that Tonight and the telescope view both display. init pins the clock to a fixed instant before
 * every slot and cleanup releases it, so the times asserted as text follow from that instant. Some
 * slots write observer settings into GLOBAL before opening Tonight. Data-driven slots pair a _data
 * table with a body that fetches its columns.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QListWidget>
#include <QScreen>
#include <QShortcut>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWheelEvent>

#include "../map/map_window.h"
#include "app/log_controls.h"
#include "app/night_vision.h"
#include "app/options_window.h"
#include "app/tonight_controls.h"
#include "ephemeris/precise_moon.h"
#include "ephemeris/terminator_ranking.h"
#include "log/log_book.h"
#include "log/log_store.h"
#include "session/session.h"
#include "time/qt_time.h"
#include "tonight/instrument_panel.h"
#include "tonight/telescope_moon_view.h"
#include "tonight/telescope_window.h"
#include "tonight/tonight_instant.h"
#include "tonight/tonight_moon_view.h"
#include "tonight/tonight_window.h"

namespace {
// 20 hours after first quarter (2024-03-17 04:11): the terminator runs by Ptolemaeus.
const QDateTime kNearFirstQuarter(QDate(2024, 3, 18), QTime(0, 0, 30), Qt::UTC);
// A zoom preview keeps the ground under the cursor: the view's own rounding only.
constexpr double kAnchorTolerancePixels = 0.01;
// Half the side of the picture patch matched between a zoom preview and the exact picture, and
// how far (pixels) the match is sought; the preview may be off by a pixel through resampling.
constexpr int kPatchRadius = 20;
constexpr int kSearchPixels = 4;
// Resampling blurs the preview and the whole-disc picture behind a zoom out is coarse: the
// mean difference from the exact picture (grey levels) stays small all the same.
constexpr double kPreviewMeanDifferenceLevels = 6;
// A patch with less spread of grey (levels) than this has nothing to match.
constexpr int kLeastContrast = 40;

// Returns the text of the QLabel child with that object name, or an empty string when there is
// none. A missing label then fails a text check instead of dereferencing null.
QString Text(const QWidget* window, const char* name) {
  auto* label = window->findChild<QLabel*>(QString::fromLatin1(name));
  return label ? label->text() : QString();
}

// Each row keeps an index into window.Sites() under Qt::UserRole, and that index must lie within
// Sites(). Rows without valid data add no name, so the result can be shorter than the row count.
QStringList Names(const QListWidget* list, const TonightWindow& window) {
  QStringList names;
  for (int i = 0; i < list->count(); ++i) {
    const QVariant index = list->item(i)->data(Qt::UserRole);
    if (index.isValid()) names << QString::fromStdString(window.Sites()[index.toULongLong()].name);
  }
  return names;
}
}  // namespace

// Each slot is a Qt Test case run in declaration order. Every slot builds a fresh MapWindow, so no
// window state carries over, but the shared fixture folder and the GLOBAL settings do.
class TonightWindowTest : public QObject {
  Q_OBJECT

 private:
  // Created once in initTestCase and handed to every slot's MapWindow.
  std::unique_ptr<MapFixtureFolder> folder_;

  // Dereferences the first TonightControls found under the viewer. Every MapWindow in these tests
  // must therefore carry one, or the call dereferences null.
  static TonightControls& Controls(const MapWindow& window) {
    return *window.viewer->findChild<TonightControls*>();
  }
  // Opens Tonight through the controls and returns the window they keep. Tests therefore reach the
  // same instance that the button and the shortcut show.
  static TonightWindow* Open(const MapWindow& window) {
    Controls(window).OpenTonight();
    return Controls(window).Window();
  }

 private slots:
  // Runs once before any slot. The four category files must be in the folder before any MapWindow
  // reads it.
  void initTestCase() {
    folder_ = std::make_unique<MapFixtureFolder>();
    // The category files come from the shipped data.
    for (int file = 1; file <= 4; ++file) {
      // file runs from 1 to 4, giving the names data/moondata.001 to data/moondata.004. The copy
      // goes to the path the fixture's Native builds from a backslash-prefixed name.
      const QString name = QStringLiteral("data/moondata.00%1").arg(file);
      QFile::copy(QStringLiteral(SELENARA_SOURCE_DIR "/") + name,
                  folder_->Native(QStringLiteral("\\") + name));
    }
  }
  // Every slot starts with the clock at the same instant, so a window opened without stepping
  // shows 00:00 UT.
  void init() { Clock::SetNowForTesting(kNearFirstQuarter); }
  // An invalid QDateTime clears the pinned time, so no later slot inherits a time set inside a
  // test.
  void cleanup() { Clock::SetNowForTesting(QDateTime()); }

  void ctrlTOpensTheModelessWindow() {
    MapWindow window(*folder_);
    auto* button = window.viewer->findChild<QPushButton*>(QStringLiteral("TonightButton"));
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("Tonight"));
    QShortcut* shortcut = nullptr;
    // Scans all the viewer's shortcuts for Ctrl+T. If several match, the last one found is kept.
    for (QShortcut* candidate : window.viewer->findChildren<QShortcut*>())
      if (candidate->key() == QKeySequence(Qt::CTRL | Qt::Key_T)) shortcut = candidate;
    QVERIFY(shortcut);
    // Emitting activated directly needs no window focus. ctrlTAndNightVisionOnTheScreen covers a
    // real key press.
    emit shortcut->activated();
    TonightWindow* tonight = Controls(window).Window();
    QVERIFY(tonight && tonight->isVisible());
    QCOMPARE(tonight->objectName(), QStringLiteral("Tonight"));
    QCOMPARE(tonight->windowTitle(), QStringLiteral("Tonight"));
    QVERIFY(!tonight->isModal());
    // Opening the window must not have put anything into the main window's messages.
    QVERIFY(messagesAreEmpty(window));
  }

  // Ctrl+E anywhere, or "Telescope..." in Tonight, opens the one telescope view.
  void ctrlEAndTonightOpenTheTelescopeView() {
    MapWindow window(*folder_);
    QShortcut* shortcut = nullptr;
    for (QShortcut* candidate : window.viewer->findChildren<QShortcut*>())
      if (candidate->key() == QKeySequence(Qt::CTRL | Qt::Key_E)) shortcut = candidate;
    QVERIFY(shortcut);
    // An application-wide context lets the shortcut fire whichever of the app's windows has focus.
    QCOMPARE(shortcut->context(), Qt::ApplicationShortcut);
    emit shortcut->activated();
    TelescopeWindow* telescope = Controls(window).Telescope();
    QVERIFY(telescope && telescope->isVisible());
    QCOMPARE(telescope->objectName(), QStringLiteral("Telescope"));
    // The view is closed first, so the button click below must show it again. The pointer
    // comparison after it shows that the same TelescopeWindow is reused, not rebuilt.
    telescope->close();
    TonightWindow* tonight = Open(window);
    auto* button = tonight->findChild<QPushButton*>(QStringLiteral("TonightTelescope"));
    QVERIFY(button);
    button->click();
    QCOMPARE(Controls(window).Telescope(), telescope);
    QVERIFY(telescope->isVisible());
    // It shows the instant Tonight shows.
    Controls(window).Instant().StepMinutes(90);
    QCOMPARE(telescope->Figures().instant.UnixSeconds(),
             Controls(window).Instant().Shown().UnixSeconds());
    QVERIFY(messagesAreEmpty(window));
  }

  // The telescope view offers the log's instruments; with no log it offers none and makes none.
  void telescopeViewOffersTheLogsInstruments() {
    MapWindow window(*folder_);
    const QString logPath = LogStore::DefaultPath();
    // With the default log removed, the view starts with no saved instruments. The check below
    // confirms that opening the view did not create the file.
    QFile::remove(logPath);
    Controls(window).OpenTelescope();
    TelescopeWindow* telescope = Controls(window).Telescope();
    auto* telescopes = telescope->findChild<QComboBox*>(QStringLiteral("TelescopeProfile"));
    QCOMPARE(telescopes->count(), 1);  // only "As typed below", hidden
    QVERIFY(!QFile::exists(logPath));
    telescope->close();

    // The store is reached through the LogControls of this viewer. It must open before a telescope
    // can be saved into it.
    LogStore& store = window.viewer->findChild<LogControls*>()->Book().Store();
    QVERIFY(store.Open());
    Telescope refractor;
    refractor.name = "ED 80";
    refractor.kind = TelescopeKind::Refractor;
    refractor.apertureMm = 80;
    refractor.focalLengthMm = 600;
    refractor.starDiagonal = true;
    QString problem;
    QVERIFY2(store.SaveTelescope(refractor, &problem), qPrintable(problem));
    // Opening again rebuilds the profile list from the log, which now holds the refractor as the
    // second entry.
    Controls(window).OpenTelescope();
    QCOMPARE(telescopes->count(), 2);
    QCOMPARE(telescopes->itemText(1), QStringLiteral("ED 80"));
    telescopes->setCurrentIndex(1);
    const InstrumentChoice chosen = telescope->Instruments()->Choice();
    QCOMPARE(chosen.telescope.focalLengthMm, 600.0);
    QCOMPARE(chosen.telescope.finderFieldDeg, 6.0);  // the profile knows none: the typed one stays
    // Choosing a profile with a star diagonal turns the telescope's Moon picture to the mirrored
    // orientation.
    QCOMPARE(telescope->MoonView()->View().orientation, DiscOrientation::Mirrored);
    // The default path is shared by every run, so the file is removed again to keep later runs
    // starting from no log.
    QFile::remove(logPath);
  }

  void nowFollowsTheClockMinuteByMinute() {
    MapWindow window(*folder_);
    TonightWindow* tonight = Open(window);
    TonightInstant& instant = Controls(window).Instant();
    QVERIFY(instant.FollowsNow());
    QVERIFY(Text(tonight, "TonightWhen").contains(QStringLiteral("00:00")));
    // One single-shot timer, due at the next minute: nothing runs in between.
    QVERIFY(instant.MillisecondsToNextTick() > 0 && instant.MillisecondsToNextTick() <= 60000);
    // The clock now reads 00:01:45 UT, 75 s after the pinned 00:00:30.
    Clock::SetNowForTesting(kNearFirstQuarter.addSecs(75));
    instant.Tick();
    QVERIFY(Text(tonight, "TonightWhen").contains(QStringLiteral("00:01")));
    // The pinned instant plus 30 s is 00:01:00. The tick shows the whole minute, not 00:01:45, so
    // the shown time drops the seconds of the clock.
    QCOMPARE(instant.Shown().UnixSeconds(), double(kNearFirstQuarter.toSecsSinceEpoch() + 30));
  }

  void stepsLeaveNowAndNowComesBack() {
    MapWindow window(*folder_);
    TonightWindow* tonight = Open(window);
    TonightInstant& instant = Controls(window).Instant();
    tonight->findChild<QPushButton*>(QStringLiteral("TonightHourOn"))->click();
    // One hour on and one minute back from 00:00 gives 00:59. Either step leaves "now".
    tonight->findChild<QPushButton*>(QStringLiteral("TonightMinuteBack"))->click();
    QVERIFY(!instant.FollowsNow());
    // -1 means no tick is pending while the instant is fixed.
    QCOMPARE(instant.MillisecondsToNextTick(), -1);
    QVERIFY(Text(tonight, "TonightWhen").contains(QStringLiteral("00:59")));
    Clock::SetNowForTesting(kNearFirstQuarter.addSecs(3 * 3600));
    instant.Tick();  // a fixed instant ignores the clock
    QVERIFY(Text(tonight, "TonightWhen").contains(QStringLiteral("00:59")));
    // Back to now: the clock, moved to 03:00:30, shows as 03:00.
    tonight->findChild<QPushButton*>(QStringLiteral("TonightNow"))->click();
    QVERIFY(instant.FollowsNow());
    QVERIFY(Text(tonight, "TonightWhen").contains(QStringLiteral("03:00")));
  }

  void steppingTheMainDateCarriesOverAndKeepsTheTime() {
    MapWindow window(*folder_);
    TonightWindow* tonight = Open(window);
    TonightInstant& instant = Controls(window).Instant();
    // From 00:00 the step lands on 21:15 of the same day.
    instant.StepMinutes(21 * 60 + 15);    // 21:15 on 18 March
    // The main window's date fields drive Tonight's date. The wall time 21:15 must survive the
    // change of day.
    window.viewer->dayUpButton->click();  // d+: the fields go from 05 to 6 March 2024
    QCOMPARE(window.viewer->dayField->text(), QStringLiteral("6"));
    const QDateTime local = instant.Local();
    QCOMPARE(local.date(), QDate(2024, 3, 6));
    QCOMPARE(local.time(), QTime(21, 15));
    QVERIFY(Text(tonight, "TonightWhen").startsWith(QStringLiteral("Wed 6 Mar 2024  21:15")));
  }

  void storedPlaceGivesTheZoneAndSite() {
    MapWindow window(*folder_);
    GLOBAL.ObsLatitude = "-33.52";
    GLOBAL.ObsLongitude = "+151.12";
    GLOBAL.ObsLongitudeSaved = "+151.12";
    GLOBAL.ObsTimeZone = "-10";  // hours to add to reach UT: the zone is UTC+10
    GLOBAL.LocationName = "Sydney";
    TonightWindow* tonight = Open(window);
    // The pinned 00:00:30 UT plus ten hours shows as 10:00 in the zone's wall clock.
    QVERIFY(Text(tonight, "TonightWhen").contains(QStringLiteral("10:00  UTC+10:00")));
    QVERIFY(Text(tonight, "TonightPlace").contains(QStringLiteral("Sydney")));
    const Session::Place place = Controls(window).Instant().Place();
    // The stored strings are parsed to degrees, with "+151.12" giving 151.12.
    QCOMPARE(place.site.latitudeDeg, -33.52);
    QCOMPARE(place.site.longitudeDeg, 151.12);
  }

  // The open window follows a place confirmed in the dialog at once, not at the next minute;
  // Rise/Set's working longitude is no new place.
  void aConfirmedPlaceReachesTheOpenWindowAtOnce() {
    MapWindow window(*folder_);
    TonightWindow* tonight = Open(window);
    QVERIFY(!Text(tonight, "TonightPlace").contains(QStringLiteral("Sydney")));
    // Counts every Changed emission of the shared instant from here on.
    QSignalSpy changed(&Controls(window).Instant(), &TonightInstant::Changed);
    // The same place, zone and name that storedPlaceGivesTheZoneAndSite writes into GLOBAL, this
    // time confirmed through the session.
    Session::PlaceConfirmed({"-33.52", "+151.12", "-10", "Sydney", ""});
    QCOMPARE(changed.count(), 1);
    QVERIFY(Text(tonight, "TonightPlace").contains(QStringLiteral("Sydney")));
    QVERIFY(Text(tonight, "TonightWhen").contains(QStringLiteral("10:00  UTC+10:00")));
    Session::RiseSetComputed("+.4198", 2024);
    // The count is still one: a Rise/Set computation emits no further Changed.
    QCOMPARE(changed.count(), 1);
  }

  // Planning takes the feature the map shows: the selected one while its close-up is open, or
  // the one found by name.
  void theMapFeatureIsTheSelection() {
    MapWindow window(*folder_);
    TonightControls& controls = Controls(window);
    QVERIFY(!controls.MapFeature());
    const std::vector<NamedFeature>& features = controls.Features();
    // Returns the index of the first feature with a table row (tableRow true) or without one
    // (false), or features.size() when none matches.
    auto named = [&features](bool tableRow) {
      for (std::size_t i = 0; i < features.size(); ++i)
        if ((features[i].tableRow >= 0) == tableRow) return i;
      return features.size();
    };
    const std::size_t row = named(true);
    const std::size_t gazetteer = named(false);
    // The fixture must hold at least one feature of each kind.
    QVERIFY(row < features.size() && gazetteer < features.size());

    window.viewer->Map().LocateFeature(features[row]);
    QVERIFY(window.CloseUp());
    // Locating a table feature opens its close-up, and the selection is that feature's index.
    QCOMPARE(controls.MapFeature(), std::optional<std::size_t>(row));
    window.CloseUp()->close();
    // Closing the close-up drops the selection.
    QVERIFY(!controls.MapFeature());

    window.viewer->Map().LocateFeature(features[gazetteer]);
    QVERIFY(controls.MapFeature());
    // Compared by name, so any entry with the gazetteer feature's name passes.
    QCOMPARE(features[*controls.MapFeature()].name, features[gazetteer].name);
  }

  // At 21:00 the Moon, up since the afternoon, sets after midnight: the line names that set,
  // not the one in the small hours of the same calendar day.
  void tonightLineNamesTheComingSet() {
    MapWindow window(*folder_);
    TonightWindow* tonight = Open(window);
    const QDateTime evening(QDate(2024, 3, 18), QTime(21, 0), Qt::UTC);
    const Instant t = InstantFromQDateTime(evening);
    Controls(window).Instant().ShowInstant(t);
    // The set after 21:00 is the coming one. The set found from a day earlier must fall before
    // 21:00, making it the one earlier in the same calendar day.
    const std::optional<Instant> coming = NextMoonEvent(HorizonEventKind::Set, t, {});
    const std::optional<Instant> previous =
        NextMoonEvent(HorizonEventKind::Set, t.PlusDays(-1), {});
    QVERIFY(coming && previous && *previous < t);
    // Formats an instant as HH:mm in UTC, rounded to the whole second. The line checks below rely
    // on the window printing times on that same clock.
    const auto clock = [](Instant instant) {
      return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(std::lround(instant.UnixSeconds())),
                                           Qt::UTC)
          .toString(QStringLiteral("HH:mm"));
    };
    // If both sets shared an HH:mm, the absence check below could not tell them apart.
    QVERIFY(clock(*coming) != clock(*previous));
    const QString line = Text(tonight, "TonightEvents");
    QVERIFY2(line.contains(QStringLiteral("sets ") + clock(*coming)), qPrintable(line));
    QVERIFY2(!line.contains(clock(*previous)), qPrintable(line));
    // The line is dated by the evening the night begins.
    QVERIFY2(line.startsWith(QStringLiteral("Mon 18 Mar: rises ")), qPrintable(line));
    // Stepping past midnight keeps the same night.
    Controls(window).Instant().ShowInstant(t.PlusSeconds(4 * 3600));
    QCOMPARE(Text(tonight, "TonightEvents"), line);
  }

  // Where the Moon or the Sun neither rises nor sets, the window says which.
  void polarDaysSaidInWords_data() {
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<QString>("hoursToUniversal");
    QTest::addColumn<QDateTime>("instant");
    QTest::addColumn<QString>("moonLine");
    QTest::addColumn<QString>("sunLine");
    // 13:00 local: the night from then to the next noon, with the Moon at its farthest north.
    const QDateTime standstill(QDate(2025, 3, 4), QTime(21, 0), Qt::UTC);
    QTest::newRow("70 N at the standstill: Moon up") << "70"
                                                     << "-130"
                                                     << "8" << standstill << "Up all day"
                                                     << "Sunset ";
    QTest::newRow("70 S at the standstill: Moon down") << "-70"
                                                       << "-130"
                                                       << "8" << standstill << "Down all day"
                                                       << "Sunset ";
    QTest::newRow("Tromso midsummer")
        << "69.65"
        << "18.96"
        << "-2" << QDateTime(QDate(2025, 6, 21), QTime(21, 0), Qt::UTC) << ""
        << "Polar day: the Sun does not set";
    QTest::newRow("Tromso midwinter")
        << "69.65"
        << "18.96"
        << "-1" << QDateTime(QDate(2025, 12, 21), QTime(21, 0), Qt::UTC) << ""
        << "Polar night: the Sun does not rise, civil dusk ";
  }

  void polarDaysSaidInWords() {
    QFETCH(QString, latitude);
    QFETCH(QString, longitude);
    QFETCH(QString, hoursToUniversal);
    QFETCH(QDateTime, instant);
    QFETCH(QString, moonLine);
    QFETCH(QString, sunLine);
    MapWindow window(*folder_);
    GLOBAL.ObsLatitude = latitude.toStdString();
    // The chained assignment sets the working and the saved longitude to the same value.
    GLOBAL.ObsLongitude = GLOBAL.ObsLongitudeSaved = longitude.toStdString();
    GLOBAL.ObsTimeZone = hoursToUniversal.toStdString();
    TonightWindow* tonight = Open(window);
    Controls(window).Instant().ShowInstant(InstantFromQDateTime(instant));
    const QString events = Text(tonight, "TonightEvents");
    QVERIFY2(events.contains(moonLine), qPrintable(events));
    // "does not" is expected only in the Sun line, so the Moon's events must never use that
    // wording.
    QVERIFY2(!events.contains(QStringLiteral("does not")), qPrintable(events));
    const QString night = Text(tonight, "TonightNight");
    QVERIFY2(night.startsWith(sunLine), qPrintable(night));
  }

  // The box holds the place's wall clock: typing a time there moves the instant, stepping moves
  // the box.
  void dateTimeBoxInThePlacesClock() {
    MapWindow window(*folder_);
    GLOBAL.ObsLatitude = "-33.52";
    GLOBAL.ObsLongitude = GLOBAL.ObsLongitudeSaved = "+151.12";
    GLOBAL.ObsTimeZone = "-10";
    TonightWindow* tonight = Open(window);
    TonightInstant& instant = Controls(window).Instant();
    auto* box = tonight->findChild<QDateTimeEdit*>(QStringLiteral("TonightDateTime"));
    QVERIFY(box);
    // With the zone at UTC+10, the pinned 00:00:30 UT shows as 10:00 in the box. The format drops
    // the seconds.
    QCOMPARE(box->dateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")),
             QStringLiteral("2024-03-18 10:00"));
    // The value is read as the place's wall clock despite the UTC tag. 22:15 local minus ten hours
    // gives the 12:15 UT checked next, and typing a time leaves "now".
    box->setDateTime(QDateTime(QDate(2024, 3, 20), QTime(22, 15), Qt::UTC));
    QVERIFY(!instant.FollowsNow());
    QCOMPARE(instant.Shown().UnixSeconds(),
             double(QDateTime(QDate(2024, 3, 20), QTime(12, 15), Qt::UTC).toSecsSinceEpoch()));
    QVERIFY(Text(tonight, "TonightWhen").startsWith(QStringLiteral("Wed 20 Mar 2024  22:15")));
    // A step moves the box as well: 22:15 becomes 23:15.
    tonight->findChild<QPushButton*>(QStringLiteral("TonightHourOn"))->click();
    QCOMPARE(box->dateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")),
             QStringLiteral("2024-03-20 23:15"));
    tonight->findChild<QPushButton*>(QStringLiteral("TonightNow"))->click();
    QVERIFY(instant.FollowsNow());
    // Back to now, the box shows the pinned instant's 10:00 again.
    QCOMPARE(box->dateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")),
             QStringLiteral("2024-03-18 10:00"));
  }

  // A date and time typed over the whole box sets every field; typed into one field, only that.
  void typingADateOverTheBox_data() {
    QTest::addColumn<bool>("wholeBox");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // Each row says whether the whole text is selected before typing, what is typed, and the
    // expected box text and local time in yyyy-MM-dd HH:mm.
    QTest::newRow("as the box writes it") << true << "2027-03-17 21:00"
                                          << "2027-03-17 21:00";
    QTest::newRow("digits only") << true << "202703172100"
                                 << "2027-03-17 21:00";
    QTest::newRow("short fields") << true << "2027-3-7 9:05"
                                  << "2027-03-07 09:05";
    QTest::newRow("an earlier year") << true << "1969-07-20 20:17"
                                     << "1969-07-20 20:17";
    // Only the hour section changes: the pinned 00:00 on the same date becomes 23:00.
    QTest::newRow("the hour alone") << false << "23"
                                    << "2024-03-18 23:00";
  }
  void typingADateOverTheBox() {
    QFETCH(bool, wholeBox);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    MapWindow window(*folder_);
    TonightWindow* tonight = Open(window);
    auto* box = tonight->findChild<QDateTimeEdit*>(QStringLiteral("TonightDateTime"));
    // Key clicks go to the focused widget, so the box needs focus before typing.
    box->setFocus();
    if (wholeBox) {
      // With everything selected, the typed text replaces the whole date and time.
      box->selectAll();
    } else {
      // With the hour section selected, the typed digits replace the hour alone.
      box->setSelectedSection(QDateTimeEdit::HourSection);
    }
    QTest::keyClicks(box, typed);
    // Return commits the edit, so the box and the shared instant are compared only afterwards.
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(box->dateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")), shown);
    QCOMPARE(Controls(window).Instant().Local().toString(QStringLiteral("yyyy-MM-dd HH:mm")),
             shown);
  }

  // The window opens wholly on the screen, however small (960 x 540 logical at scale 2 under
  // Xvfb, 800 x 600 offscreen), with the picture whole.
  void opensOnTheScreen() {
    MapWindow window(*folder_);
    // The viewer is shown first so Tonight opens on the same screen as a visible main window.
    window.viewer->show();
    TonightWindow* tonight = Open(window);
    // Waiting for exposure lets the window system place the window, so frameGeometry includes the
    // frame it really got.
    QVERIFY(QTest::qWaitForWindowExposed(tonight));
    const QRect free = tonight->screen()->availableGeometry();
    const QRect frame = tonight->frameGeometry();
    QVERIFY2(free.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4 outside %5x%6")
                                                  .arg(frame.x())
                                                  .arg(frame.y())
                                                  .arg(frame.width())
                                                  .arg(frame.height())
                                                  .arg(free.width())
                                                  .arg(free.height())));
    // Fitting now is not enough: the minimum size hint must fit as well, or the layout could not
    // shrink onto a smaller screen.
    QVERIFY(tonight->minimumSizeHint().width() <= free.width());
    QVERIFY(tonight->minimumSizeHint().height() <= free.height());
    // The picture's rectangle in the window's coordinates must lie inside the window.
    const QRect picture(tonight->MoonView()->mapTo(tonight, QPoint(0, 0)),
                        tonight->MoonView()->size());
    QVERIFY(tonight->rect().contains(picture));
    // A visible region whose bounds equal the widget's size means no part of the picture is
    // covered or clipped.
    QCOMPARE(tonight->MoonView()->visibleRegion().boundingRect().size(),
             tonight->MoonView()->size());
  }

  void terminatorRunsByPtolemaeusNotCopernicus() {
    MapWindow window(*folder_);
    TonightWindow* tonight = Open(window);
    const QStringList sunrise = Names(tonight->SunriseList(), *tonight);
    // Copernicus must be absent from both the sunrise and the sunset list.
    const QStringList all = sunrise + Names(tonight->SunsetList(), *tonight);
    QVERIFY(sunrise.contains(QStringLiteral("Ptolemaeus")));
    QVERIFY(!all.contains(QStringLiteral("Copernicus")));
    // Nothing beyond the limb: the evening terminator is on the far side tonight.
    for (const TerminatorEntry& entry : tonight->Day().summary.terminator) {
      const NamedFeature& site = tonight->Sites()[entry.siteIndex];
      QVERIFY2(FacesTheEarth(site.latDeg, site.lonDeg, tonight->Day().summary.figures),
               site.name.c_str());
    }
  }

  // The 25 best per side; "Show all" adds the rest, the left-out ones last and saying why.
  void showAllAddsTheRest() {
    MapWindow window(*folder_);
    TonightWindow* tonight = Open(window);
    QListWidget* sunrise = tonight->SunriseList();
    // Without "Show all" the sunrise list holds exactly kRankedPerSide rows.
    QCOMPARE(sunrise->count(), int(kRankedPerSide));
    const QStringList best = Names(sunrise, *tonight);
    auto* showAll = tonight->findChild<QCheckBox*>(QStringLiteral("TonightShowAll"));
    QVERIFY(showAll && !showAll->isChecked());
    showAll->setChecked(true);
    QVERIFY(sunrise->count() > int(kRankedPerSide));
    // The added rows come after the best ones, which keep their order at the top.
    QCOMPARE(Names(sunrise, *tonight).mid(0, best.size()), best);
    // The last row is one of the left-out ones, and its text ends in the closing parenthesis of
    // its reason.
    QVERIFY(sunrise->item(sunrise->count() - 1)->text().endsWith(QLatin1Char(')')));
    showAll->setChecked(false);
    // Unchecking restores exactly the ranked rows.
    QCOMPARE(Names(sunrise, *tonight), best);
    const QString maria = Text(tonight, "TonightMaria");
    QVERIFY2(maria.startsWith(QStringLiteral("Maria and basins: ")) && maria.contains("sunrise"),
             qPrintable(maria));
    // Mare Vaporum is not among the best sunrise rows; the maria line checked above reports to
    // sunrise on its own.
    QVERIFY(!best.contains(QStringLiteral("Mare Vaporum")));
  }

  void fullMoonShowsBrightFeatures() {
    // This overrides init's pinned instant for this slot only, and must come before the MapWindow
    // so Tonight opens at this time.
    Clock::SetNowForTesting(QDateTime(QDate(2024, 3, 25), QTime(7, 0), Qt::UTC));
    MapWindow window(*folder_);
    TonightWindow* tonight = Open(window);
    // The lists stand on the window's second tab.
    tonight->findChild<QTabWidget*>(QStringLiteral("TonightTabs"))->setCurrentIndex(1);
    // The bright-feature list shows instead of the terminator lists: it is visible while the
    // sunrise list is hidden.
    auto* bright = tonight->findChild<QListWidget*>(QStringLiteral("TonightBright"));
    QVERIFY(bright && bright->isVisible());
    QVERIFY(!tonight->SunriseList()->isVisible());
    QVERIFY(tonight->findChild<QLabel*>(QStringLiteral("TonightFullMoon"))->isVisible());
    const QStringList names = Names(bright, *tonight);
    QVERIFY2(names.contains(QStringLiteral("Tycho")), qPrintable(names.join(", ")));
    // A row shows its feature as the terminator rows do.
    QListWidgetItem* tycho = bright->item(int(names.indexOf(QStringLiteral("Tycho"))));
    // A clicked row opens the feature's close-up, as a terminator row does.
    emit bright->itemClicked(tycho);
    QVERIFY(window.CloseUp());
    // A day and a half later the terminator is back.
    Controls(window).Instant().StepMinutes(36 * 60);
    // 36 hours on, the bright list is hidden again and the sunset list is visible.
    QVERIFY(!bright->isVisible());
    QVERIFY(tonight->SunsetList()->isVisible());
  }

  void clickingAFeatureShowsItOnTheMap() {
    MapWindow window(*folder_);
    TonightWindow* tonight = Open(window);
    QListWidget* list = tonight->SunriseList();
    QListWidgetItem* ptolemaeus = nullptr;
    // The trailing space in the prefix keeps rows whose names only begin with Ptolemaeus from
    // matching. If several match, the last one wins.
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->text().startsWith(QStringLiteral("Ptolemaeus ")))
        ptolemaeus = list->item(i);
    QVERIFY(ptolemaeus);
    // The row's UserRole value indexes Sites(). A feature with a table row can be matched against
    // the map panel's entry for that row.
    const NamedFeature& site = tonight->Sites()[ptolemaeus->data(Qt::UserRole).toULongLong()];
    QVERIFY(site.tableRow >= 0);
    const MapEntry& row = window.panel->Features()[static_cast<std::size_t>(site.tableRow)];
    emit list->itemClicked(ptolemaeus);
    // The information panel's second line and the selected picture path both come from the
    // matching map entry, the path being the fixture folder's path plus the entry's ImagePath.
    QCOMPARE(window.viewer->Information->Line(1), QString::fromStdString(row.TitleLine));
    QCOMPARE(GLOBAL.SelectedImagePath, folder_->Path() + row.ImagePath);
    QVERIFY(window.CloseUp());
    // As with the find box, the next choice replaces the last one.
    QListWidgetItem* other = list->item(list->row(ptolemaeus) == 0 ? 1 : 0);
    const NamedFeature& next = tonight->Sites()[other->data(Qt::UserRole).toULongLong()];
    emit list->itemClicked(other);
    // A table feature replaces the title line. A gazetteer-only feature clears the picture path
    // and leaves a marker on the canvas instead.
    if (next.tableRow >= 0) {
      const MapEntry& nextRow = window.panel->Features()[static_cast<std::size_t>(next.tableRow)];
      QCOMPARE(window.viewer->Information->Line(1), QString::fromStdString(nextRow.TitleLine));
    } else {
      QVERIFY(GLOBAL.SelectedImagePath.empty());
      QVERIFY(!window.Canvas().Marker().empty());
    }
  }

  void pictureNamesFeaturesUnderTheCursor_data() {
    QTest::addColumn<int>("orientation");
    // Each value is both the combo index chosen and the integer value of the DiscOrientation it
    // must select, as the comparison below requires.
    QTest::newRow("north up") << 0;
    QTest::newRow("south up") << 1;
    QTest::newRow("mirrored") << 2;
  }
  void pictureNamesFeaturesUnderTheCursor() {
    QFETCH(int, orientation);
    MapWindow window(*folder_);
    TonightWindow* tonight = Open(window);
    tonight->findChild<QComboBox*>(QStringLiteral("TonightOrientation"))
        ->setCurrentIndex(orientation);
    TonightMoonView* moon = tonight->MoonView();
    QCOMPARE(int(moon->View().orientation), orientation);
    // Screen position of latitude 9.62, longitude -20.08, truncated to whole pixels for NameAt.
    const DiscView::ScreenPoint copernicus = moon->View().ToScreen(9.62, -20.08);
    QCOMPARE(moon->NameAt(QPoint(int(copernicus.x), int(copernicus.y))), std::string("Copernicus"));
    // At first quarter and after, the sunlit half is on the Sun's side of the picture.
    const DiscView::ScreenPoint crisium = moon->View().ToScreen(17, 59);
    const QRgb lit = moon->Picture().pixel(int(crisium.x), int(crisium.y));
    const QRgb dark = moon->Picture().pixel(int(copernicus.x), int(copernicus.y));
    // The lit pixel must be more than three times as bright as the dark one, plus 20 levels. A
    // dark value of 10, for example, needs a lit value above 50.
    QVERIFY(qGray(lit) > 3 * qGray(dark) + 20);
  }

  void zoomPanAndDoubleClickMoveThePicture() {
    MapWindow window(*folder_);
    TonightMoonView* moon = Open(window)->MoonView();
    QCOMPARE(moon->Zoom(), 1.0);
    const auto copernicus = [moon] {
      const DiscView::ScreenPoint p = moon->View().ToScreen(9.62, -20.08);
      return QPointF(p.x, p.y);
    };
    // The zoom-1 picture is kept to compare against after zooming back out.
    const QImage whole = moon->Picture();
    // A wheel notch over Copernicus magnifies about it: it stays under the cursor.
    const QPointF at = copernicus();
    // An angle delta of (0, 120) is one upward notch of a standard wheel, and it zooms in by one
    // step.
    QWheelEvent wheel(at, moon->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(moon, &wheel);
    QCOMPARE(moon->Zoom(), TonightMoonView::kZoomStep);
    // The Manhattan length adds the x and y errors, which together must stay under a pixel.
    QVERIFY((copernicus() - at).manhattanLength() < 1.0);
    QVERIFY(moon->Picture() != whole);
    // Keys zoom about the centre, within 1 and the texture's limit.
    for (int i = 0; i < 20 && moon->Zoom() < moon->MaxZoom(); ++i)
      QTest::keyClick(moon, Qt::Key_Plus);
    QTest::keyClick(moon, Qt::Key_Plus);
    QCOMPARE(moon->Zoom(), moon->MaxZoom());
    QVERIFY(moon->MaxZoom() > 2.0);
    // A drag moves the ground with the cursor.
    const QPointF before = copernicus();
    // The drag runs from (180, 180) to (150, 200), so Copernicus must move by (-30, +20).
    const QPoint from(180, 180), to(150, 200);
    QTest::mousePress(moon, Qt::LeftButton, Qt::NoModifier, from);
    // A move with LeftButton held in the buttons argument is sent directly, so the view sees a
    // drag in progress.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), moon->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(moon, &move);
    QTest::mouseRelease(moon, Qt::LeftButton, Qt::NoModifier, to);
    QVERIFY((copernicus() - (before + QPointF(to - from))).manhattanLength() < 1.0);
    // A double-click brings the point to the centre.
    const QPoint point(200, 150);
    // The point under the centre of pixel (200, 150) is looked up before the double-click, which
    // must then bring that ground to the picture's centre.
    const std::optional<SurfacePoint> ground = moon->View().FromScreen(200.5, 150.5);
    QVERIFY(ground);
    QTest::mouseDClick(moon, Qt::LeftButton, Qt::NoModifier, point);
    const DiscView::ScreenPoint centred =
        moon->View().ToScreen(ground->latitudeDeg, ground->longitudeDeg);
    QVERIFY(std::fabs(centred.x - TonightMoonView::kSizePixels / 2.0) < 1.0);
    QVERIFY(std::fabs(centred.y - TonightMoonView::kSizePixels / 2.0) < 1.0);
    // Zoom back to 1. The extra Minus press checks that the zoom does not drop below 1.
    for (int i = 0; i < 20 && moon->Zoom() > 1.0; ++i) QTest::keyClick(moon, Qt::Key_Minus);
    QTest::keyClick(moon, Qt::Key_Minus);
    QCOMPARE(moon->Zoom(), 1.0);
    // The exact picture follows once the keys rest.
    QVERIFY(moon->Refining());
    QTRY_VERIFY(!moon->Refining());
    // Once refinement has finished, the picture equals the zoom-1 picture exactly.
    QCOMPARE(moon->Picture(), whole);
  }

  void aZoomStepShowsTheNewScaleAtOnceThenTheExactPicture_data() {
    // Each row gives the starting zoom, the wheel notches (positive in, negative out) and the
    // latitude and longitude of the feature under the cursor.
    QTest::addColumn<double>("fromZoom");
    QTest::addColumn<int>("notches");
    QTest::addColumn<double>("latDeg");
    QTest::addColumn<double>("lonDeg");
    QTest::newRow("in over Copernicus") << 1.0 << 1 << 9.62 << -20.08;
    QTest::newRow("in three notches over Plato") << 2.0 << 3 << 51.6 << -9.4;
    QTest::newRow("out over Tycho") << 3.0 << -1 << -43.3 << -11.2;
    QTest::newRow("out, beyond the last picture, over Ptolemaeus") << 1.5625 << -1 << -9.3 << -1.9;
    QTest::newRow("out two notches over Theophilus") << 4.0 << -2 << -11.4 << 26.4;
  }
  void aZoomStepShowsTheNewScaleAtOnceThenTheExactPicture() {
    QFETCH(double, fromZoom);
    QFETCH(int, notches);
    QFETCH(double, latDeg);
    QFETCH(double, lonDeg);
    // Waxing gibbous: every feature of the table in sunlight, with shadows to match on.
    const MoonFigures figures = ComputeMoonFigures(
        InstantFromQDateTime(QDateTime(QDate(2024, 3, 21), QTime(0, 0), Qt::UTC)), {50, 10});
    const QPointF centre(TonightMoonView::kSizePixels / 2.0, TonightMoonView::kSizePixels / 2.0);
    // A standalone view, outside any window, so the test alone drives its zoom and refinement.
    TonightMoonView moon;
    moon.Show(figures, DiscOrientation::NorthUp, 0);
    const DiscView::ScreenPoint at = moon.View().ToScreen(latDeg, lonDeg);
    QVERIFY(at.visible);
    const QPointF anchor(at.x, at.y);
    // Refine is called directly, without waiting, so the starting picture is already exact before
    // the wheel turns.
    moon.ZoomAt(fromZoom, anchor);
    moon.Refine();
    QVERIFY(!moon.Refining());
    // The same zoom and pan reached before anything is shown: prepared fresh, no preview.
    TonightMoonView fresh;
    fresh.ZoomAt(fromZoom, anchor);
    for (int i = 0; i < std::abs(notches); ++i) {
      QWheelEvent wheel(anchor, moon.mapToGlobal(anchor), QPoint(),
                        QPoint(0, notches > 0 ? 120 : -120), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
      QApplication::sendEvent(&moon, &wheel);
      // Each notch multiplies fresh's zoom by kZoomStep or divides by it, about the same anchor.
      // The equal zooms checked below show that a wheel notch on moon does the same.
      fresh.ZoomAt(fresh.Zoom() * std::pow(TonightMoonView::kZoomStep, notches > 0 ? 1 : -1),
                   anchor);
    }
    fresh.Show(figures, DiscOrientation::NorthUp, 0);
    // moon is still refining, so its current picture is the quick preview at the new scale.
    QVERIFY(moon.Refining());
    QCOMPARE(moon.Zoom(), fresh.Zoom());
    const QImage preview = moon.Picture();
    const DiscView view = moon.View();
    // Same centre and radius means the preview and the exact picture share one geometry.
    QCOMPARE(view.centreX, fresh.View().centreX);
    QCOMPARE(view.radiusPixels, fresh.View().radiusPixels);
    // The ground under the cursor stays there.
    const DiscView::ScreenPoint now = view.ToScreen(latDeg, lonDeg);
    QVERIFY(std::hypot(now.x - anchor.x(), now.y - anchor.y()) < kAnchorTolerancePixels);
    // The feature in the preview stands where the exact picture has it: the best match of the
    // patch about the anchor is at no offset, within a pixel.
    const QImage& exact = fresh.Picture();
    // A 41 x 41 patch about the anchor, clipped to the picture inset by 4 pixels, so reads shifted
    // by up to 4 in any direction stay inside the image.
    const QRect patch = QRect(anchor.toPoint() - QPoint(kPatchRadius, kPatchRadius),
                              QSize(2 * kPatchRadius + 1, 2 * kPatchRadius + 1))
                            .intersected(preview.rect().adjusted(kSearchPixels, kSearchPixels,
                                                                 -kSearchPixels, -kSearchPixels));
    // After clipping, the patch must still be more than 20 pixels wide and high.
    QVERIFY(patch.width() > kPatchRadius && patch.height() > kPatchRadius);
    int darkest = 255, brightest = 0;
    for (int y = patch.top(); y <= patch.bottom(); ++y)
      for (int x = patch.left(); x <= patch.right(); ++x) {
        darkest = std::min(darkest, qGray(exact.pixel(x, y)));
        brightest = std::max(brightest, qGray(exact.pixel(x, y)));
      }
    // A patch of nearly flat grey would match at every offset, so the exact picture must show a
    // grey spread above 40 levels there.
    QVERIFY2(brightest - darkest > kLeastContrast, "the patch shows no feature to match");
    QPoint best;
    double bestDifference = -1;
    // Tries all 9 x 9 offsets from -4 to +4, summing absolute grey differences over the patch. The
    // first smallest sum wins.
    for (int dy = -kSearchPixels; dy <= kSearchPixels; ++dy)
      for (int dx = -kSearchPixels; dx <= kSearchPixels; ++dx) {
        double difference = 0;
        for (int y = patch.top(); y <= patch.bottom(); ++y)
          for (int x = patch.left(); x <= patch.right(); ++x)
            difference += std::abs(qGray(preview.pixel(x + dx, y + dy)) - qGray(exact.pixel(x, y)));
        if (bestDifference < 0 || difference < bestDifference) {
          bestDifference = difference;
          best = QPoint(dx, dy);
        }
      }
    // The sum divided by the patch's pixel count gives the mean difference per pixel.
    qInfo("best match at (%d, %d), mean difference %.1f grey levels", best.x(), best.y(),
          bestDifference / (patch.width() * patch.height()));
    QVERIFY(std::abs(best.x()) <= 1 && std::abs(best.y()) <= 1);
    // Elsewhere too the preview looks like the exact picture, where the last picture did not
    // reach as well.
    double sum = 0;
    int count = 0;
    // Compares every pixel of the preview with the exact picture, the parts away from the anchor
    // included.
    for (int y = 0; y < preview.height(); ++y)
      for (int x = 0; x < preview.width(); ++x) {
        sum += std::abs(qGray(preview.pixel(x, y)) - qGray(exact.pixel(x, y)));
        ++count;
      }
    qInfo("mean difference over the picture %.1f grey levels", sum / count);
    QVERIFY(sum / count < kPreviewMeanDifferenceLevels);
    // Off the disc the preview is sky.
    for (int y = 0; y < preview.height(); ++y)
      for (int x = 0; x < preview.width(); ++x)
        if (std::hypot(x + 0.5 - view.centreX, y + 0.5 - view.centreY) > view.radiusPixels + 1)
          QCOMPARE(qGray(preview.pixel(x, y)), 0);
    // Once the wheel rests, the picture is the exact one.
    QTRY_VERIFY(!moon.Refining());
    // After refining, moon's picture equals the exact one fresh rendered, pixel for pixel.
    QCOMPARE(moon.Picture(), exact);
  }

  void aClickOnThePictureSelectsAsTheListDoes() {
    MapWindow window(*folder_);
    TonightWindow* tonight = Open(window);
    TonightMoonView* moon = tonight->MoonView();
    // Latitude -43.3, longitude -11.2, truncated to the pixel that is clicked.
    const DiscView::ScreenPoint p = moon->View().ToScreen(-43.3, -11.2);  // Tycho
    const QPoint tycho(int(p.x), int(p.y));
    QCOMPARE(moon->NameAt(tycho), std::string("Tycho"));
    QTest::mouseClick(moon, Qt::LeftButton, Qt::NoModifier, tycho);
    // The click selects the feature as a list row does, filling the information line with its kind
    // and name.
    QCOMPARE(window.viewer->Information->Line(1), QStringLiteral("Crater  Tycho"));
  }

  void shadowsAreOnAndTheShownPictureCanBeSaved() {
    MapWindow window(*folder_);
    TonightWindow* tonight = Open(window);
    auto* shadows = tonight->findChild<QCheckBox*>(QStringLiteral("TonightShadows"));
    QVERIFY(shadows);
    QCOMPARE(shadows->text(), QStringLiteral("Shadows"));
    QVERIFY(shadows->isChecked());
    auto* save = tonight->findChild<QPushButton*>(QStringLiteral("TonightSavePicture"));
    QVERIFY(save);
    QCOMPARE(save->text(), QStringLiteral("Save picture..."));
    const QImage withShadows = tonight->MoonView()->Picture();
    // Turning shadows off changes the picture; turning them back on restores it exactly.
    shadows->click();
    QVERIFY(tonight->MoonView()->Picture() != withShadows);
    shadows->click();
    QCOMPARE(tonight->MoonView()->Picture(), withShadows);

    // The temporary folder and its files are removed when it goes out of scope.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("moon.png"));
    QString problem;
    QVERIFY2(tonight->SaveMoonPicture(path, &problem), qPrintable(problem));
    const QImage saved(path);
    // The saved file is kSavedPicturePixels square whatever the on-screen size.
    QCOMPARE(saved.size(),
             QSize(TonightWindow::kSavedPicturePixels, TonightWindow::kSavedPicturePixels));
    // The subfolder does not exist, so the save must fail and the problem text must name the path
    // in native separators.
    const QString nowhere = folder.filePath(QStringLiteral("missing/moon.png"));
    QVERIFY(!tonight->SaveMoonPicture(nowhere, &problem));
    QVERIFY2(problem.contains(QDir::toNativeSeparators(nowhere)), qPrintable(problem));
    // The failed save left no file behind: only the first picture is in the folder.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"moon.png"});
  }

  void nightVisionTurnsEverythingRed() {
    MapWindow window(*folder_);
    window.viewer->show();
    // Red maps white to the brightest red allowed with no green or blue, and the next line shows
    // green dropped from cyan.
    QVERIFY(RedNightEffect::Red(qRgb(255, 255, 255)) == qRgb(RedNightEffect::kBrightestRed, 0, 0));
    QCOMPARE(qGreen(RedNightEffect::Red(qRgb(0, 255, 255))), 0);
    // Turning night vision on gives the already visible viewer a RedNightEffect.
    NightVision::Instance().SetOn(true);
    QVERIFY(qobject_cast<RedNightEffect*>(window.viewer->graphicsEffect()));
    TonightWindow* tonight = Open(window);  // opened later: gets it as it shows
    QVERIFY(qobject_cast<RedNightEffect*>(tonight->graphicsEffect()));
    // The options window shows night vision on, and its check box turns it off for the viewer and
    // Tonight alike.
    OptionsWindow options(*window.viewer);
    QVERIFY(options.NightVisionCheck->isChecked());
    options.NightVisionCheck->click();
    QVERIFY(!NightVision::Instance().On());
    QVERIFY(!window.viewer->graphicsEffect());
    QVERIFY(!tonight->graphicsEffect());
  }

  void ctrlTAndNightVisionOnTheScreen() {
    MapWindow window(*folder_);
    window.viewer->show();
    window.viewer->activateWindow();
    // A real key press reaches only an active window, so the slot is skipped when the window
    // system gives no focus.
    if (!QTest::qWaitForWindowActive(window.viewer.get()))
      QSKIP("the window system gives the window no focus");
    QTest::keyClick(window.viewer.get(), Qt::Key_T, Qt::ControlModifier);
    TonightWindow* tonight = Controls(window).Window();
    QVERIFY(tonight && tonight->isVisible());
    NightVision::Instance().SetOn(true);
    QVERIFY(QTest::qWaitForWindowExposed(window.viewer.get()));
    // The repaint and event processing let the effect draw before the screen is read back.
    window.viewer->repaint();
    QCoreApplication::processEvents();
    // Grabs what the window system shows for the viewer and converts it to RGB32 so each pixel
    // reads as red, green and blue.
    const QImage shown = window.viewer->screen()
                             ->grabWindow(window.viewer->winId())
                             .toImage()
                             .convertToFormat(QImage::Format_RGB32);
    // Night vision is turned off before any check, since a failing QVERIFY returns early and would
    // leave it on for later slots.
    NightVision::Instance().SetOn(false);
    if (shown.isNull()) QSKIP("the window system cannot read the screen back");
    // Reds only, and the map is still there to see.
    int lit = 0;
    for (int y = 0; y < shown.height(); ++y) {
      for (int x = 0; x < shown.width(); ++x) {
        const QRgb pixel = shown.pixel(x, y);
        QVERIFY2(qGreen(pixel) == 0 && qBlue(pixel) == 0,
                 qPrintable(QStringLiteral("%1, %2: #%3").arg(x).arg(y).arg(pixel, 0, 16)));
        // Counts the pixels with red above 40 grey levels.
        lit += qRed(pixel) > 40;
      }
    }
    // More than a tenth of the pixels must be lit, so the map still shows through the red.
    QVERIFY(lit > shown.width() * shown.height() / 10);
  }

 private:
  // True when nothing has been written to the main window's messages.
  static bool messagesAreEmpty(const MapWindow& window) { return window.messages.isEmpty(); }
};

// Creates the application object and runs every private slot above.
QTEST_MAIN(TonightWindowTest)
#include "test_tonight_window.moc"
