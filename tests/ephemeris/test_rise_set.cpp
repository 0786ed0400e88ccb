#include <QFile>
#include <QtTest>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "ephemeris/moon_rise_set.h"
#include "text/constants.h"

namespace {

// The series keep the Moon's place to a few arcminutes; at the shallow angles of 70 degrees
// north that moves a rise or set by a few minutes (the reference rows differ by 4.3 at most).
constexpr double kToleranceMinutes = 6;
// Over the whole reference the errors average out well below a minute (0.73 min RMS); only a
// few shallow risings far north take several minutes.
constexpr double kRmsToleranceMinutes = 1.0;
constexpr double kMinutesPerDay = 1440;
constexpr double kDayNumberTolerance = 1e-9;  // days; whole and half days are exact in double

const char* const kReferenceFile = SELENARA_SOURCE_DIR "/tests/data/riseset/reference.tsv";

// Reference minutes after local midnight, or NaN for no event that day.
double ReferenceMinutes(const QString& cell) {
  return cell == QLatin1String("-") ? std::numeric_limits<double>::quiet_NaN() : cell.toDouble();
}

std::optional<double> OurMinutes(bool found, int hour, int minute) {
  if (!found) return std::nullopt;
  return hour * 60.0 + minute;
}

bool NearDayEdge(double minutes) {
  return minutes <= kToleranceMinutes || minutes >= kMinutesPerDay - kToleranceMinutes;
}

struct ErrorStats {
  int count = 0;
  double maxAbs = 0;
  double sumSquares = 0;
  void Add(double error) {
    ++count;
    maxAbs = std::max(maxAbs, std::fabs(error));
    sumSquares += error * error;
  }
  double Rms() const { return count > 0 ? std::sqrt(sumSquares / count) : 0; }
};

struct ReferenceRow {
  QString name;
  MoonRiseSetInput input;
  double rise = 0;  // minutes after local midnight, NaN for none
  double set = 0;
  int endUp = 0;
};

// The rows of the reference file; nothing when it cannot be read or a row is malformed.
std::optional<std::vector<ReferenceRow>> ReadReference() {
  QFile file(QString::fromLatin1(kReferenceFile));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return std::nullopt;
  std::vector<ReferenceRow> rows;
  while (!file.atEnd()) {
    const QString line = QString::fromUtf8(file.readLine()).trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    const QStringList c = line.split(QLatin1Char('\t'));
    if (c.size() != 12) return std::nullopt;
    ReferenceRow row;
    row.input.LatitudeDeg = c[1].toDouble();
    row.input.LongitudeDeg = c[2].toDouble();
    row.input.HoursToUniversal = c[3].toDouble();
    row.input.Year = c[4].toDouble();
    row.input.Month = c[5].toDouble();
    row.input.Day = c[6].toDouble();
    row.name = c[0] + QLatin1Char(' ') + c[4] + QLatin1Char('-') + c[5] + QLatin1Char('-') + c[6];
    if (c[8].toInt() > 1) row.name += QStringLiteral(" (two rises)");
    if (c[10].toInt() > 1) row.name += QStringLiteral(" (two sets)");
    row.rise = ReferenceMinutes(c[7]);
    row.set = ReferenceMinutes(c[9]);
    row.endUp = c[11].toInt();
    rows.push_back(row);
  }
  return rows;
}

}  // namespace

Q_DECLARE_METATYPE(MoonRiseSetInput)

class TestRiseSet : public QObject {
  Q_OBJECT

 private slots:
  void dayNumber_data() {
    QTest::addColumn<double>("year");
    QTest::addColumn<double>("month");
    QTest::addColumn<double>("day");
    QTest::addColumn<double>("expected");
    // Julian days less 2451545 from the standard calendar conversion (Gregorian from 1582 on).
    QTest::newRow("2000-01-01") << 2000.0 << 1.0 << 1.0 << -0.5;
    QTest::newRow("1999-12-31") << 1999.0 << 12.0 << 31.0 << -1.5;
    QTest::newRow("2024-02-29 leap day") << 2024.0 << 2.0 << 29.0 << 8824.5;
    QTest::newRow("2024-03-01") << 2024.0 << 3.0 << 1.0 << 8825.5;
    QTest::newRow("1900-02-28") << 1900.0 << 2.0 << 28.0 << -36466.5;
    QTest::newRow("1900-03-01 no leap day") << 1900.0 << 3.0 << 1.0 << -36465.5;
    QTest::newRow("2100-03-01") << 2100.0 << 3.0 << 1.0 << 36583.5;
    QTest::newRow("1582-10-15 first Gregorian day") << 1582.0 << 10.0 << 15.0 << -152384.5;
    QTest::newRow("1582-10-04 still Gregorian") << 1582.0 << 10.0 << 4.0 << -152395.5;
    QTest::newRow("1582-01-01 Gregorian") << 1582.0 << 1.0 << 1.0 << -152671.5;
    QTest::newRow("1581-12-31 Julian") << 1581.0 << 12.0 << 31.0 << -152662.5;
    QTest::newRow("1066-10-14 Julian") << 1066.0 << 10.0 << 14.0 << -340844.5;
    QTest::newRow("1000-01-01 Julian") << 1000.0 << 1.0 << 1.0 << -365237.5;
    QTest::newRow("0001-01-01 Julian") << 1.0 << 1.0 << 1.0 << -730121.5;
    QTest::newRow("year 0 Julian") << 0.0 << 1.0 << 1.0 << -730487.5;
    QTest::newRow("-500-03-01 Julian") << -500.0 << 3.0 << 1.0 << -913052.5;
    QTest::newRow("time of day") << 2000.0 << 1.0 << 1.75 << 0.25;
    QTest::newRow("Julian time of day") << 1581.0 << 12.0 << 31.25 << -152662.25;
  }

