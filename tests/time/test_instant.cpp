#include <QtTest>
#include <cmath>

#include "time/instant.h"
#include "time/time_constants.h"

Q_DECLARE_METATYPE(CalendarDate)

namespace {

// Days from J2000.0 (UT) of a year counted as the delta T polynomials count it.
double UtDaysOfYear(double year) {
  constexpr double kDaysPerTropicalYear = 365.24217;
  constexpr double kJanuary15 = 14;  // days from J2000.0 to the fit's year 2000.0
  return (year - 2000) * kDaysPerTropicalYear + kJanuary15;
}

// A double of days near J2000 carries about 1e-11 days, a microsecond; a conversion and its
// inverse may lose a few of those.
constexpr double kRoundTripSeconds = 1e-4;

}  // namespace

class TestInstant : public QObject {
  Q_OBJECT

 private slots:
  // The ISO text and Unix seconds, both ways.
  void isoText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("unix");
    QTest::newRow("epoch") << "1970-01-01T00:00:00Z" << 0.0;
    QTest::newRow("leap day") << "2024-02-29T23:59:59Z" << 1709251199.0;
    QTest::newRow("before the epoch") << "1950-06-15T06:30:00Z" << -616872600.0;
    QTest::newRow("year 2000 is leap") << "2000-02-29T00:00:00Z" << 951782400.0;
    QTest::newRow("far future") << "2099-12-31T12:00:00Z" << 4102401600.0;
    QTest::newRow("first second of year 1") << "0001-01-01T00:00:00Z" << -62135596800.0;
    QTest::newRow("last second of year 9999") << "9999-12-31T23:59:59Z" << 253402300799.0;
    QTest::newRow("second before the epoch") << "1969-12-31T23:59:59Z" << -1.0;
  }

  void isoText() {
    QFETCH(QString, text);
    QFETCH(double, unix);
    const auto parsed = Instant::FromIsoText(text.toStdString());
    QVERIFY(parsed);
    QCOMPARE(parsed->UnixSeconds(), unix);
    QCOMPARE(QString::fromStdString(Instant::FromUnixSeconds(unix).IsoText()), text);
    QCOMPARE(QString::fromStdString(Instant::FromUnixSeconds(unix + 0.4).IsoText()), text);
    QCOMPARE(QString::fromStdString(Instant::FromUnixSeconds(unix - 0.4).IsoText()), text);
  }

  void isoTextRejects_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("no Z") << "2024-01-01T00:00:00";
    QTest::newRow("month 13") << "2024-13-01T00:00:00Z";
    QTest::newRow("month 0") << "2024-00-01T00:00:00Z";
    QTest::newRow("day 0") << "2024-01-00T00:00:00Z";
    QTest::newRow("30 February") << "2024-02-30T00:00:00Z";
    QTest::newRow("29 February 1900") << "1900-02-29T00:00:00Z";
    QTest::newRow("hour 24") << "2024-01-01T24:00:00Z";
    QTest::newRow("minute 60") << "2024-01-01T00:60:00Z";
    QTest::newRow("second 60") << "2024-01-01T00:00:60Z";
    QTest::newRow("space for T") << "2024-01-01 00:00:00Z";
    QTest::newRow("sign in a field") << "2024-01-+1T00:00:00Z";
    QTest::newRow("year 0") << "0000-01-01T00:00:00Z";
    QTest::newRow("five-digit year") << "10000-01-01T00:00:00Z";
    QTest::newRow("offset instead of Z") << "2024-01-01T00:00:00+01:00";
    QTest::newRow("trailing space") << "2024-01-01T00:00:00Z ";
    QTest::newRow("empty") << "";
  }

  void isoTextRejects() {
    QFETCH(QString, text);
    QVERIFY(!Instant::FromIsoText(text.toStdString()));
  }

  void isoTextOutsideItsYears() {
    QCOMPARE(Instant::FromUnixSeconds(-62135596800.0 - 1).IsoText(), std::string());
    QCOMPARE(Instant::FromUnixSeconds(253402300799.0 + 1).IsoText(), std::string());
    QCOMPARE(Instant::FromUnixSeconds(1e300).IsoText(), std::string());
    QCOMPARE(Instant::NotAnInstant().IsoText(), std::string());
    QCOMPARE(Instant::FromUnixSeconds(HUGE_VAL).IsoText(), std::string());
    // Half a second rounds up, into the next day.
    QCOMPARE(Instant::FromUnixSeconds(86399.5).IsoText(), std::string("1970-01-02T00:00:00Z"));
  }

  // The epochs of the Julian-day counts, by their published calendar dates.
  void julianDay_data() {
    QTest::addColumn<CalendarDate>("date");
    QTest::addColumn<double>("secondsOfDay");
    QTest::addColumn<double>("julianDay");
    QTest::newRow("J2000.0") << CalendarDate{2000, 1, 1} << 43200.0 << 2451545.0;
    QTest::newRow("Unix epoch") << CalendarDate{1970, 1, 1} << 0.0 << 2440587.5;
    QTest::newRow("modified Julian day 0") << CalendarDate{1858, 11, 17} << 0.0 << 2400000.5;
    QTest::newRow("Julian day 0 (4714 BC)") << CalendarDate{-4713, 11, 24} << 43200.0 << 0.0;
    QTest::newRow("B1900.0 day") << CalendarDate{1900, 1, 1} << 0.0 << 2415020.5;
    QTest::newRow("2024 leap day, 18 h") << CalendarDate{2024, 2, 29} << 64800.0 << 2460370.25;
  }

  void julianDay() {
    QFETCH(CalendarDate, date);
    QFETCH(double, secondsOfDay);
    QFETCH(double, julianDay);
    const Instant instant = Instant::FromUtc(date, secondsOfDay);
    QCOMPARE(instant.JulianDayUtc(), julianDay);
    QCOMPARE(instant.DaysSinceJ2000(), julianDay - Constants::kJulianDayJ2000);
    QCOMPARE(Instant::FromJulianDayUtc(julianDay).UnixSeconds(), instant.UnixSeconds());
    QCOMPARE(Instant::FromDaysSinceJ2000(julianDay - Constants::kJulianDayJ2000).UnixSeconds(),
             instant.UnixSeconds());
    QVERIFY(instant.UtcDate() == date);
    QCOMPARE(instant.UtcSecondsOfDay(), secondsOfDay);
  }

  void utcDateAndTimeOfDay_data() {
    QTest::addColumn<double>("unix");
    QTest::addColumn<CalendarDate>("date");
    QTest::addColumn<double>("secondsOfDay");
    QTest::newRow("epoch") << 0.0 << CalendarDate{1970, 1, 1} << 0.0;
    QTest::newRow("a second before it") << -1.0 << CalendarDate{1969, 12, 31} << 86399.0;
    QTest::newRow("a quarter second before it") << -0.25 << CalendarDate{1969, 12, 31} << 86399.75;
    QTest::newRow("a day before it") << -86400.0 << CalendarDate{1969, 12, 31} << 0.0;
    QTest::newRow("leap day evening") << 1709251199.0 << CalendarDate{2024, 2, 29} << 86399.0;
    QTest::newRow("year 1") << -62135596800.0 + 3600 << CalendarDate{1, 1, 1} << 3600.0;
  }

  void utcDateAndTimeOfDay() {
    QFETCH(double, unix);
    QFETCH(CalendarDate, date);
    QFETCH(double, secondsOfDay);
    const Instant instant = Instant::FromUnixSeconds(unix);
    QVERIFY(instant.UtcDate() == date);
    QCOMPARE(instant.UtcSecondsOfDay(), secondsOfDay);
    QCOMPARE(Instant::FromUtc(date, secondsOfDay).UnixSeconds(), unix);
  }

  void fromUtcPassesTheDay() {
    const CalendarDate date{2024, 3, 1};
    QVERIFY(Instant::FromUtc(date, -1).UtcDate() == (CalendarDate{2024, 2, 29}));
    QVERIFY(Instant::FromUtc(date, 86400).UtcDate() == (CalendarDate{2024, 3, 2}));
  }

  // Delta T against the values the polynomials were fitted to (Morrison and Stephenson for the
  // older centuries, given to 10 s; observed values since 1600, given to 0.1 s).
  void deltaT_data() {
    QTest::addColumn<double>("year");
    QTest::addColumn<double>("publishedSeconds");
    QTest::addColumn<double>("toleranceSeconds");
    constexpr double kOldFit = 5;      // the fit stays within 4 s of values rounded to 10 s
    constexpr double kObserved = 0.5;  // values given to 0.1 s, polynomials to a few tenths
    QTest::newRow("year 0") << 0.0 << 10580.0 << kOldFit;
    QTest::newRow("500") << 500.0 << 5710.0 << kOldFit;
    QTest::newRow("1000") << 1000.0 << 1570.0 << kOldFit;
    QTest::newRow("1500") << 1500.0 << 200.0 << kOldFit;
    QTest::newRow("1600") << 1600.0 << 120.0 << kObserved;
    QTest::newRow("1700") << 1700.0 << 8.8 << kObserved;
    QTest::newRow("1800") << 1800.0 << 13.7 << kObserved;
    QTest::newRow("1900") << 1900.0 << -2.7 << kObserved;
    QTest::newRow("1950") << 1950.0 << 29.1 << kObserved;
    QTest::newRow("2000") << 2000.0 << 63.8 << kObserved;
  }

  void deltaT() {
    QFETCH(double, year);
    QFETCH(double, publishedSeconds);
    QFETCH(double, toleranceSeconds);
    const double seconds = DeltaTSeconds(UtDaysOfYear(year));
    QVERIFY2(std::fabs(seconds - publishedSeconds) <= toleranceSeconds,
             qPrintable(QString::number(seconds, 'f', 2)));
    // The instant's own offset is the same polynomial (at its own UT days: the way through Unix
    // seconds may move the instant off a polynomial's first day by a rounding).
    const Instant instant = Instant::FromDaysSinceJ2000(UtDaysOfYear(year));
    const double utDays = instant.DaysSinceJ2000();
    QCOMPARE(instant.DeltaTSeconds(), DeltaTSeconds(utDays));
    QCOMPARE(instant.TtDaysSinceJ2000(),
             utDays + DeltaTSeconds(utDays) / Constants::kSecondsPerDay);
  }

  // Each polynomial hands over to the next without a jump (a wrong coefficient shows here).
  void deltaTJoins() {
    constexpr double kJoinSeconds = 0.5;
    constexpr double kHalfDay = 0.5 / 365.25;  // years
    for (const double year : {-500., 500., 1600., 1700., 1800., 1860., 1900., 1920., 1941., 1961.,
                              1986., 2005., 2050., 2150.}) {
      const double before = DeltaTSeconds(UtDaysOfYear(year - kHalfDay));
      const double after = DeltaTSeconds(UtDaysOfYear(year + kHalfDay));
      QVERIFY2(std::fabs(after - before) <= kJoinSeconds,
               qPrintable(QStringLiteral("%1: %2 -> %3").arg(year).arg(before).arg(after)));
    }
    // Far outside the fitted centuries the long-term parabola -20 + 32 u^2 holds.
    QCOMPARE(qRound(DeltaTSeconds(UtDaysOfYear(-1780))), -20 + 32 * 36 * 36);
  }

  // From TT back to UT settles delta T, where it changes fast too.
  void ttRoundTrip_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("J2000") << "2000-01-01T12:00:00Z";
    QTest::newRow("now-ish") << "2026-12-14T00:00:00Z";
    QTest::newRow("year 1") << "0001-01-01T00:00:00Z";
    QTest::newRow("year 1700 join") << "1700-01-15T00:00:00Z";
    QTest::newRow("year 9999") << "9999-12-31T23:59:59Z";
  }

  void ttRoundTrip() {
    QFETCH(QString, text);
    const Instant instant = *Instant::FromIsoText(text.toStdString());
    const Instant back = Instant::FromTtDaysSinceJ2000(instant.TtDaysSinceJ2000());
    // Far from J2000 a double of days holds only tens of microseconds.
    const double tolerance =
        kRoundTripSeconds * std::max(1.0, std::fabs(instant.DaysSinceJ2000()) / 36525);
    QVERIFY2(std::fabs(back.SecondsSince(instant)) <= tolerance,
             qPrintable(QString::number(back.SecondsSince(instant), 'g', 3)));
    QVERIFY(instant.TtDaysSinceJ2000() > instant.DaysSinceJ2000());
  }

  void arithmeticAndOrder() {
    const Instant a = *Instant::FromIsoText("2024-02-28T12:00:00Z");
    const Instant b = a.PlusDays(1.5);
    QCOMPARE(b.IsoText(), std::string("2024-03-01T00:00:00Z"));
    QCOMPARE(b.SecondsSince(a), 1.5 * 86400);
    QCOMPARE(a.SecondsSince(b), -1.5 * 86400);
    QCOMPARE(a.PlusSeconds(-43200).IsoText(), std::string("2024-02-28T00:00:00Z"));
    QVERIFY(a < b && a <= b && b > a && b >= a && a != b && !(a == b));
    QVERIFY(a == Instant::FromUnixSeconds(a.UnixSeconds()));
    QCOMPARE(Instant().UnixSeconds(), 0.0);
  }

  void notAnInstant() {
    const Instant nan = Instant::NotAnInstant();
    QVERIFY(!nan.IsFinite());
    QVERIFY(!Instant::FromUnixSeconds(HUGE_VAL).IsFinite());
    QVERIFY(!Instant::FromUnixSeconds(-HUGE_VAL).IsFinite());
    QVERIFY(Instant::FromUnixSeconds(-1e12).IsFinite());
    QVERIFY(!(nan == nan) && !(nan < Instant()) && !(nan > Instant()) && nan != nan);
    QVERIFY(!nan.PlusDays(1).IsFinite());
    QVERIFY(std::isnan(nan.DaysSinceJ2000()) && std::isnan(nan.TtDaysSinceJ2000()));
    QVERIFY(!nan.UtcDate().IsValid());
    QVERIFY(!Instant::FromUnixSeconds(HUGE_VAL).UtcDate().IsValid());
  }
};

QTEST_GUILESS_MAIN(TestInstant)
#include "test_instant.moc"
