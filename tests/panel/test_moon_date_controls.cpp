/*
 * Drives MainWindow's date buttons and "Current" button by real mouse clicks and checks what the
 * window shows: the three date fields, the information panel's lines, the phase picture and the
 * GLOBAL state. The phase pictures are small BMP files each filled with its own colour, so the
 * corner pixel of the shown pixmap tells which file was loaded. Before each test StartFreshProgram
 * sets up the program in the shared temporary folder dated 5 Mar 2005 and collects messages into
 * messages_; cleanup removes the message sink and the test date. Every test runs once per
 * user-locale row, and Clock::SetTodayForTesting sets the date that "Current" and a first year
 * press read.
 */
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <cstring>

#include "app/main_window.h"
#include "panel/panel_ephemeris.h"
#include "state/global.h"
#include "tests/support/fresh_program.h"
#include "tests/support/user_locales.h"
#include "widgets/clock.h"
#include "widgets/displayed_date.h"
#include "widgets/information_panel.h"
#include "widgets/messages.h"
#include "widgets/program_folder.h"

namespace {

// Pictures 000.bmp to 028.bmp; ShownPicture tries each in turn.
constexpr int kPictureCount = 29;
const QSize kFixtureSize(12, 10);  // small, and not square, so its own size is visible

// A colour per phase picture, so a pixel tells which file was loaded.
QColor FixtureColour(int picture, int folderShade = 0) {
  // Red rises by 8 and green falls by 8 per picture, so all 29 differ, and blue holds the folder
  // shade. Picture 9 is (72, 183, 0) in the default folder and (72, 183, 200) in a folder of shade
  // 200, so the two folders cannot be confused.
  return QColor(8 * picture, 255 - 8 * picture, folderShade);
}

QString PictureName(int picture) {
  // Three digits with leading zeros: picture 9 becomes "009.bmp".
  return QStringLiteral("%1.bmp").arg(picture, 3, 10, QChar('0'));
}

// Creates the folder with any missing parents and stops at the first picture that cannot be saved.
bool WritePictures(const QString& folder, int folderShade) {
  if (!QDir().mkpath(folder)) return false;
  for (int picture = 0; picture < kPictureCount; ++picture) {
    QImage image(kFixtureSize, QImage::Format_RGB32);
    image.fill(FixtureColour(picture, folderShade));
    if (!image.save(folder + QLatin1Char('/') + PictureName(picture), "BMP")) return false;
  }
  return true;
}

QStringList PanelLines(const MainWindow& viewer) {
  return viewer.Information->Lines();
}

QStringList DateFieldTexts(const MainWindow& viewer) {
  return {viewer.dayField->text(), viewer.monthField->text(), viewer.yearField->text()};
}

// The phase picture shown, by its fixture colour; -1 when there is none or it is unknown.
int ShownPicture(const MainWindow& viewer, int folderShade = 0) {
  const QPixmap pixmap = viewer.phasePicture->pixmap();
  // A null pixmap means the label shows text instead, such as the notice for a missing picture.
  if (pixmap.isNull()) return -1;
  // Every fixture is one flat colour, so the corner pixel is enough; it must match exactly.
  const QColor corner = pixmap.toImage().pixelColor(0, 0);
  for (int picture = 0; picture < kPictureCount; ++picture) {
    if (corner == FixtureColour(picture, folderShade)) return picture;
  }
  return -1;
}

// Looks the button up by its caption among the seven buttons; an unknown caption gives null, which
// buttons() reports by that caption.
QPushButton* Button(MainWindow& viewer, const QString& caption) {
  for (QPushButton* button :
       {viewer.dayUpButton, viewer.dayDownButton, viewer.monthUpButton, viewer.monthDownButton,
        viewer.yearUpButton, viewer.yearDownButton, viewer.currentButton}) {
    if (button->text() == caption) return button;
  }
  return nullptr;
}

// The panel's lines before any ephemeris is shown.
const QStringList kMoonFacts = {"Object    The Moon", "Diam      3476 kms", "Perigee 356400 kms",
                                "Apogee 406700 kms"};

}  // namespace

class TestMoonDateControls : public QObject {
  Q_OBJECT

