/*
 * Drives the location dialog through its widgets and through PickEntry and Confirm, then checks
 * what it writes to the shared GLOBAL location fields, the main window's information panel and the
 * message list. For each user-locale row from initTestCase_data, init starts a fresh program dated
 * 2005-09-13 with messages collected in messages_, builds a new MainWindow and points the program
 * folder at the fixture list; cleanup releases both. A test that needs another list sets the
 * folder again before building its dialog. Tests that check what a refusal or cancel keeps first
 * seed GLOBAL with values of their own, so an unchanged value is a real proof.
 */
#include <sys/stat.h>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "app/main_window.h"
#include "location/location_dialog.h"
#include "state/global.h"
#include "tests/support/fresh_program.h"
#include "tests/support/hang_guard.h"
#include "tests/support/user_locales.h"
#include "widgets/clock.h"
#include "widgets/information_panel.h"
#include "widgets/messages.h"
#include "widgets/program_folder.h"
#include "widgets/twips.h"

namespace {

// The four panel lines expected after a cancel; the cancel test fills the panel with other text
// first, so a match shows the dialog rewrote them.
const QStringList kMoonFacts = {"Object    The Moon", "Diam      3476 kms", "Perigee 356400 kms",
                                "Apogee 406700 kms"};
// The message for any refused entry; a decimal comma gets kDecimalPointExpected appended as a
// second line.
const QString kIncorrectEntry = QStringLiteral("  Incorrect Entry");
const QString kDecimalPointExpected = QStringLiteral("\nA decimal point is expected, as in 51.5.");
// Fixture folders sit under the source tree; each holds its own data/latlong.dat, or none for the
// missing-list case.
const std::string kFixtures = SELENARA_SOURCE_DIR "/tests/data/location";
// init makes this the program folder, so every dialog lists kEntries unless a test points
// elsewhere.
const std::string kListFolder = kFixtures + "/list";

// The entries of the fixture list, in file order.
const QStringList kEntries = {"Australia - Sydney",
                              "Korea, South - Seoul",
                              "United Kingdom - London",
                              "United States - New York",
                              "Australia - Darwin",
                              "Australia - Sydney",
                              QString::fromLatin1("Norway - Troms\xf8"),
                              QString::fromLatin1("Cura\xe7\x61o - Willemstad")};

// Every panel line in order, for comparing the whole panel in one step.
QStringList PanelLines(const MainWindow& viewer) {
  return viewer.Information->Lines();
}

// The options as "NS EW" letters, "-" for a pair with none chosen.
QString OptionsWindow(const LocationDialog& dialog) {
  // "-" means neither button of the pair is checked, as in a fresh dialog or after a pick whose
  // record leaves that pair alone.
  const QString ns = dialog.northOption->isChecked()   ? "N"
                     : dialog.southOption->isChecked() ? "S"
                                                       : "-";
  const QString ew = dialog.eastOption->isChecked()   ? "E"
                     : dialog.westOption->isChecked() ? "W"
                                                      : "-";
  return ns + ew;
}

// Clears first so the box ends up holding exactly text, then types it key by key so the dialog
// reacts as it would to a user typing, not to a programmatic setText.
void Type(QLineEdit* box, const QString& text) {
  box->clear();
  QTest::keyClicks(box, text);
}

// A snapshot of every GLOBAL field the dialog may write, compared whole so that a refused entry is
// shown to change none of them.
struct StoredLocation {
  std::string latitude, longitude, zone, saved, name;
  int cancelled;
  bool operator==(const StoredLocation& o) const {
    return latitude == o.latitude && longitude == o.longitude && zone == o.zone &&
           saved == o.saved && name == o.name && cancelled == o.cancelled;
  }
};

// Copies the current GLOBAL values; call before and after the dialog and compare the two.
StoredLocation Stored() {
  return {GLOBAL.ObsLatitude,       GLOBAL.ObsLongitude, GLOBAL.ObsTimeZone,
          GLOBAL.ObsLongitudeSaved, GLOBAL.LocationName, GLOBAL.LocateCancelled};
}

}  // namespace

// viewer_ is rebuilt by init for each test and data row, and messages_ collects every message
// shown in that run.
class TestLocate : public QObject {
  Q_OBJECT

