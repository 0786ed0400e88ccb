/*
 * Tests DateStepper's day, month and year buttons on a DateStepState built from field texts,
 * pressing buttons in order and checking the field texts, the numbers behind them, the step flag
 * left set and YearStepStarted. The table pins single cases: leap and common centuries, month
 * ends, the start-up "05" day form, the first year press jumping to today's year, and years
 * wrapping between 1950 and 2050. The later slots walk every day from 1900 to 2101 both ways, step
 * the month from every day of 2004 and 2005, and press each year button 101 times. Each slot
 * builds its own state, so nothing carries between them.
 */
#include <QDate>
#include <QtTest>

#include "panel/date_stepper.h"
#include "text/number_text.h"

namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// The fields keep the text exactly as given ("05" stays "05") while the numbers take its toInt
// value (5). No step flag is set here.
DateStepState StartAt(const QString& day, const QString& month, const QString& year,
                      int yearStepStarted) {
  DateStepState state;
  state.fields = DateFields{day.toStdString(), month.toStdString(), year.toStdString()};
  state.CurDay = day.toInt();
  state.CurMonth = month.toInt();
  state.CurYear = year.toInt();
  state.YearStepStarted = yearStepStarted;
  return state;
}

// Writes each part without leading zeros and marks year stepping as started, so a first year press
// steps rather than jumping to today's year.
DateStepState StartAt(const QDate& date) {
  return StartAt(QString::number(date.day()), QString::number(date.month()),
                 QString::number(date.year()), 1);
}

// Returns false on an unknown caption, so a mistyped button in a table row fails the QVERIFY in
// steps instead of pressing nothing.
bool Press(DateStepState& state, const QString& button, int todayYear) {
  if (button == QLatin1String("d+")) {
    DateStepper::DayUp(state);
  } else if (button == QLatin1String("d-")) {
    DateStepper::DayDown(state);
  } else if (button == QLatin1String("m+")) {
    DateStepper::MonthUp(state);
  } else if (button == QLatin1String("m-")) {
    DateStepper::MonthDown(state);
  } else if (button == QLatin1String("+")) {
    DateStepper::YearUp(state, todayYear);
  } else if (button == QLatin1String("-")) {
    DateStepper::YearDown(state, todayYear);
  } else {
    return false;
  }
  return true;
}

// Which step flag is set, as the button that sets it; "" when none.
QString StepFlags(const DateStepState& state) {
  // Counts the flags as 0 or 1 each; two or more give "several", which no row expects.
  const int set = state.StepDayUp + state.StepMonthUp + state.StepDayDown + state.StepMonthDown;
  if (set == 0) return QString();
  if (set != 1) return QStringLiteral("several");
  if (state.StepDayUp == 1) return QStringLiteral("d+");
  if (state.StepMonthUp == 1) return QStringLiteral("m+");
  if (state.StepDayDown == 1) return QStringLiteral("d-");
  return QStringLiteral("m-");
}

// An impossible day, month and year give an invalid QDate, which fails the date comparisons below.
QDate StateDate(const DateStepState& state) {
  return QDate(state.CurYear, state.CurMonth, state.CurDay);
}

// The fields always show what the numbers hold.
bool FieldsMatchNumbers(const DateStepState& state) {
  // ReadNumber must read "05" as 5 here, as the "m+ start-up form" row keeps that text while
  // CurDay is 5.
  return ReadNumber(state.fields.day) == state.CurDay &&
         ReadNumber(state.fields.month) == state.CurMonth &&
         ReadNumber(state.fields.year) == state.CurYear;
}

constexpr int kToday = 2005;  // "today's year" of the first year-button press

}  // namespace

class TestDateStepper : public QObject {
  Q_OBJECT