  void dayNumber() {
    QFETCH(double, year);
    QFETCH(double, month);
    QFETCH(double, day);
    QFETCH(double, expected);
    QVERIFY2(std::fabs(DayNumber(year, month, day) - expected) < kDayNumberTolerance,
             qPrintable(QString::number(DayNumber(year, month, day), 'f', 6)));
  }

  void interpolate3_data() {
    QTest::addColumn<double>("p");
    QTest::addColumn<double>("expected");
    // Samples of f(x) = 3x^2 - 2x + 1 at 0, 0.5 and 1: the quadratic is reproduced exactly.
    for (double p : {0.0, 0.25, 0.5, 0.75, 1.0, 1.5, -0.5}) {
      QTest::newRow(qPrintable(QString::number(p))) << p << 3 * p * p - 2 * p + 1;
    }
  }

  void interpolate3() {
    QFETCH(double, p);
    QFETCH(double, expected);
    const double f0 = 1;
    const double f1 = 0.75;
    const double f2 = 2;
    QVERIFY(std::fabs(Interpolate3(f0, f1, f2, p) - expected) < 1e-12);
  }

  void moonPositionPlausible() {
    // 2024 March 25, full moon near the ascending node: opposite the Sun, close to the equator.
    const MoonSample sample = MoonPosition(DayNumber(2024, 3, 25));
    const double raHours = std::fmod(sample.RightAscensionRad * 12 / Constants::kPi + 48, 24);
    const double decDeg = sample.DeclinationRad * 180 / Constants::kPi;
    QVERIFY2(raHours > 11.5 && raHours < 13, qPrintable(QString::number(raHours)));
    QVERIFY2(std::fabs(decDeg) < 5, qPrintable(QString::number(decDeg)));
    QVERIFY(sample.DistanceEarthRadii > 55 && sample.DistanceEarthRadii < 65);
  }

  void againstReference_data() {
    QTest::addColumn<MoonRiseSetInput>("input");
    QTest::addColumn<double>("refRise");
    QTest::addColumn<double>("refSet");
    QTest::addColumn<int>("refEndUp");

    const std::optional<std::vector<ReferenceRow>> rows = ReadReference();
    QVERIFY2(rows, kReferenceFile);
    QVERIFY(rows->size() > 100);
    for (const ReferenceRow& row : *rows) {
      QTest::newRow(qPrintable(row.name)) << row.input << row.rise << row.set << row.endUp;
    }
  }

  // Each event within the tolerance of the reference's last event of that kind; an event that
  // only one side finds must lie at the edge of the day, where the other puts it in the next.
  void againstReference() {
    QFETCH(MoonRiseSetInput, input);
    QFETCH(double, refRise);
    QFETCH(double, refSet);
    QFETCH(int, refEndUp);
    const MoonRiseSetResult r = MoonRiseSet(input);
    const struct {
      const char* kind;
      std::optional<double> ours;
      double reference;
    } events[] = {{"rise", OurMinutes(r.RiseFound, r.RiseHour, r.RiseMinute), refRise},
                  {"set", OurMinutes(r.SetFound, r.SetHour, r.SetMinute), refSet}};
    for (const auto& e : events) {
      const bool refFound = !std::isnan(e.reference);
      if (e.ours && refFound) {
        const double error = *e.ours - e.reference;
        QVERIFY2(std::fabs(error) <= kToleranceMinutes,
                 qPrintable(QStringLiteral("%1 off by %2 min").arg(e.kind).arg(error)));
      } else if (e.ours) {
        QVERIFY2(NearDayEdge(*e.ours), qPrintable(QStringLiteral("extra %1").arg(e.kind)));
      } else if (refFound) {
        QVERIFY2(NearDayEdge(e.reference), qPrintable(QStringLiteral("missed %1").arg(e.kind)));
      }
    }
    if (!r.RiseFound && !r.SetFound && std::isnan(refRise) && std::isnan(refSet)) {
      QCOMPARE(r.EndAltitudeSign, refEndUp);
    }
  }