 private slots:
  // "51.5" is a number in every language; "51,5" in none.
  void initTestCase_data() { AddUserLocaleRows(); }
  // Leaves the locale that init entered, once all the tests have run.
  void cleanupTestCase() { LeaveUserLocale(); }
  // The folder is set last, after the fresh start, so that the fixture list is the one in force
  // when a test builds its dialog.
  void init() {
    ENTER_USER_LOCALE();
    StartFreshProgram(SELENARA_SOURCE_DIR, QDate(2005, 9, 13), &messages_);
    viewer_ = std::make_unique<MainWindow>();
    ProgramFolder::Set(kListFolder);
  }

  // The window goes first while the sink still feeds messages_; the empty sink then detaches
  // messages_ until the next init.
  void cleanup() {
    viewer_.reset();
    Messages::SetSinkForTesting({});
  }

  // A new dialog has nothing picked, empty boxes, no option chosen, OK disabled and no list
  // problem shown.
  void opensEmptyWithTheListInFileOrder() {
    LocationDialog dialog(*viewer_->Information);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Location"));
    QStringList entries;
    for (int i = 0; i < dialog.placeList->count(); ++i) entries << dialog.placeList->itemText(i);
    QCOMPARE(entries, kEntries);
    QVERIFY(dialog.placeList->currentText().isEmpty());
    QVERIFY(!dialog.okButton->isEnabled());
    QVERIFY(dialog.latitudeBox->text().isEmpty() && dialog.longitudeBox->text().isEmpty() &&
            dialog.timeZoneBox->text().isEmpty());
    QCOMPARE(OptionsWindow(dialog), QStringLiteral("--"));
    QVERIFY(!dialog.daylightSavingCheck->isChecked());
    QVERIFY(dialog.ListProblem->isHidden());
    // Placement is checked in twips through Twips::Rect, so any change to the layout shows up
    // here.
    QCOMPARE(dialog.placeList->geometry(), Twips::Rect(360, 2280, 4095, 315));
    QCOMPARE(dialog.okButton->geometry(), Twips::Rect(3000, 120, 1455, 375));
    QVERIFY(messages_.isEmpty());
  }