 private slots:
  // Columns: the starting fields and YearStepStarted, the buttons in press order, then the
  // expected fields, step flag and YearStepStarted.
  void steps_data() {
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("year");
    QTest::addColumn<int>("yearStepStarted");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QString>("dayField");
    QTest::addColumn<QString>("monthField");
    QTest::addColumn<QString>("yearField");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<int>("yearStepStartedAfter");

    // One-button lists shared by the single-press rows.
    const QStringList dUp{"d+"}, dDown{"d-"}, mUp{"m+"}, mDown{"m-"}, yUp{"+"}, yDown{"-"};
    struct Row {
      const char* name;
      QString day;
      QString month;
      QString year;
      int yearStepStarted;
      QStringList buttons;
      QString dayField;
      QString monthField;
      QString yearField;
      QString flags;
      int yearStepStartedAfter;
    };
    // Some rows to read closely: m+ from 31 Jan gives 1 Feb rather than 28 Feb, December m+ and
    // January m- wrap the month but keep the year, + from 2051 falls outside 1950..2050 and wraps
    // to 1950 like 2050 does, and a year press from 29 Feb moves to 1 Feb. The last row starts at
    // 10 Jun 2005 with stepping started: d- gives 9 Jun, + gives 2006, - gives 2005 again, and the
    // d- flag survives both year presses.
    const Row rows[] = {
        // d+
        {"d+ start-up form, day loses its zero", "05", "3", "2005", 0, dUp, "6", "3", "2005", "d+",
         0},
        {"d+ 28 Feb 2005", "28", "2", "2005", 0, dUp, "1", "3", "2005", "d+", 0},
        {"d+ 28 Feb 2004", "28", "2", "2004", 0, dUp, "29", "2", "2004", "d+", 0},
        {"d+ d+ 28 Feb 2004", "28", "2", "2004", 0, QStringList{"d+", "d+"}, "1", "3", "2004", "d+",
         0},
        {"d+ 28 Feb 2008", "28", "2", "2008", 0, dUp, "29", "2", "2008", "d+", 0},
        {"d+ 28 Feb 2000, leap century", "28", "2", "2000", 0, dUp, "29", "2", "2000", "d+", 0},
        {"d+ 28 Feb 1948, leap year before 1952", "28", "2", "1948", 0, dUp, "29", "2", "1948",
         "d+", 0},
        {"d+ 28 Feb 2052, leap year after 2048", "28", "2", "2052", 0, dUp, "29", "2", "2052", "d+",
         0},
        {"d+ 28 Feb 1900, common century", "28", "2", "1900", 0, dUp, "1", "3", "1900", "d+", 0},
        {"d+ 28 Feb 2100, common century", "28", "2", "2100", 0, dUp, "1", "3", "2100", "d+", 0},
        {"d+ 30 Apr", "30", "4", "2005", 0, dUp, "1", "5", "2005", "d+", 0},
        {"d+ 31 Jan", "31", "1", "2005", 0, dUp, "1", "2", "2005", "d+", 0},
        {"d+ 31 Dec 2050, no year limit", "31", "12", "2050", 0, dUp, "1", "1", "2051", "d+", 0},
        // d-
        {"d- 1 Mar 2005", "1", "3", "2005", 0, dDown, "28", "2", "2005", "d-", 0},
        {"d- 1 Mar 2004", "1", "3", "2004", 0, dDown, "29", "2", "2004", "d-", 0},
        {"d- 1 Mar 1900", "1", "3", "1900", 0, dDown, "28", "2", "1900", "d-", 0},
        {"d- 1 Mar 2052", "1", "3", "2052", 0, dDown, "29", "2", "2052", "d-", 0},
        {"d- 1 Jan 2006", "1", "1", "2006", 0, dDown, "31", "12", "2005", "d-", 0},
        {"d- 1 May", "1", "5", "2005", 0, dDown, "30", "4", "2005", "d-", 0},
        {"d- 1 Feb", "1", "2", "2005", 0, dDown, "31", "1", "2005", "d-", 0},
        // m+
        {"m+ start-up form, day keeps its zero", "05", "3", "2005", 0, mUp, "05", "4", "2005", "m+",
         0},
        {"m+ 31 Jan 2005", "31", "1", "2005", 0, mUp, "1", "2", "2005", "m+", 0},
        {"m+ 30 Jan 2004", "30", "1", "2004", 0, mUp, "1", "2", "2004", "m+", 0},
        {"m+ 29 Jan 2004, never 29 Feb", "29", "1", "2004", 0, mUp, "1", "2", "2004", "m+", 0},
        {"m+ 31 Mar", "31", "3", "2005", 0, mUp, "1", "4", "2005", "m+", 0},
        {"m+ December keeps the year", "15", "12", "2005", 0, mUp, "15", "1", "2005", "m+", 0},
        {"m+ into December, then d+ past the 31st", "30", "11", "2005", 0,
         QStringList{"m+", "d+", "d+"}, "1", "1", "2006", "d+", 0},
        // m-
        {"m- 31 Mar 2005", "31", "3", "2005", 0, mDown, "28", "2", "2005", "m-", 0},
        {"m- 31 Mar 2004, never 29 Feb", "31", "3", "2004", 0, mDown, "28", "2", "2004", "m-", 0},
        {"m- 31 May", "31", "5", "2005", 0, mDown, "1", "4", "2005", "m-", 0},
        {"m- January keeps the year", "15", "1", "2005", 0, mDown, "15", "12", "2005", "m-", 0},
        // + and -
        {"+ first press shows today's year", "31", "12", "1999", 0, yUp, "31", "12", "2005", "", 1},
        {"+ second press steps", "31", "12", "1999", 0, QStringList{"+", "+"}, "31", "12", "2006",
         "", 1},
        {"- first press shows today's year", "05", "3", "1990", 0, yDown, "05", "3", "2005", "", 1},
        {"+ 2050 wraps", "1", "6", "2050", 1, yUp, "1", "6", "1950", "", 1},
        {"+ 2051 after d+ wraps", "1", "6", "2051", 1, yUp, "1", "6", "1950", "", 1},
        {"+ 29 Feb 2004", "29", "2", "2004", 1, yUp, "1", "2", "2005", "", 1},
        {"- 1950 wraps to 2050", "1", "6", "1950", 1, yDown, "1", "6", "2050", "", 1},
        {"- 2045 steps", "1", "6", "2045", 1, yDown, "1", "6", "2044", "", 1},
        {"- 29 Feb 2004", "29", "2", "2004", 1, yDown, "1", "2", "2003", "", 1},
        {"year steps leave the step flags", "10", "6", "2005", 1, QStringList{"d-", "+", "-"}, "9",
         "6", "2005", "d-", 1},
    };
    for (const Row& row : rows) {
      QTest::newRow(row.name) << row.day << row.month << row.year << row.yearStepStarted
                              << row.buttons << row.dayField << row.monthField << row.yearField
                              << row.flags << row.yearStepStartedAfter;
    }
  }
  // Every press gets kToday as today's year, so the "first press" rows expect 2005.
  void steps() {
    QFETCH(QString, day);
    QFETCH(QString, month);
    QFETCH(QString, year);
    QFETCH(int, yearStepStarted);
    QFETCH(QStringList, buttons);
    DateStepState state = StartAt(day, month, year, yearStepStarted);
    // QVERIFY returns from the slot at the first unknown caption, leaving the remaining buttons
    // unpressed.
    for (const QString& button : buttons) QVERIFY(Press(state, button, kToday));
    QTEST(Q(state.fields.day), "dayField");
    QTEST(Q(state.fields.month), "monthField");
    QTEST(Q(state.fields.year), "yearField");
    // Checked for every row, so no button may change a number without rewriting its field, or the
    // reverse.
    QVERIFY(FieldsMatchNumbers(state));
    QTEST(StepFlags(state), "flags");
    QTEST(state.YearStepStarted, "yearStepStartedAfter");
  }