  void hour24() {
    // Tromso, 2024 September 15: the Moon sets in the last half minute of the day (the
    // reference puts it 2.8 minutes into the next day, within the tolerance).
    MoonRiseSetInput input;
    input.Year = 2024;
    input.Month = 9;
    input.Day = 15;
    input.LatitudeDeg = 69.65;
    input.LongitudeDeg = 18.96;
    input.HoursToUniversal = -1;
    const MoonRiseSetResult r = MoonRiseSet(input);
    QVERIFY(r.SetFound);
    QCOMPARE(r.SetHour, 24);
    QCOMPARE(r.SetMinute, 0);
    // A quarter degree east, a minute earlier: the set moves the set to 23:59, never to a minute
    // of 60.
    input.LongitudeDeg += 0.25;
    const MoonRiseSetResult west = MoonRiseSet(input);
    QVERIFY(west.SetFound);
    QCOMPARE(west.SetHour * 60 + west.SetMinute, 23 * 60 + 59);
  }

  void laterOfTwo_data() {
    QTest::addColumn<double>("day");
    QTest::addColumn<bool>("rises");
    QTest::addColumn<int>("laterMinutes");
    // Tromso, June 2025, from the reference table: the later event of the day.
    QTest::newRow("2025-06-18 two rises") << 18.0 << true << 23 * 60 + 48;
    QTest::newRow("2025-06-29 two sets") << 29.0 << false << 23 * 60 + 43;
  }

  void laterOfTwo() {
    QFETCH(double, day);
    QFETCH(bool, rises);
    QFETCH(int, laterMinutes);
    MoonRiseSetInput input;
    input.Year = 2025;
    input.Month = 6;
    input.Day = day;
    input.LatitudeDeg = 69.65;
    input.LongitudeDeg = 18.96;
    input.HoursToUniversal = -1;
    const MoonRiseSetResult r = MoonRiseSet(input);
    QVERIFY(rises ? r.RiseFound : r.SetFound);
    const int minutes = rises ? r.RiseHour * 60 + r.RiseMinute : r.SetHour * 60 + r.SetMinute;
    QVERIFY2(std::abs(minutes - laterMinutes) <= kToleranceMinutes,
             qPrintable(QString::number(minutes)));
  }

  void timesAreClockTimes() {
    const double places[][3] = {{-33.87, 151.21, -10}, {51.51, -0.13, 0}, {69.65, 18.96, -1}};
    int events = 0;
    for (const auto& place : places) {
      for (int dayOfYear = 1; dayOfYear <= 366; ++dayOfYear) {
        MoonRiseSetInput input;
        input.Year = 2024;
        input.Month = 1;
        input.Day = dayOfYear;  // the day number runs on past the month's end
        input.LatitudeDeg = place[0];
        input.LongitudeDeg = place[1];
        input.HoursToUniversal = place[2];
        const MoonRiseSetResult r = MoonRiseSet(input);
        const struct {
          bool found;
          int hour, minute;
        } times[] = {{r.RiseFound, r.RiseHour, r.RiseMinute}, {r.SetFound, r.SetHour, r.SetMinute}};
        for (const auto& t : times) {
          if (!t.found) continue;
          ++events;
          QVERIFY(t.hour >= 0 && t.hour <= 24);
          QVERIFY(t.minute >= 0 && t.minute <= 59);
          if (t.hour == 24) QCOMPARE(t.minute, 0);
        }
        if (!r.RiseFound && !r.SetFound) QVERIFY(r.EndAltitudeSign != 0);
      }
    }
    QVERIFY(events > 1500);
  }

  void nonFiniteInputFindsNothing() {
    for (double bad :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
      MoonRiseSetInput input;
      input.Year = 2024;
      input.Month = 1;
      input.Day = 1;
      input.LatitudeDeg = bad;
      const MoonRiseSetResult r = MoonRiseSet(input);
      QVERIFY(!r.RiseFound && !r.SetFound);
      QCOMPARE(r.EndAltitudeSign, 0);
    }
  }

  // The whole reference at once: the worst event and the spread over all of them.
  void errorsOverTheReference() {
    const std::optional<std::vector<ReferenceRow>> rows = ReadReference();
    QVERIFY2(rows, kReferenceFile);
    ErrorStats stats;
    for (const ReferenceRow& row : *rows) {
      const MoonRiseSetResult r = MoonRiseSet(row.input);
      if (r.RiseFound && !std::isnan(row.rise))
        stats.Add(r.RiseHour * 60.0 + r.RiseMinute - row.rise);
      if (r.SetFound && !std::isnan(row.set)) stats.Add(r.SetHour * 60.0 + r.SetMinute - row.set);
    }
    qInfo("rise/set against the reference: %d events, max %.1f min, RMS %.2f min", stats.count,
          stats.maxAbs, stats.Rms());
    QVERIFY(stats.count > 200);
    QVERIFY2(stats.maxAbs <= kToleranceMinutes, qPrintable(QString::number(stats.maxAbs)));
    QVERIFY2(stats.Rms() <= kRmsToleranceMinutes, qPrintable(QString::number(stats.Rms())));
  }
};

QTEST_GUILESS_MAIN(TestRiseSet)
#include "test_rise_set.moc"
