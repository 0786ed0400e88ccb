/*
 * Checks the Moon ephemeris against quoted values and against itself. Per-date rows compare
 * ComputeMoon's day number and age with quoted figures, then check the panel lines built through
 * CurrentEphemeris or FieldsEphemeris. Sweeps over whole centuries check the day count against
 * Qt's Julian and Gregorian calendars, and check the age and distance ranges that keep the panel
 * texts at a fixed width. Another sweep checks that the fixed-date table matches the computed
 * ages. Smaller tables pin the phase picture numbering, the exact-text matching of fixed dates and
 * the start-up form of today's fields. Every test function runs once for each user-locale row.
 */
#include <QCalendar>
#include <QDate>
#include <QRegularExpression>
#include <QtTest>
#include <cmath>

#include "panel/fixed_dates.h"
#include "panel/moon_ephemeris.h"
#include "panel/panel_ephemeris.h"
#include "tests/support/user_locales.h"
#include "text/date_fields.h"
#include "text/number_text.h"

namespace {

// Ages are quoted to a thousandth of a day; allow half of that.
constexpr double kQuotedAgeToleranceDays = 0.0005;
// Below this the text form would need an exponent in the usual 15-digit notation.
constexpr double kExponentThresholdDays = 0.0001;
// The fixed-date table marks the new moons whose age is under a tenth of a day.
constexpr double kFixedDateAgeLimitDays = 0.1;

// Turns the program's std::string results into QString so that QCOMPARE can match them against the
// Qt data columns; the bytes are read as UTF-8.
QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// Reads a date field as a number: leading zeros drop out, so "06" gives 6, and text that is not a
// number gives 0.
int FieldNumber(const QString& field) {
  return field.toInt();
}

}  // namespace

class TestMoonEphemeris : public QObject {
  Q_OBJECT

 private slots:
  // Numbers become text and back the same way in every language.
  void initTestCase_data() { AddUserLocaleRows(); }
  void cleanupTestCase() { LeaveUserLocale(); }
  // Entered again before every test function, so each function runs under the locale of the
  // current global data row.
  void init() { ENTER_USER_LOCALE(); }