 private slots:
  // The panel reads the same in every language (the window under de_DE and tr_TR too).
  void initTestCase_data() { AddUserLocaleRows(); }
  // Undoes the locale entered in init once every test has run.
  void cleanupTestCase() { LeaveUserLocale(); }
  // Written once for all tests: current() finds shade-0 pictures without naming a folder, so the
  // fresh program reads its pictures from this "phase" subfolder.
  void initTestCase() {
    QVERIFY(folder_.isValid());
    QVERIFY(QDir().mkpath(folder_.path() + QStringLiteral("/data")));
    QVERIFY(WritePictures(folder_.path() + QStringLiteral("/phase"), 0));
  }

  void init() {
    // Enters the locale of the current global row before the program starts.
    ENTER_USER_LOCALE();
    // Started on 5 Mar 2005, so the fields first read "05", "3", "2005".
    StartFreshProgram(folder_.path().toStdString(), QDate(2005, 3, 5), &messages_);
  }
  void cleanup() {
    // Clearing the sink and setting a null date keeps one test's overrides out of the next.
    Messages::SetSinkForTesting({});
    Clock::SetTodayForTesting(QDate());
  }

  void startUpShowsTodayAndNoEphemeris() {
    MainWindow viewer;
    QCOMPARE(DateFieldTexts(viewer), (QStringList{"05", "3", "2005"}));
    QCOMPARE(PanelLines(viewer), kMoonFacts);
    QCOMPARE(GLOBAL.EphemerisShown, 0);
    QVERIFY(viewer.phasePicture->pixmap().isNull());
    QVERIFY(messages_.isEmpty());
  }