  // Each row names an entry by its list index and the box texts and option letters that picking it
  // must produce.
  void pickFillsBoxesAndOptions_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<QString>("options");
    struct Row {
      const char* name;
      int index;
      QString latitude;
      QString longitude;
      QString zone;
      QString options;
    };
    // Coordinates appear without a sign; the hemisphere shows only in the options, for example
    // Sydney as 34.00 with S and E giving "SE".
    const Row rows[] = {
        // Both "Australia - Sydney" entries show the later record.
        {"first Sydney entry", 0, "34.00", "151.00", "10", "SE"},
        {"second Sydney entry", 5, "34.00", "151.00", "10", "SE"},
        {"quoted prefix", 1, "37.55", "126.97", "9", "NE"},
        {"west of Greenwich", 2, "51.50", "0.12", "0", "NW"},
        {"record over four lines", 3, "40.72", "74.00", "-5", "NW"},
        {"half-hour zone", 4, "12.47", "130.83", "9.5", "SE"},
        {"lower-case n leaves N/S", 6, "69.65", "18.95", "1", "-E"},
        {"Latin-1 prefix", 7, "12.10", "68.93", "-4", "NW"},
    };
    for (const Row& row : rows) {
      QTest::newRow(row.name) << row.index << row.latitude << row.longitude << row.zone
                              << row.options;
    }
  }

  void pickFillsBoxesAndOptions() {
    QFETCH(int, index);
    QFETCH(QString, latitude);
    QFETCH(QString, longitude);
    QFETCH(QString, zone);
    QFETCH(QString, options);
    LocationDialog dialog(*viewer_->Information);
    dialog.show();
    dialog.placeList->setFocus();
    // One step down the list with the keyboard picks the entry (setting the index does not).
    dialog.placeList->setCurrentIndex(index - 1);
    // Setting the index alone must leave the boxes empty, so the values checked below can only
    // come from the key press.
    QVERIFY(dialog.latitudeBox->text().isEmpty());
    // Down from index-1 lands on index; for the first entry the list starts at -1, with nothing
    // current, and Down selects entry 0.
    QTest::keyClick(dialog.placeList, Qt::Key_Down);
    QCOMPARE(dialog.placeList->currentIndex(), index);
    QCOMPARE(dialog.latitudeBox->text(), latitude);
    QCOMPARE(dialog.longitudeBox->text(), longitude);
    QCOMPARE(dialog.timeZoneBox->text(), zone);
    QCOMPARE(OptionsWindow(dialog), options);
    QCOMPARE(dialog.pickedEntryLabel->text(), kEntries[index]);
    QVERIFY2(dialog.okButton->isEnabled(), "a complete pick enables OK");
    // A pick fills the form only; the name reaches GLOBAL only on confirmation.
    QVERIFY(GLOBAL.LocationName.empty());
  }

  // Sydney's record sets S; Tromso's lower-case "n" does not touch the pair, so S stays and
  // Confirm stores the latitude as -69.65.
  void lowerCaseLetterKeepsEarlierChoice() {
    LocationDialog dialog(*viewer_->Information);
    dialog.PickEntry(0);  // Sydney: S
    dialog.PickEntry(6);  // Tromso, "n": S stays
    QCOMPARE(OptionsWindow(dialog), QStringLiteral("SE"));
    dialog.Confirm();
    QCOMPARE(GLOBAL.ObsLatitude, std::string("-69.65"));
    QCOMPARE(GLOBAL.LocationName, std::string("Troms\xf8"));
  }

  // OK waits for all three boxes; latitude and zone alone leave it disabled.
  void okEnabledOnceAllThreeBoxesHoldText() {
    LocationDialog dialog(*viewer_->Information);
    dialog.show();
    Type(dialog.latitudeBox, "51.5");
    Type(dialog.timeZoneBox, "0");
    QVERIFY(!dialog.okButton->isEnabled());
    Type(dialog.longitudeBox, "0.1");
    QVERIFY(dialog.okButton->isEnabled());
    // Once enabled, OK stays enabled after a box is cleared, so the empty latitude is caught on
    // confirmation instead, with one message and the dialog left open.
    dialog.latitudeBox->clear();
    QVERIFY2(dialog.okButton->isEnabled(), "clearing a box leaves OK enabled");
    QTest::mouseClick(dialog.okButton, Qt::LeftButton);
    QCOMPARE(messages_, QStringList{kIncorrectEntry});
    QVERIFY(dialog.isVisible());
  }

  void okStoresTheLocation_data() {
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<bool>("north");
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<bool>("east");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<bool>("daylightSaving");
    QTest::addColumn<QString>("obsLatitude");
    QTest::addColumn<QString>("obsLongitude");
    QTest::addColumn<QString>("obsTimeZone");
    QTest::addColumn<QString>("panelLine");
    struct Row {
      const char* name;
      QString latitude;
      bool north;
      QString longitude;
      bool east;
      QString zone;
      bool daylightSaving;
      QString obsLatitude;
      QString obsLongitude;
      QString obsTimeZone;
      QString panelLine;
    };
    // Stored latitude and longitude take + for N or E and - for S or W. The stored zone is the
    // typed zone negated, one hour added first under daylight saving: 10 gives -10, 0 with
    // daylight saving gives -1, and -5 with it gives 4.
    const Row rows[] = {
        {"south east", "33.52", false, "151.12", true, "10", false, "-33.52", "+151.12", "-10",
         "-33.52  151.12"},
        {"daylight saving", "51.5", true, "0.12", false, "0", true, "+51.5", "-0.12", "-1",
         " 51.5 -.12"},
        {"signed zone", "40.7", true, "74", false, "-5", true, "+40.7", "-74", "4", " 40.7 -74"},
    };
    for (const Row& row : rows) {
      QTest::newRow(row.name) << row.latitude << row.north << row.longitude << row.east << row.zone
                              << row.daylightSaving << row.obsLatitude << row.obsLongitude
                              << row.obsTimeZone << row.panelLine;
    }
  }

  void okStoresTheLocation() {
    QFETCH(QString, latitude);
    QFETCH(bool, north);
    QFETCH(QString, longitude);
    QFETCH(bool, east);
    QFETCH(QString, zone);
    QFETCH(bool, daylightSaving);
    QFETCH(QString, obsLatitude);
    QFETCH(QString, obsLongitude);
    QFETCH(QString, obsTimeZone);
    QFETCH(QString, panelLine);
    // Seeded so the test shows that OK clears the cancel flag and drops a name left by an earlier
    // pick.
    GLOBAL.LocateCancelled = 1;
    GLOBAL.LocationName = "Earlier place";
    LocationDialog dialog(*viewer_->Information);
    dialog.show();
    Type(dialog.latitudeBox, latitude);
    Type(dialog.longitudeBox, longitude);
    Type(dialog.timeZoneBox, zone);
    QTest::mouseClick(north ? dialog.northOption : dialog.southOption, Qt::LeftButton);
    QTest::mouseClick(east ? dialog.eastOption : dialog.westOption, Qt::LeftButton);
    dialog.daylightSavingCheck->setChecked(daylightSaving);
    QTest::mouseClick(dialog.okButton, Qt::LeftButton);

    QVERIFY(messages_.isEmpty());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(QString::fromStdString(GLOBAL.ObsLatitude), obsLatitude);
    QCOMPARE(QString::fromStdString(GLOBAL.ObsLongitude), obsLongitude);
    QCOMPARE(QString::fromStdString(GLOBAL.ObsTimeZone), obsTimeZone);
    // OK also stores the longitude into ObsLongitudeSaved.
    QCOMPARE(GLOBAL.ObsLongitudeSaved, GLOBAL.ObsLongitude);
    QCOMPARE(GLOBAL.LocateCancelled, 0);
    QVERIFY2(GLOBAL.LocationName.empty(), "a typed location has no name");
    QCOMPARE(viewer_->Information->Line(2), panelLine);
  }

  // Each row makes one change after picking Seoul and gives the name expected after OK; an empty
  // name means the place no longer counts as picked.
  void pickedNameBelongsToThePickedPlace_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("name");
    struct Row {
      const char* label;
      QString change;  // made after the pick
      QString name;    // LocationName after OK
    };
    const Row rows[] = {
        {"as picked", "", "Seoul"},
        {"daylight saving ticked", "dst", "Seoul"},  // not part of the place
        {"latitude edited", "latitude", ""},
        {"zone edited", "zone", ""},
        {"option changed", "option", ""},
        {"edited back to the pick", "back", "Seoul"},
    };
    for (const Row& row : rows) {
      QTest::newRow(row.label) << row.change << row.name;
    }
  }

  void pickedNameBelongsToThePickedPlace() {
    QFETCH(QString, change);
    QFETCH(QString, name);
    LocationDialog dialog(*viewer_->Information);
    dialog.show();
    dialog.PickEntry(1);
    // Daylight saving is not part of the place, so ticking it keeps the name.
    if (change == "dst") dialog.daylightSavingCheck->setChecked(true);
    if (change == "latitude") Type(dialog.latitudeBox, "37.5");
    if (change == "zone") Type(dialog.timeZoneBox, "8");
    if (change == "option") QTest::mouseClick(dialog.southOption, Qt::LeftButton);
    // Editing away from the picked latitude and back to it keeps the name, so what counts is the
    // final text, not whether the box was touched.
    if (change == "back") {
      Type(dialog.latitudeBox, "37.5");
      Type(dialog.latitudeBox, "37.55");
    }
    dialog.Confirm();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(QString::fromStdString(GLOBAL.LocationName), name);
  }

  // Each row is an entry the dialog must refuse, with the full message expected.
  void refusedEntryKeepsDialogAndStoresNothing_data() {
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<bool>("south");
    QTest::addColumn<QString>("message");
    struct Row {
      const char* name;
      QString latitude;
      QString longitude;
      QString zone;
      bool south;
      QString message;
    };
    // "1O" holds a letter O, not a zero. A minus sign together with the S option is refused, and
    // so is a sign with no digits.
    const Row rows[] = {
        {"zone not a number", "10", "20", "ten", false, kIncorrectEntry},
        {"zone out of range", "10", "20", "15", false, kIncorrectEntry},
        {"latitude not a number", "1O", "20", "1", false, kIncorrectEntry},
        {"latitude past the pole", "91", "20", "1", false, kIncorrectEntry},
        {"longitude past 180", "10", "180.5", "1", false, kIncorrectEntry},
        {"sign typed and S chosen", "-33.5", "20", "1", true, kIncorrectEntry},
        {"sign alone", "-", "20", "1", false, kIncorrectEntry},
        {"decimal comma", "33,5", "20", "1", false, kIncorrectEntry + kDecimalPointExpected},
        {"decimal comma in the zone", "10", "20", "5,5", false,
         kIncorrectEntry + kDecimalPointExpected},
    };
    for (const Row& row : rows) {
      QTest::newRow(row.name) << row.latitude << row.longitude << row.zone << row.south
                              << row.message;
    }
  }

  void refusedEntryKeepsDialogAndStoresNothing() {
    QFETCH(QString, latitude);
    QFETCH(QString, longitude);
    QFETCH(QString, zone);
    QFETCH(bool, south);
    // Distinct values in every stored field, so Stored() can show that none of them was
    // overwritten.
    GLOBAL.ObsLatitude = "+1";
    GLOBAL.ObsLongitude = "0.1";
    GLOBAL.ObsTimeZone = "-2";
    GLOBAL.ObsLongitudeSaved = "+36";
    GLOBAL.LocationName = "Kept";
    GLOBAL.LocateCancelled = 1;
    const StoredLocation before = Stored();
    viewer_->Information->SetLine(PanelWriter::Location, 2, QStringLiteral("line 2"));

    LocationDialog dialog(*viewer_->Information);
    dialog.show();
    // London is picked first so both options are already chosen and only the typed text decides
    // the outcome; the south row then clicks S over the picked N.
    dialog.PickEntry(2);
    Type(dialog.latitudeBox, latitude);
    Type(dialog.longitudeBox, longitude);
    Type(dialog.timeZoneBox, zone);
    if (south) QTest::mouseClick(dialog.southOption, Qt::LeftButton);
    QTest::mouseClick(dialog.okButton, Qt::LeftButton);

    QFETCH(QString, message);
    QCOMPARE(messages_, QStringList{message});
    QVERIFY(dialog.isVisible());
    // Zero means neither accepted nor rejected: the dialog is still open, waiting for a
    // correction.
    QCOMPARE(dialog.result(), 0);
    QVERIFY(Stored() == before);
    QCOMPARE(viewer_->Information->Line(2), QStringLiteral("line 2"));
    QCOMPARE(dialog.latitudeBox->text(), latitude);
    QCOMPARE(dialog.longitudeBox->text(), longitude);
    QCOMPARE(dialog.timeZoneBox->text(), zone);

    // Put right, the same dialog confirms.
    Type(dialog.latitudeBox, "10");
    Type(dialog.longitudeBox, "20");
    Type(dialog.timeZoneBox, "1");
    QTest::mouseClick(dialog.okButton, Qt::LeftButton);
    QCOMPARE(messages_.size(), 1);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(GLOBAL.LocateCancelled, 0);
  }

  // Each row is one way to reject the dialog, and all must behave alike.
  void cancelRestoresFixedTextsAndKeepsLocation_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Cancel button") << "cancel";
    QTest::newRow("close box") << "close";
    QTest::newRow("Escape") << "escape";
  }

  void cancelRestoresFixedTextsAndKeepsLocation() {
    QFETCH(QString, how);
    GLOBAL.ObsLatitude = "+1";
    GLOBAL.ObsLongitude = "+2";
    GLOBAL.ObsTimeZone = "-3";
    GLOBAL.ObsLongitudeSaved = "+2";
    GLOBAL.LocationName = "Kept";
    const QString other = QStringLiteral("other");
    // Other text on the panel first, so the kMoonFacts check below proves the cancel wrote the
    // panel lines.
    viewer_->Information->ShowLines(PanelWriter::RiseSet, other, other, other, other);
    LocationDialog dialog(*viewer_->Information);
    dialog.show();
    // The window must be exposed before the close request and the Escape key reach it.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Darwin is picked so the form holds a full place that cancelling must not store.
    dialog.PickEntry(4);
    if (how == "cancel") QTest::mouseClick(dialog.cancelButton, Qt::LeftButton);
    if (how == "close") QVERIFY(dialog.close());
    if (how == "escape") QTest::keyClick(&dialog, Qt::Key_Escape);

    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(GLOBAL.LocateCancelled, 1);
    QCOMPARE(PanelLines(*viewer_), kMoonFacts);
    QCOMPARE(GLOBAL.ObsLatitude, std::string("+1"));
    QCOMPARE(GLOBAL.ObsTimeZone, std::string("-3"));
    QCOMPARE(GLOBAL.LocationName, std::string("Kept"));
  }

  void missingListSaysWhichFileAndTypingStillWorks() {
    // This folder has no list, so its expected list path cannot exist.
    const std::string folder = kFixtures + "/no-list-here";
    ProgramFolder::Set(folder);
    LocationDialog dialog(*viewer_->Information);
    dialog.show();
    QCOMPARE(dialog.placeList->count(), 0);
    QVERIFY(!dialog.ListProblem->isHidden());
    // The problem text names the full path the dialog looked for.
    QVERIFY2(
        dialog.ListProblem->text().contains(QString::fromStdString(folder + "/data/latlong.dat")),
        qPrintable(dialog.ListProblem->text()));
    // The dialog grows tall enough to show the problem label.
    QVERIFY(dialog.height() >= dialog.ListProblem->geometry().bottom());
    QVERIFY2(messages_.isEmpty(), "the dialog itself says it");

    Type(dialog.latitudeBox, "48.2");
    Type(dialog.longitudeBox, "16.37");
    Type(dialog.timeZoneBox, "1");
    QTest::mouseClick(dialog.okButton, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // With no N or S chosen, the latitude is stored as typed, without the + that a north choice
    // adds.
    QCOMPARE(GLOBAL.ObsLatitude, std::string("48.2"));
  }

  // A pipe in place of the list is refused at once, and the message shows the folder's own
  // letters, not their UTF-8 bytes read as Latin-1.
  void listProblemIsDecodedAndAPipeIsRefused() {
    // The temporary folder and the pipe in it are removed when root goes out of scope.
    QTemporaryDir root;
    // Non-ASCII letters in the folder name test that the path in the message is decoded correctly.
    const QString folder = root.filePath(QStringLiteral("Mond \u00e4\u00f6\u00fc"));
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/data")));
    const QString list = folder + QStringLiteral("/data/latlong.dat");
    // mkfifo from sys/stat.h puts a named pipe where the list file belongs; 0 means it was
    // created.
    QCOMPARE(mkfifo(QFile::encodeName(list).constData(), 0600), 0);
    ProgramFolder::Set(folder.toStdString());
    // Opening a named pipe for reading blocks until a writer opens it, so the dialog's
    // construction below runs under a 60-second limit.
    const HangGuard guard("a pipe as the location list", std::chrono::seconds(60));
    LocationDialog dialog(*viewer_->Information);
    QCOMPARE(dialog.placeList->count(), 0);
    // An exact match, so that letters shown as misread bytes in the path would fail the test.
    QCOMPARE(dialog.ListProblem->text(),
             QStringLiteral("Cannot read %1: not a regular file. The location can still be typed.")
                 .arg(list));
  }

  // An empty list file is not an error: the list is empty and no problem is shown.
  void emptyListFileGivesEmptyList() {
    ProgramFolder::Set(kFixtures + "/empty");
    LocationDialog dialog(*viewer_->Information);
    QCOMPARE(dialog.placeList->count(), 0);
    QVERIFY(dialog.ListProblem->isHidden());
  }

  void pickReadsTheFileAgain() {
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("data")));
    const QString list = folder.path() + QStringLiteral("/data/latlong.dat");
    // Truncates, so each call replaces the whole file; a QVERIFY failure in here leaves only the
    // lambda, yet it is still recorded.
    const auto write = [&](const QByteArray& bytes) {
      QFile file(list);
      QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(bytes);
    };
    // The third field is the zone; the rewrite below changes it from 1 to 2, so the zone box shows
    // which copy a pick read.
    write("Austria,Vienna,1,48,12,0,N,16,22,0,E\r\n");
    ProgramFolder::Set(folder.path().toStdString());
    LocationDialog dialog(*viewer_->Information);
    dialog.show();

    write("Austria,Vienna,2,48,12,0,N,16,22,0,E\r\n");
    // The pick reads the rewritten file, not the one read when the dialog opened, so the box shows
    // 2.
    dialog.PickEntry(0);
    QCOMPARE(dialog.timeZoneBox->text(), QStringLiteral("2"));

    QVERIFY(QFile::remove(list));
    // With the file gone the pick reports the problem and leaves the boxes as the last good pick
    // filled them.
    dialog.PickEntry(0);
    QVERIFY(!dialog.ListProblem->isHidden());
    QVERIFY(dialog.ListProblem->text().contains(list));
    QCOMPARE(dialog.timeZoneBox->text(), QStringLiteral("2"));
  }

  void okKeepsTheChosenPhaseFolder() {
    // The north-up set chosen in Options must survive a southern location.
    GLOBAL.PhaseFolder = kListFolder + "\\phase\\north";
    LocationDialog dialog(*viewer_->Information);
    // Darwin is southern, so Confirm takes the southern path.
    dialog.PickEntry(4);
    dialog.Confirm();
    // The minus sign shows the southern latitude was stored, so the check below ran after a real
    // southern confirmation.
    QCOMPARE(GLOBAL.ObsLatitude.substr(0, 1), std::string("-"));
    QCOMPARE(GLOBAL.PhaseFolder, kListFolder + "\\phase\\north");
  }

 private:
  // Built anew for each test in init and freed in cleanup; every dialog is given its information
  // panel.
  std::unique_ptr<MainWindow> viewer_;
  // Filled through the message sink set up in init, in the order messages are shown; a test
  // expecting silence checks that it is empty.
  QStringList messages_;
};

QTEST_MAIN(TestLocate)
#include "test_locate.moc"