  // Every quoted date: the panel lines, the picture and the day number, through "Current"
  // (fields in start-up form, no fixed-date table) or a date step (fields as the step left
  // them, fixed-date table applied).
  void moonForDate_data() {
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("year");
    QTest::addColumn<bool>("byStep");
    QTest::addColumn<double>("julianDay");   // 0: not quoted
    QTest::addColumn<double>("ageDays");     // -1: not quoted
    QTest::addColumn<QString>("ageLine");    // empty: only the date line is quoted
    QTest::addColumn<QString>("radiiLine");  // empty: not quoted, only its form is checked
    QTest::addColumn<QString>("kmLine");
    QTest::addColumn<double>("ageDay");
    QTest::addColumn<int>("picture");
    QTest::addColumn<QString>("dateLine");

    struct Row {
      const char* name;
      QString day;
      QString month;
      QString year;
      bool byStep;
      double julianDay;
      double ageDays;
      QString ageLine;
      QString radiiLine;
      QString kmLine;
      double ageDay;
      int picture;
      QString dateLine;
    };
    // Worked cases: in the 6 Jan 2000 row the age 29.430 gives day 0 and picture 0, because 29
    // wraps past the last picture, 28. In 9 Feb 2005 the age 0.473 shows as ".4" and day 0.4, so
    // the tenths are cut, not rounded. In 13 Sep 2005 the age shows as "9." and gives day 9.
    const Row rows[] = {
        {"6 Jan 2000, age 29 wraps to picture 0", "06", "1", "2000", false, 2451550.0, 29.430,
         "Age Days:  29", "Dist Earth Radii:  63", "Dist Kms:  405267.2", 0.0, 0,
         "Date: 06 Jan 2000"},
        {"13 Sep 2005, age cut not rounded", "13", "9", "2005", false, 2453627.0, -1.0,
         "Age Days:  9.", "Dist Earth Radii:  57", "Dist Kms:  368184.7", 9.0, 9,
         "Date: 13 Sep 2005"},
        {"1 Jan 2005", "01", "1", "2005", false, 0.0, -1.0, "Age Days:  20",
         "Dist Earth Radii:  62", "Dist Kms:  397534.1", 20.0, 20, "Date: 01 Jan 2005"},
        {"9 Feb 2005, tenths under one day", "09", "2", "2005", false, 0.0, 0.473, "Age Days:  .4",
         "", "", 0.4, 0, "Date: 09 Feb 2005"},
        {"11 Jan 2005, just over a day", "11", "1", "2005", false, 0.0, 1.003, "Age Days:  1.", "",
         "", 1.0, 1, "Date: 11 Jan 2005"},
        {"25 Mar 2005, last of the waxing pictures", "25", "3", "2005", false, 0.0, -1.0,
         "Age Days:  14", "", "", 14.0, 14, "Date: 25 Mar 2005"},
        {"9 Jan 2005, last picture", "09", "1", "2005", false, 0.0, -1.0, "Age Days:  28", "", "",
         28.0, 28, "Date: 09 Jan 2005"},
        {"10 Jan 2005 by Current: computed age", "10", "1", "2005", false, 0.0, -1.0,
         "Age Days:  .0", "", "", 0.0, 0, "Date: 10 Jan 2005"},
        {"10 Jan 2005 by a step: fixed-date table", "10", "1", "2005", true, 0.0, -1.0,
         "Age Days: 0.5", "", "", 0.0, 0, "Date: 10 Jan 2005"},
        {"21 Feb 1993, age without exponent", "21", "2", "1993", true, 0.0, 0.0000525,
         "Age Days:  .0", "", "", 0.0, 0, "Date: 21 Feb 1993"},
        {"15 Oct 1582, first Gregorian day", "15", "10", "1582", true, 2299161.0, -1.0, "", "", "",
         0.0, 0, "Date: 15 Oct 1582"},
        {"4 Oct 1582, last Julian day", "4", "10", "1582", true, 2299160.0, -1.0, "", "", "", 0.0,
         0, "Date: 4 Oct 1582"},
        {"start-up day form kept by a month step", "05", "4", "2005", true, 0.0, -1.0, "", "", "",
         0.0, 0, "Date: 05 Apr 2005"},
        {"plain day after a day step", "6", "4", "2005", true, 0.0, -1.0, "", "", "", 0.0, 0,
         "Date: 6 Apr 2005"},
    };
    for (const Row& row : rows) {
      QTest::newRow(row.name) << row.day << row.month << row.year << row.byStep << row.julianDay
                              << row.ageDays << row.ageLine << row.radiiLine << row.kmLine
                              << row.ageDay << row.picture << row.dateLine;
    }
  }
  void moonForDate() {
    QFETCH(QString, day);
    QFETCH(QString, month);
    QFETCH(QString, year);
    QFETCH(bool, byStep);
    QFETCH(double, julianDay);
    QFETCH(double, ageDays);

    // The raw ephemeris is checked first, whatever path later builds the panel; the day number
    // must match exactly and the age within half a thousandth of a day.
    const MoonForDate moon = ComputeMoon(FieldNumber(day), FieldNumber(month), FieldNumber(year));
    if (julianDay != 0.0) QCOMPARE(moon.julianDay, julianDay);
    if (ageDays >= 0.0) {
      // Printed to seven places so a failing row shows the computed age next to the quoted one.
      qDebug("age %.7f days", moon.ageDays);
      QVERIFY(std::fabs(moon.ageDays - ageDays) < kQuotedAgeToleranceDays);
    }

    // byStep chooses the path. FieldsEphemeris takes the three field texts as a date step leaves
    // them and applies the fixed-date table, while CurrentEphemeris takes numbers. The two 10 Jan
    // 2005 rows show the difference: ".0" against "0.5".
    const PanelEphemeris panel =
        byStep ? FieldsEphemeris(
                     DateFields{day.toStdString(), month.toStdString(), year.toStdString()})
               : CurrentEphemeris(FieldNumber(day), FieldNumber(month), FieldNumber(year));
    QFETCH(QString, ageLine);
    // The day number and picture are checked only in rows that quote the age line.
    if (!ageLine.isEmpty()) {
      QCOMPARE(Q(panel.ageLine), ageLine);
      QTEST(panel.ageDay, "ageDay");
      QTEST(panel.pictureNumber, "picture");
    }
    QFETCH(QString, radiiLine);
    QFETCH(QString, kmLine);
    if (!radiiLine.isEmpty()) QCOMPARE(Q(panel.radiiLine), radiiLine);
    if (!kmLine.isEmpty()) QCOMPARE(Q(panel.kmLine), kmLine);
    // Every row checks the form of both lines, quoted or not: the Earth radii must be two digits,
    // which ageAndDistanceRanges backs by keeping distances within 56 to 64.8, and the kilometres
    // must be six digits with one decimal.
    QVERIFY2(QRegularExpression(QStringLiteral("^Dist Earth Radii:  \\d\\d$"))
                 .match(Q(panel.radiiLine))
                 .hasMatch(),
             panel.radiiLine.c_str());
    QVERIFY2(QRegularExpression(QStringLiteral("^Dist Kms:  \\d{6}\\.\\d$"))
                 .match(Q(panel.kmLine))
                 .hasMatch(),
             panel.kmLine.c_str());
    QTEST(Q(panel.dateLine), "dateLine");
    // The year used for the calculation must be the year field's number, whichever path built the
    // panel.
    QCOMPARE(panel.calcYear, FieldNumber(year));
    // Only the Current path must hand back the fields exactly as given, in start-up form; after a
    // step they are whatever the step left.
    if (!byStep) {
      QCOMPARE(Q(panel.fields.day), day);
      QCOMPARE(Q(panel.fields.month), month);
      QCOMPARE(Q(panel.fields.year), year);
    }
  }

