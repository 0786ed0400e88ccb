/*
 * Tests CalendarDate's day count from 1970-01-01 against fixed values, and against Qt's own count
 * for every day of years 1 to 9999. It also checks validity, day arithmetic, ordering and month
 * lengths. Each fixed value is checked both ways: date to count, count to date, and through
 * PlusDays and DaysSince.
 */
#include <QDate>
#include <QtTest>

#include "time/calendar_date.h"

Q_DECLARE_METATYPE(CalendarDate)

namespace {

// Qt's Julian day of 1970-01-01; Qt counts days on its own, so it checks ours.
constexpr qint64 kQtJulianDayOfUnixEpoch = 2440588;

// Unpadded, as in 2024-2-9; used only in failure messages.
QString Text(const CalendarDate& d) {
  return QStringLiteral("%1-%2-%3").arg(d.year).arg(d.month).arg(d.day);
}

}  // namespace

class TestCalendarDate : public QObject {
  Q_OBJECT

 private slots:
  void daysSinceUnixEpoch_data() {
    QTest::addColumn<CalendarDate>("date");
    QTest::addColumn<qlonglong>("days");
    QTest::newRow("epoch") << CalendarDate{1970, 1, 1} << 0LL;
    QTest::newRow("day before the epoch") << CalendarDate{1969, 12, 31} << -1LL;
    // The 30 years from 1970 give 30 * 365 + 7 leap days = 10957, plus 31 + 28 days before 29
    // February: 11016.
    QTest::newRow("leap day 2000") << CalendarDate{2000, 2, 29} << 11016LL;
    QTest::newRow("day after leap day 2000") << CalendarDate{2000, 3, 1} << 11017LL;
    // 1900-01-01 is -25567. Adding 59 days for January and a 28-day February gives -25508, where a
    // 29-day February would give -25507.
    QTest::newRow("1900 is not leap") << CalendarDate{1900, 3, 1} << -25508LL;
    QTest::newRow("first day of year 1") << CalendarDate{1, 1, 1} << -719162LL;
    QTest::newRow("last day of year 9999") << CalendarDate{9999, 12, 31} << 2932896LL;
    QTest::newRow("year 0 is leap") << CalendarDate{0, 3, 1} << -719468LL;
    // Proleptic Gregorian year -4713 is 4714 BC. The count is minus the Julian day of the epoch,
    // kQtJulianDayOfUnixEpoch.
    QTest::newRow("Julian day 0") << CalendarDate{-4713, 11, 24} << -2440588LL;
  }

  void daysSinceUnixEpoch() {
    QFETCH(CalendarDate, date);
    QFETCH(qlonglong, days);
    QVERIFY(date.IsValid());
    QCOMPARE(date.DaysSinceUnixEpoch(), days);
    // The count must map back to the same date, and PlusDays and DaysSince must both agree with
    // it.
    QVERIFY(CalendarDate::FromDaysSinceUnixEpoch(days) == date);
    QVERIFY(date.PlusDays(-days) == (CalendarDate{1970, 1, 1}));
    QCOMPARE(date.DaysSince(CalendarDate{1970, 1, 1}), days);
  }

  // Every day of years 1 to 9999, one after the other, against Qt's own day count.
  void everyDayAgainstQt() {
    const long long first = CalendarDate{1, 1, 1}.DaysSinceUnixEpoch();
    const long long last = CalendarDate{9999, 12, 31}.DaysSinceUnixEpoch();
    // Starts from the day before year 1, so the first strict-order check in the loop has a date to
    // compare against.
    CalendarDate previous = CalendarDate::FromDaysSinceUnixEpoch(first - 1);
    QVERIFY(previous == (CalendarDate{0, 12, 31}));
    for (long long days = first; days <= last; ++days) {
      const CalendarDate date = CalendarDate::FromDaysSinceUnixEpoch(days);
      // Qt's Julian day is this count shifted by 2440588, the Julian day of 1970-01-01.
      const QDate qt = QDate::fromJulianDay(days + kQtJulianDayOfUnixEpoch);
      // Each day must match Qt field by field, be valid, lie after the previous day and count back
      // to itself. The first mismatch fails the test.
      if (date.year != qt.year() || date.month != qt.month() || date.day != qt.day() ||
          !date.IsValid() || !(previous < date) || date.DaysSinceUnixEpoch() != days) {
        QFAIL(qPrintable(QStringLiteral("day %1: %2, Qt %3")
                             .arg(days)
                             .arg(Text(date), qt.toString(Qt::ISODate))));
      }
      previous = date;
    }
  }