  // With the Gregorian rule everywhere, the day buttons walk the real calendar.
  void dayStepsWalkTheCalendar() {
    // From 31 Dec 1899 the loop presses d+ 73,779 times, expecting each day from 1 Jan 1900 to 31
    // Dec 2101, crossing the common 1900 and 2100 and the leap 2000.
    DateStepState up = StartAt(QDate(1899, 12, 31));
    for (QDate expected(1900, 1, 1); expected.year() <= 2101; expected = expected.addDays(1)) {
      DateStepper::DayUp(up);
      QVERIFY2(StateDate(up) == expected && FieldsMatchNumbers(up),
               qPrintable(expected.toString(Qt::ISODate)));
    }
    // The same walk downward, ending at 1 Jan 1899 when the expected year falls to 1898.
    DateStepState down = StartAt(QDate(2101, 12, 31));
    for (QDate expected(2101, 12, 30); expected.year() >= 1899; expected = expected.addDays(-1)) {
      DateStepper::DayDown(down);
      QVERIFY2(StateDate(down) == expected && FieldsMatchNumbers(down),
               qPrintable(expected.toString(Qt::ISODate)));
    }
  }

  // Month steps from every day of a leap and a common year land on a real date, never on
  // 29 February, and keep the year.
  void monthStepsLandOnRealDates() {
    // 2004 is a leap year and 2005 a common one, so February endings differ between them.
    for (int year : {2004, 2005}) {
      for (QDate start(year, 1, 1); start.year() == year; start = start.addDays(1)) {
        for (bool upward : {true, false}) {
          DateStepState state = StartAt(start);
          // Picks the button by direction; each start gets a fresh state.
          upward ? DateStepper::MonthUp(state) : DateStepper::MonthDown(state);
          const QDate landed = StateDate(state);
          const QString where = start.toString(Qt::ISODate) +
                                (upward ? QStringLiteral(" m+") : QStringLiteral(" m-"));
          QVERIFY2(landed.isValid() && FieldsMatchNumbers(state), qPrintable(where));
          // Per the table, m+ from 29 Jan 2004 gives 1 Feb and m- from 31 Mar 2004 gives 28 Feb,
          // so the leap day is never reached by month steps.
          QVERIFY2(!(landed.month() == 2 && landed.day() == 29), qPrintable(where));
          // Holds because December m+ and January m- wrap only the month.
          QVERIFY2(landed.year() == year, qPrintable(where));
        }
      }
    }
  }

  // Both year buttons cycle through the same 101 years.
  void yearButtonsCycleThroughTheSameRange() {
    // 1950 to 2050 inclusive is 101 years. Starting from 2000 with stepping started, 50 presses
    // upward reach 2050, the 51st wraps to 1950, and the 101st lands on 2000 again; downward
    // mirrors this.
    for (bool upward : {true, false}) {
      DateStepState state = StartAt(QDate(2000, 6, 1));
      QSet<int> seen;
      for (int press = 0; press < 101; ++press) {
        upward ? DateStepper::YearUp(state, kToday) : DateStepper::YearDown(state, kToday);
        QVERIFY(state.CurYear >= 1950 && state.CurYear <= 2050);
        seen.insert(state.CurYear);
      }
      // 101 distinct years in 101 presses means each year in the range is visited exactly once.
      QCOMPARE(seen.size(), 101);
      QCOMPARE(state.CurYear, 2000);
    }
  }
};

// No window is made, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestDateStepper)
#include "test_date_stepper.moc"