  // The day count agrees with an independent calendar on both sides of the 1582 change.
  void julianDayMatchesCalendars() {
    // Walks every day from 1 Jan 1500 (Julian) until the Julian year reaches 2200. Each day is
    // split into parts under the calendar in force: Julian before 15 Oct 1582 and Gregorian from
    // then on, so 4 Oct and 15 Oct 1582 are the consecutive days 2299160 and 2299161.
    const QCalendar julian(QCalendar::System::Julian);
    int checked = 0;
    for (QDate date = QDate(1500, 1, 1, julian); date.isValid() && date.year(julian) < 2200;
         date = date.addDays(1)) {
      const bool gregorian = date >= QDate(1582, 10, 15);
      const QCalendar& calendar = gregorian ? QCalendar() : julian;
      const QCalendar::YearMonthDay parts = calendar.partsFromDate(date);
      const MoonForDate moon = ComputeMoon(parts.day, parts.month, parts.year);
      // Fails on the first mismatch and names the date with both counts.
      if (moon.julianDay != static_cast<double>(date.toJulianDay())) {
        QFAIL(qPrintable(QStringLiteral("%1-%2-%3: %4 instead of %5")
                             .arg(parts.year)
                             .arg(parts.month)
                             .arg(parts.day)
                             .arg(moon.julianDay, 0, 'f', 1)
                             .arg(date.toJulianDay())));
      }
      ++checked;
    }
    // Guards against a loop that never ran, which would otherwise pass with nothing checked.
    QVERIFY(checked > 0);
  }

  // Ages and distances stay in their ranges, so the panel texts keep their widths.
  void ageAndDistanceRanges() {
    // minDistance starts high and maxDistance at zero, so the first day sets both.
    double minDistance = 100.0, maxDistance = 0.0, maxAge = 0.0;
    for (QDate date(1950, 1, 1); date.year() <= 2050; date = date.addDays(1)) {
      const MoonForDate moon = ComputeMoon(date.day(), date.month(), date.year());
      // The age must stay in [0, 29.53), under one synodic month, on every day from 1950 through
      // 2050.
      QVERIFY(moon.ageDays >= 0.0 && moon.ageDays < 29.53);
      minDistance = std::min(minDistance, moon.distanceEarthRadii);
      maxDistance = std::max(maxDistance, moon.distanceEarthRadii);
      maxAge = std::max(maxAge, moon.ageDays);
    }
    qDebug("distance %.3f..%.3f Earth radii, age up to %.3f days", minDistance, maxDistance,
           maxAge);
    // These bounds are what keep the radii text at two digits.
    QVERIFY(minDistance >= 56.0 && maxDistance <= 64.8);
  }

  // The fixed dates are exactly the days of the period whose computed age is below a tenth.
  void fixedDatesAreTheNearNewMoons() {
    // Covers every day up to 27 Dec 2008, the last listed fixed date.
    for (QDate date(1999, 7, 13); date <= QDate(2008, 12, 27); date = date.addDays(1)) {
      // Built with std::to_string, so without leading zeros, the only form the table matches: a
      // month of "01" is not found.
      const DateFields fields{std::to_string(date.day()), std::to_string(date.month()),
                              std::to_string(date.year())};
      const bool nearNewMoon =
          ComputeMoon(date.day(), date.month(), date.year()).ageDays < kFixedDateAgeLimitDays;
      // A day must be in the table exactly when its computed age is under 0.1; a mismatch either
      // way fails and names the day.
      QVERIFY2(FixedDateCheck(fields) == nearNewMoon, qPrintable(date.toString(Qt::ISODate)));
    }
  }