  void validity_data() {
    QTest::addColumn<CalendarDate>("date");
    QTest::addColumn<bool>("valid");
    QTest::newRow("29 February 2024") << CalendarDate{2024, 2, 29} << true;
    QTest::newRow("29 February 2023") << CalendarDate{2023, 2, 29} << false;
    // 1900 divides by 100 but not by 400, so it is not leap; 2000 divides by 400.
    QTest::newRow("29 February 1900") << CalendarDate{1900, 2, 29} << false;
    QTest::newRow("29 February 2000") << CalendarDate{2000, 2, 29} << true;
    QTest::newRow("31 April") << CalendarDate{2024, 4, 31} << false;
    QTest::newRow("31 December") << CalendarDate{2024, 12, 31} << true;
    QTest::newRow("day 0") << CalendarDate{2024, 1, 0} << false;
    QTest::newRow("month 0") << CalendarDate{2024, 0, 1} << false;
    QTest::newRow("month 13") << CalendarDate{2024, 13, 1} << false;
    QTest::newRow("negative month") << CalendarDate{2024, -1, 1} << false;
    // Year 0 divides by 400 and is leap in this proleptic count.
    QTest::newRow("year 0") << CalendarDate{0, 2, 29} << true;
  }

  void validity() {
    QFETCH(CalendarDate, date);
    QFETCH(bool, valid);
    QCOMPARE(date.IsValid(), valid);
  }

  void plusDays_data() {
    QTest::addColumn<CalendarDate>("from");
    QTest::addColumn<qlonglong>("days");
    QTest::addColumn<CalendarDate>("to");
    QTest::newRow("into a leap day")
        << CalendarDate{2024, 2, 28} << 1LL << CalendarDate{2024, 2, 29};
    QTest::newRow("over a leap day")
        << CalendarDate{2024, 2, 28} << 2LL << CalendarDate{2024, 3, 1};
    QTest::newRow("over the year's end")
        << CalendarDate{2026, 12, 31} << 1LL << CalendarDate{2027, 1, 1};
    QTest::newRow("back over the year's end")
        << CalendarDate{2027, 1, 1} << -1LL << CalendarDate{2026, 12, 31};
    QTest::newRow("a leap year") << CalendarDate{2024, 1, 1} << 366LL << CalendarDate{2025, 1, 1};
    QTest::newRow("nothing") << CalendarDate{2024, 5, 5} << 0LL << CalendarDate{2024, 5, 5};
  }

  void plusDays() {
    QFETCH(CalendarDate, from);
    QFETCH(qlonglong, days);
    QFETCH(CalendarDate, to);
    QVERIFY2(from.PlusDays(days) == to, qPrintable(Text(from.PlusDays(days))));
    // DaysSince must undo PlusDays, keeping the sign for negative steps.
    QCOMPARE(to.DaysSince(from), days);
  }

  void comparisons() {
    // b and c share a year while a and b do not, so ordering is checked both across and within a
    // year.
    const CalendarDate a{2024, 12, 31}, b{2025, 1, 1}, c{2025, 2, 1};
    QVERIFY(a < b && b < c && a < c);
    QVERIFY(a <= a && a >= a && !(a < a) && !(a > a));
    QVERIFY(c > b && c >= b && b != c && !(b == c));
    QVERIFY((CalendarDate{2025, 1, 1}) == b);
  }

  void daysInMonth() {
    QCOMPARE(CalendarDate::DaysInMonth(2024, 2), 29);
    QCOMPARE(CalendarDate::DaysInMonth(2100, 2), 28);
    QCOMPARE(CalendarDate::DaysInMonth(2024, 9), 30);
    // A month outside 1 to 12 gives 0 rather than a length.
    QCOMPARE(CalendarDate::DaysInMonth(2024, 13), 0);
    // 2400 divides by 400 and is leap; 2200 divides by 100 only.
    QVERIFY(CalendarDate::IsLeapYear(2400) && !CalendarDate::IsLeapYear(2200));
  }
};

QTEST_GUILESS_MAIN(TestCalendarDate)
#include "test_calendar_date.moc"