  // The 6 Jan 2000 row reads "Age Days:  29" in the panel while GLOBAL.AgeDay is 0 and picture 000
  // is shown.
  void current_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<double>("ageDay");
    QTest::addColumn<int>("picture");
    QTest::newRow("13 Sep 2005") << QDate(2005, 9, 13)
                                 << QStringList{"Date: 13 Sep 2005", "Age Days:  9.",
                                                "Dist Earth Radii:  57", "Dist Kms:  368184.7"}
                                 << QStringList{"13", "9", "2005"} << 9.0 << 9;
    QTest::newRow("6 Jan 2000, age 29")
        << QDate(2000, 1, 6)
        << QStringList{"Date: 06 Jan 2000", "Age Days:  29", "Dist Earth Radii:  63",
                       "Dist Kms:  405267.2"}
        << QStringList{"06", "1", "2000"} << 0.0 << 0;
    QTest::newRow("1 Jan 2005") << QDate(2005, 1, 1)
                                << QStringList{"Date: 01 Jan 2005", "Age Days:  20",
                                               "Dist Earth Radii:  62", "Dist Kms:  397534.1"}
                                << QStringList{"01", "1", "2005"} << 20.0 << 20;
  }
  void current() {
    QFETCH(QDate, today);
    QFETCH(QStringList, lines);
    MainWindow viewer;
    // Set after the window is built, so "Current" must read the date when clicked, not at
    // construction.
    Clock::SetTodayForTesting(today);
    QTest::mouseClick(viewer.currentButton, Qt::LeftButton);
    QCOMPARE(PanelLines(viewer), lines);
    QTEST(DateFieldTexts(viewer), "fields");
    QTEST(GLOBAL.AgeDay, "ageDay");
    QTEST(ShownPicture(viewer), "picture");
    // The picture is shown at its own 12 by 10 size, not scaled.
    QCOMPARE(viewer.phasePicture->pixmap().size(), kFixtureSize);
    QCOMPARE(GLOBAL.EphemerisShown, 1);
    QCOMPARE(GLOBAL.CurDay, today.day());
    QCOMPARE(GLOBAL.CurMonth, today.month());
    QCOMPARE(GLOBAL.CurYear, today.year());
    QCOMPARE(GLOBAL.CalcYear, today.year());
    // "Current" leaves year stepping unstarted, so the next year press shows today's year again.
    QCOMPARE(GLOBAL.YearStepStarted, 0);
  }

  // "Current" shows the computed age of a fixed date; a step onto it shows half a day.
  void fixedDateOnlyForSteps() {
    // From 10 Jan 2005, d+ reaches 11 Jan showing "1." and picture 1, then d- returns to 10 Jan,
    // where the line reads "0.5" while GLOBAL.AgeDay stays 0 and picture 0 comes back.
    Clock::SetTodayForTesting(QDate(2005, 1, 10));
    MainWindow viewer;
    QTest::mouseClick(viewer.currentButton, Qt::LeftButton);
    QCOMPARE(viewer.Information->Line(2), QStringLiteral("Age Days:  .0"));
    QCOMPARE(ShownPicture(viewer), 0);
    QTest::mouseClick(viewer.dayUpButton, Qt::LeftButton);
    QCOMPARE(viewer.Information->Line(2), QStringLiteral("Age Days:  1."));
    QCOMPARE(ShownPicture(viewer), 1);
    QTest::mouseClick(viewer.dayDownButton, Qt::LeftButton);
    QCOMPARE(viewer.Information->Line(1), QStringLiteral("Date: 10 Jan 2005"));
    QCOMPARE(viewer.Information->Line(2), QStringLiteral("Age Days: 0.5"));
    QCOMPARE(GLOBAL.AgeDay, 0.0);
    QCOMPARE(ShownPicture(viewer), 0);
  }

  // The date the buttons and Rise/Set work from is the one the fields were given, held by
  // its owner: a label made to say something else (as a stray writer or a screen reader's
  // edit could) changes nothing that is computed.
  void stepsWorkFromTheHeldDateNotTheLabels() {
    MainWindow viewer;
    // The labels now claim 28 Nov 1999; the date held by the window is still 5 Mar 2005.
    viewer.dayField->setText(QStringLiteral("28"));
    viewer.monthField->setText(QStringLiteral("11"));
    viewer.yearField->setText(QStringLiteral("1999"));
    QTest::mouseClick(viewer.dayUpButton, Qt::LeftButton);  // d+
    // d+ steps from the held 5 Mar 2005 to 6 Mar, not from 28 Nov 1999 to 29 Nov, and the day
    // loses its start-up zero.
    QCOMPARE(DateFieldTexts(viewer), (QStringList{"6", "3", "2005"}));
    QCOMPARE(viewer.Information->Line(1), QStringLiteral("Date: 6 Mar 2005"));
    // The owner of the date holds the new day as plain text.
    QCOMPARE(viewer.Date().Fields().day, std::string("6"));
  }

  // Each button through the real wiring: fields, panel lines, picture, state.
  void buttons_data() {
    // Columns: today's date at press time, the captions pressed in order, the expected field texts
    // and the panel's date line.
    QTest::addColumn<QDate>("todayAtPress");
    QTest::addColumn<QStringList>("presses");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("dateLine");
    const QDate startDay(2005, 3, 5);
    QTest::newRow("m+ keeps the start-up day form")
        << startDay << QStringList{"m+"} << QStringList{"05", "4", "2005"} << "Date: 05 Apr 2005";
    QTest::newRow("then d+ writes the plain day")
        << startDay << QStringList{"m+", "d+"} << QStringList{"6", "4", "2005"}
        << "Date: 6 Apr 2005";
    QTest::newRow("d-") << startDay << QStringList{"d-"} << QStringList{"4", "3", "2005"}
                        << "Date: 4 Mar 2005";
    QTest::newRow("m- to February")
        << startDay << QStringList{"m-"} << QStringList{"05", "2", "2005"} << "Date: 05 Feb 2005";
    // Today's date matters only for the first year press; it jumps to 2010 and keeps day and month
    // as they read.
    QTest::newRow("first + shows today's year")
        << QDate(2010, 6, 1) << QStringList{"+"} << QStringList{"05", "3", "2010"}
        << "Date: 05 Mar 2010";
    QTest::newRow("first - shows today's year")
        << QDate(2010, 6, 1) << QStringList{"-"} << QStringList{"05", "3", "2010"}
        << "Date: 05 Mar 2010";
    QTest::newRow("later + steps") << startDay << QStringList{"+", "+", "+"}
                                   << QStringList{"05", "3", "2007"} << "Date: 05 Mar 2007";
    QTest::newRow("later - steps") << startDay << QStringList{"-", "-"}
                                   << QStringList{"05", "3", "2004"} << "Date: 05 Mar 2004";
    // 5 Mar, two m- to 5 Jan, then five d+ reach 10 Jan 2005, the same date fixedDateOnlyForSteps
    // uses.
    QTest::newRow("onto a fixed date")
        << startDay << QStringList{"m-", "m-", "d+", "d+", "d+", "d+", "d+"}
        << QStringList{"10", "1", "2005"} << "Date: 10 Jan 2005";
  }
  void buttons() {
    QFETCH(QDate, todayAtPress);
    QFETCH(QStringList, presses);
    MainWindow viewer;
    Clock::SetTodayForTesting(todayAtPress);
    // Seeded here and compared at the end: no button press may change the user's clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("the user's clipboard"));
    for (const QString& caption : presses) {
      QPushButton* button = Button(viewer, caption);
      QVERIFY2(button, qPrintable(caption));
      QTest::mouseClick(button, Qt::LeftButton);
    }
    QTEST(DateFieldTexts(viewer), "fields");
    QTEST(viewer.Information->Line(1), "dateLine");
    QCOMPARE(GLOBAL.EphemerisShown, 1);
    // The GLOBAL numbers must equal the fields read as numbers, "05" giving 5.
    QCOMPARE(GLOBAL.CurDay, viewer.dayField->text().toInt());
    QCOMPARE(GLOBAL.CurMonth, viewer.monthField->text().toInt());
    QCOMPARE(GLOBAL.CurYear, viewer.yearField->text().toInt());
    QCOMPARE(GLOBAL.CalcYear, viewer.yearField->text().toInt());
    // The panel shows what the core computes for the fields as they read.
    const PanelEphemeris expected = FieldsEphemeris(
        DateFields{viewer.dayField->text().toStdString(), viewer.monthField->text().toStdString(),
                   viewer.yearField->text().toStdString()});
    // The expected lines come from FieldsEphemeris on the same fields, so the window must show
    // what the core computes for them.
    QCOMPARE(viewer.Information->Line(2), QString::fromStdString(expected.ageLine));
    QCOMPARE(viewer.Information->Line(3), QString::fromStdString(expected.radiiLine));
    QCOMPARE(viewer.Information->Line(4), QString::fromStdString(expected.kmLine));
    QCOMPARE(GLOBAL.AgeDay, expected.ageDay);
    QCOMPARE(ShownPicture(viewer), expected.pictureNumber);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("the user's clipboard"));
    // No message box may be raised by any press.
    QVERIFY(messages_.isEmpty());
  }

  // The Options window may point the phase folder elsewhere; the next picture comes from there.
  void pictureComesFromThePhaseFolder() {
    QTemporaryDir other;
    // Shade 200 keeps these pictures apart from the default folder's shade-0 ones, so ShownPicture
    // with 200 matches only a picture loaded from here.
    QVERIFY(WritePictures(other.path() + QStringLiteral("/north"), 200));
    MainWindow viewer;
    // Set after the window is built and joined with a backslash; the picture for 13 Sep must still
    // come from "north".
    GLOBAL.PhaseFolder = other.path().toStdString() + "\\north";
    Clock::SetTodayForTesting(QDate(2005, 9, 13));
    QTest::mouseClick(viewer.currentButton, Qt::LeftButton);
    QCOMPARE(ShownPicture(viewer, 200), 9);
  }

  // "missing" only for what is absent; the tooltip gives the reason.
  void missingOrUnreadablePictureIsNamedInTheBox_data() {
    // "present" says what stands in place of 009.bmp: nothing, a file that is no picture, or a
    // folder of that name.
    QTest::addColumn<QString>("present");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << ""
                             << "missing"
                             << "the file is missing";
    QTest::newRow("garbage") << "garbage"
                             << "unreadable"
                             << "the file holds no picture";
    // The system's reason, in the user's language.
    QTest::newRow("folder") << "folder"
                            << "unreadable"
                            << "the file cannot be read: %1";
  }
  void missingOrUnreadablePictureIsNamedInTheBox() {
    QFETCH(QString, present);
    QTemporaryDir broken;
    // Written straight into the temporary folder, which then becomes the phase folder itself.
    QVERIFY(WritePictures(broken.path(), 0));
    const QString path = broken.path() + QStringLiteral("/009.bmp");
    QVERIFY(QFile::remove(path));
    if (present == QLatin1String("garbage")) {
      QFile garbage(path);
      QVERIFY(garbage.open(QIODevice::WriteOnly));
      garbage.write("not a bitmap");
    } else if (present == QLatin1String("folder")) {
      // A folder bearing the picture's name, so opening it as a file fails.
      QVERIFY(QDir().mkpath(path));
    }
    MainWindow viewer;
    GLOBAL.PhaseFolder = broken.path().toStdString();
    // 1 Jan 2005 first shows picture 20, giving a previous picture that could linger.
    Clock::SetTodayForTesting(QDate(2005, 1, 1));
    QTest::mouseClick(viewer.currentButton, Qt::LeftButton);
    QCOMPARE(ShownPicture(viewer), 20);

    Clock::SetTodayForTesting(QDate(2005, 9, 13));
    QTest::mouseClick(viewer.currentButton, Qt::LeftButton);
    QVERIFY(viewer.phasePicture->pixmap().isNull());  // the previous picture does not linger
    QVERIFY(viewer.phasePicture->text().contains(QStringLiteral("009.bmp")));
    QFETCH(QString, problem);
    // The label names the file and says "missing" or "unreadable".
    QVERIFY(viewer.phasePicture->text().contains(problem));
    QVERIFY(viewer.phasePicture->toolTip().contains(path));
    QFETCH(QString, reason);
    if (reason.contains(QLatin1String("%1")))
      reason = reason.arg(QString::fromLocal8Bit(std::strerror(EISDIR)));
    QVERIFY2(viewer.phasePicture->toolTip().endsWith(reason),
             qPrintable(viewer.phasePicture->toolTip()));
    // The ephemeris lines are still written when the picture fails.
    QCOMPARE(viewer.Information->Line(2), QStringLiteral("Age Days:  9."));
    QVERIFY(messages_.isEmpty());  // no box on every step

    QTest::mouseClick(viewer.dayUpButton, Qt::LeftButton);  // 14 Sep: picture 10 is there
    QCOMPARE(ShownPicture(viewer), 10);
    // The tooltip is cleared once a picture loads again.
    QVERIFY(viewer.phasePicture->toolTip().isEmpty());
  }

  // The desktop uncovering the whole window.
  static void Uncover(MainWindow& viewer) {
    // An expose event covering the whole window, sent straight to its window handle.
    QExposeEvent expose(QRegion(QRect(QPoint(), viewer.size())));
    QCoreApplication::sendEvent(viewer.windowHandle(), &expose);
  }

  // Uncovering the window keeps the ephemeris lines once "Current" has run.
  void repaintKeepsEphemerisLines() {
    MainWindow viewer;
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    // A line written as the Location panel before any ephemeris is shown; after uncovering, the
    // panel reads the Moon facts again.
    viewer.Information->SetLine(PanelWriter::Location, 2, QStringLiteral("left by another panel"));
    Uncover(viewer);
    QCOMPARE(PanelLines(viewer), kMoonFacts);

    Clock::SetTodayForTesting(QDate(2005, 9, 13));
    QTest::mouseClick(viewer.currentButton, Qt::LeftButton);
    const QStringList ephemeris = PanelLines(viewer);
    Uncover(viewer);
    // Once "Current" has run, uncovering leaves the ephemeris lines exactly as they were.
    QCOMPARE(PanelLines(viewer), ephemeris);
    QCOMPARE(ephemeris.at(0), QStringLiteral("Date: 13 Sep 2005"));
  }

 private:
  // Shared by every test: the fresh program's folder, holding "data" and the default "phase"
  // pictures.
  QTemporaryDir folder_;
  // Filled through the message sink StartFreshProgram is given; the tests that check it expect it
  // empty.
  QStringList messages_;
};

// Builds the application the widget window needs and runs every slot.
QTEST_MAIN(TestMoonDateControls)
#include "test_moon_date_controls.moc"