  void fixedDatesCompareExactText_data() {
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("year");
    QTest::addColumn<bool>("fixed");
    struct Row {
      const char* name;
      QString day;
      QString month;
      QString year;
      bool fixed;
    };
    // Matching is on exact text: the same date with month "01" is not listed, and neither are the
    // next day nor another year.
    const Row rows[] = {
        {"listed", "10", "1", "2005", true},
        {"last listed", "27", "12", "2008", true},
        {"month with leading zero", "10", "01", "2005", false},
        {"other year", "10", "1", "2004", false},
        {"next day", "11", "1", "2005", false},
    };
    for (const Row& row : rows) {
      QTest::newRow(row.name) << row.day << row.month << row.year << row.fixed;
    }
  }
  void fixedDatesCompareExactText() {
    QFETCH(QString, day);
    QFETCH(QString, month);
    QFETCH(QString, year);
    QTEST(FixedDateCheck(DateFields{day.toStdString(), month.toStdString(), year.toStdString()}),
          "fixed");
  }

  // Only one day between 1950 and 2050 is this close to new moon; its text must not grow an
  // exponent, which would read back as an age of five days.
  void tinyAgeIsWrittenInFull() {
    // Counts the days whose age is below 0.0001 day; exactly one, 21 Feb 1993, is expected.
    int tinyDays = 0;
    for (QDate date(1950, 1, 1); date.year() <= 2050; date = date.addDays(1)) {
      const MoonForDate moon = ComputeMoon(date.day(), date.month(), date.year());
      if (moon.ageDays >= kExponentThresholdDays) continue;
      ++tinyDays;
      QCOMPARE(date, QDate(1993, 2, 21));
      const std::string text = NumberText(moon.ageDays);
      QVERIFY2(text.find_first_of("eE") == std::string::npos, text.c_str());
      QCOMPARE(Q(text.substr(0, 7)), QStringLiteral(" .00005"));
      // Read back through the age head, the tiny age must give day 0.0, not the five days an
      // exponent form would read as.
      QCOMPARE(AgeDayFromHead(EphemerisTexts(moon.ageDays, moon.distanceEarthRadii).ageHead), 0.0);
    }
    QCOMPARE(tinyDays, 1);
  }

  // The picture number is the whole day of the age, so 0.9 gives 0, 9.0 gives 9 and 29.0 wraps to
  // 0; the file name pads it to three digits behind a backslash.
  void phasePicture_data() {
    QTest::addColumn<double>("ageDay");
    QTest::addColumn<int>("picture");
    QTest::addColumn<QString>("file");
    QTest::newRow("new") << 0.0 << 0 << "\\000.bmp";
    QTest::newRow("tenths") << 0.9 << 0 << "\\000.bmp";
    QTest::newRow("one day") << 1.0 << 1 << "\\001.bmp";
    QTest::newRow("nine days") << 9.0 << 9 << "\\009.bmp";
    QTest::newRow("fourteen") << 14.0 << 14 << "\\014.bmp";
    QTest::newRow("fifteen") << 15.0 << 15 << "\\015.bmp";
    QTest::newRow("last") << 28.0 << 28 << "\\028.bmp";
    QTest::newRow("full cycle") << 29.0 << 0 << "\\000.bmp";
  }
  void phasePicture() {
    QFETCH(double, ageDay);
    QFETCH(int, picture);
    QCOMPARE(PhasePictureNumber(ageDay), picture);
    QTEST(Q(PhasePictureFile(picture)), "file");
  }

  // Start-up form pads the day to two digits and the year to four, but not the month: 5, 3, 2005
  // gives "05", "3", "2005", and year 999 gives "0999".
  void todayFieldsUseStartUpForm() {
    const DateFields fields = TodayFields(5, 3, 2005);
    QCOMPARE(Q(fields.day), QStringLiteral("05"));
    QCOMPARE(Q(fields.month), QStringLiteral("3"));
    QCOMPARE(Q(fields.year), QStringLiteral("2005"));
    QCOMPARE(Q(TodayFields(25, 12, 999).year), QStringLiteral("0999"));
  }
};

QTEST_GUILESS_MAIN(TestMoonEphemeris)
#include "test_moon_ephemeris.moc"
