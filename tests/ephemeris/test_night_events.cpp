/*
 * Checks the night-event computation against a reference table and against hand-built cases.
 * matchesTheIndependentEphemeris reads each row of a tab-separated table and runs
 * ComputeNightEvents over that row's window and site. It compares the eight Sun events and the
 * Moon's up-spans within ten seconds and adds every signed error to the shared g_stats, which
 * cleanupTestCase reports after all rows. The other slots check how NightHolding picks the
 * noon-to-noon window under fixed and changing clock offsets, the polar day and night
 * classification, the Sun's altitude at the computed events, and that non-finite times or
 * latitudes give no events.
 */
#include <QFile>
#include <QtTest>
#include <cmath>
#include <optional>

#include "ephemeris/night_events.h"
#include "ephemeris/sun_altitude.h"
#include "time/instant.h"

namespace {

// Both searches settle to a second and the two ephemerides put the Sun and the Moon within
// arcseconds of each other (1.1 s apart at most over the table); the program promises two
// minutes, the test holds it to ten seconds so that a slipping search shows.
constexpr double kToleranceSeconds = 10;
// SELENARA_SOURCE_DIR must expand to a string literal, because the path is built by joining
// adjacent literals at compile time.
const char* const kReferenceFile = SELENARA_SOURCE_DIR "/tests/data/night/night_events.tsv";
// This is also the offset of the Moon-spans cell after the five leading cells, so each row holds 5
// + 8 + 1 = 14 cells.
constexpr int kSunColumns = 8;  // sunset ... sunrise
constexpr double kSecondsPerHour = 3600;

std::optional<double> Cell(const QString& text) {
  if (text == QLatin1String("-")) return std::nullopt;
  return text.toDouble();
}

// Maps a table column to its NightEvents member through a pointer-to-member array whose order must
// follow the table: column 0 is sunset, 4 is astronomicalDawn and 7 is sunrise. The column must
// lie in 0..7, since nothing checks it.
std::optional<double> Ours(const NightEvents& n, int column) {
  const std::optional<Instant> NightEvents::*const kColumns[kSunColumns] = {
      &NightEvents::sunset,           &NightEvents::civilDusk,        &NightEvents::nauticalDusk,
      &NightEvents::astronomicalDusk, &NightEvents::astronomicalDawn, &NightEvents::nauticalDawn,
      &NightEvents::civilDawn,        &NightEvents::sunrise};
  const std::optional<Instant>& ours = n.*kColumns[column];
  // An absent event stays absent, so the caller can compare presence before comparing values.
  return ours ? std::optional<double>(ours->UnixSeconds()) : std::nullopt;
}

// Used only in failure messages: an ISO time, or "none" where no event exists.
QString Text(const std::optional<double>& unix) {
  return unix ? QString::fromStdString(Instant::FromUnixSeconds(*unix).IsoText())
              : QStringLiteral("none");
}

Instant At(double unix) {
  return Instant::FromUnixSeconds(unix);
}

// Totals the signed errors over every reference row as a count, the largest magnitude and the sum
// of squares.
struct ErrorStats {
  int count = 0;
  double maxAbs = 0;
  double sumSquares = 0;
  void Add(double error) {
    ++count;
    maxAbs = std::max(maxAbs, std::fabs(error));
    sumSquares += error * error;
  }
  // Returns 0 when nothing was added, rather than dividing by zero.
  double Rms() const { return count > 0 ? std::sqrt(sumSquares / count) : 0; }
};

// File-scope so that it collects across every data row of matchesTheIndependentEphemeris; it is
// read once, in cleanupTestCase.
ErrorStats g_stats;

// A fixed clock offset, as a place known by its zone in a season.
std::function<double(Instant)> Offset(double hours) {
  // The offset ignores the instant, so no clock change can happen: Offset(1.0) gives 3600 s for
  // every instant.
  return [hours](Instant) { return hours * kSecondsPerHour; };
}

// The literals passed here are well-formed ISO text, so the optional is taken without a check.
Instant Parse(const char* text) {
  return *Instant::FromIsoText(text);
}

}  // namespace

class NightEventsTest : public QObject {
  Q_OBJECT

 private slots:
  // Every line that is neither blank nor a comment becomes one test row, named by its first cell.
  // A line with the wrong cell count fails the data function instead of being skipped.
  void matchesTheIndependentEphemeris_data() {
    QTest::addColumn<QStringList>("cells");
    QFile file(QString::fromLatin1(kReferenceFile));
    QVERIFY2(file.open(QIODevice::ReadOnly | QIODevice::Text), kReferenceFile);
    while (!file.atEnd()) {
      const QString line = QString::fromUtf8(file.readLine()).trimmed();
      if (line.isEmpty() || line.startsWith('#')) continue;
      const QStringList cells = line.split('\t');
      // Five leading cells (name, latitude, longitude, window start, window end), then the eight
      // Sun events, then one Moon-spans cell.
      QCOMPARE(cells.size(), 5 + kSunColumns + 1);
      QTest::newRow(qPrintable(cells[0])) << cells;
    }
  }

  void matchesTheIndependentEphemeris() {
    QFETCH(QStringList, cells);
    const ObserverSite site{cells[1].toDouble(), cells[2].toDouble()};
    const NightEvents n =
        ComputeNightEvents({At(cells[3].toDouble()), At(cells[4].toDouble())}, site);
    for (int column = 0; column < kSunColumns; ++column) {
      const std::optional<double> expected = Cell(cells[5 + column]);
      const std::optional<double> ours = Ours(n, column);
      // Presence must agree before anything else, so a reference "-" against a computed event
      // fails, and so does the reverse. The time difference is checked only when both exist.
      QVERIFY2(expected.has_value() == ours.has_value() &&
                   (!ours || std::fabs(*ours - *expected) <= kToleranceSeconds),
               qPrintable(QStringLiteral("column %1: %2, expected %3")
                              .arg(column)
                              .arg(Text(ours), Text(expected))));
      // Counted only after the check passes, since a failing QVERIFY2 ends the row first.
      if (ours) g_stats.Add(*ours - *expected);
    }
    // Moon-up spans are written as comma-separated start/end pairs in Unix seconds, such as
    // "a/b,c/d", or as "-" for none.
    const QString spans = cells[5 + kSunColumns];
    const QStringList expectedSpans =
        spans == QLatin1String("-") ? QStringList() : spans.split(',');
    QCOMPARE(int(n.moonUp.size()), int(expectedSpans.size()));
    // Each Moon-up span needs a visit entry at the same index.
    QCOMPARE(n.moonVisits.size(), n.moonUp.size());
    for (int i = 0; i < expectedSpans.size(); ++i) {
      const QStringList ends = expectedSpans[i].split('/');
      // Spans are compared by index, so the computed spans must come in the same order as the
      // table's.
      const double start = n.moonUp[i].start.UnixSeconds(), end = n.moonUp[i].end.UnixSeconds();
      QVERIFY2(std::fabs(start - ends[0].toDouble()) <= kToleranceSeconds, qPrintable(Text(start)));
      QVERIFY2(std::fabs(end - ends[1].toDouble()) <= kToleranceSeconds, qPrintable(Text(end)));
      g_stats.Add(start - ends[0].toDouble());
      g_stats.Add(end - ends[1].toDouble());
    }
  }

  // Runs once after every slot, so the figures cover all reference rows.
  void cleanupTestCase() {
    qInfo("night events against the reference: %d instants, max %.1f s, RMS %.1f s", g_stats.count,
          g_stats.maxAbs, g_stats.Rms());
  }

  // Which night holds an instant: local noon divides them, in the place's own clock.
  void nightHoldingTheInstant_data() {
    QTest::addColumn<QString>("instant");
    QTest::addColumn<double>("offsetHours");
    QTest::addColumn<QString>("expectedStart");
    // At +1 h, local noon is 11:00Z. 20:00Z is after that noon, so the night starts at 11:00Z on
    // the same UTC day.
    QTest::newRow("London evening, summer time")
        << "2025-06-21T20:00:00Z" << 1.0 << "2025-06-21T11:00:00Z";
    QTest::newRow("London after midnight")
        << "2025-06-22T01:30:00Z" << 1.0 << "2025-06-21T11:00:00Z";
    QTest::newRow("a minute before noon")
        << "2025-06-22T10:59:00Z" << 1.0 << "2025-06-21T11:00:00Z";
    // An instant exactly at local noon belongs to the new night, so the window start is inclusive.
    QTest::newRow("local noon begins the next")
        << "2025-06-22T11:00:00Z" << 1.0 << "2025-06-22T11:00:00Z";
    // At +11 h, 20:00Z is 07:00 local on the next calendar day, which is before noon. The night
    // therefore began at 01:00Z on the earlier UTC day.
    QTest::newRow("Sydney morning, UTC the day before")
        << "2025-12-21T20:00:00Z" << 11.0 << "2025-12-21T01:00:00Z";
    QTest::newRow("Sydney afternoon") << "2025-12-22T03:00:00Z" << 11.0 << "2025-12-22T01:00:00Z";
    // At -5 h, 02:00Z is 21:00 local on the previous day, which is after that day's noon at
    // 17:00Z.
    QTest::newRow("Quito evening, UTC the next day")
        << "2025-11-16T02:00:00Z" << -5.0 << "2025-11-15T17:00:00Z";
  }

  void nightHoldingTheInstant() {
    QFETCH(QString, instant);
    QFETCH(double, offsetHours);
    QFETCH(QString, expectedStart);
    const NightWindow w = NightHolding(Parse(qPrintable(instant)), Offset(offsetHours));
    QCOMPARE(QString::fromStdString(w.start.IsoText()), expectedStart);
    // With a fixed offset, both noons use the same offset, so the window is exactly 24 hours.
    QCOMPARE(w.end.SecondsSince(w.start), 24 * kSecondsPerHour);
  }

  // The night the clock changes is an hour shorter: each noon takes its own offset.
  void clockChangeShortensTheWindow() {
    // The offset switches to +1 h at 01:00Z. Noon before the switch is 12:00Z and noon after it is
    // 11:00Z, so the window lasts 23 hours.
    const auto london = [](Instant instant) {
      return instant >= Parse("2026-03-29T01:00:00Z") ? kSecondsPerHour : 0.0;
    };
    const NightWindow w = NightHolding(Parse("2026-03-28T22:00:00Z"), london);
    QCOMPARE(QString::fromStdString(w.start.IsoText()), QStringLiteral("2026-03-28T12:00:00Z"));
    QCOMPARE(QString::fromStdString(w.end.IsoText()), QStringLiteral("2026-03-29T11:00:00Z"));
  }

  // Where the Sun neither sets nor rises, say which; nothing hangs at the poles themselves.
  void polarDayAndNight_data() {
    QTest::addColumn<double>("latitudeDeg");
    QTest::addColumn<QString>("noon");
    QTest::addColumn<int>("expected");
    // The rows at latitude 90 and -90 check that the search finishes at the poles themselves.
    QTest::newRow("Tromso midsummer") << 69.65 << "2025-06-21T10:00:00Z" << int(SunNight::PolarDay);
    QTest::newRow("Tromso midwinter")
        << 69.65 << "2025-12-21T11:00:00Z" << int(SunNight::PolarNight);
    QTest::newRow("north pole, June") << 90.0 << "2025-06-21T12:00:00Z" << int(SunNight::PolarDay);
    QTest::newRow("south pole, June")
        << -90.0 << "2025-06-21T12:00:00Z" << int(SunNight::PolarNight);
    QTest::newRow("London midsummer") << 51.5 << "2025-06-21T11:00:00Z" << int(SunNight::Ordinary);
  }

  void polarDayAndNight() {
    QFETCH(double, latitudeDeg);
    QFETCH(QString, noon);
    QFETCH(int, expected);
    const Instant start = Parse(qPrintable(noon));
    const NightEvents n =
        ComputeNightEvents({start, start.PlusSeconds(24 * kSecondsPerHour)}, {latitudeDeg, 19});
    QCOMPARE(int(n.sun), expected);
    if (n.sun == SunNight::PolarDay) {
      // In polar day there is no sunset, dusk, dawn or sunrise, the dark window has zero length,
      // and no Moon spans may be reported.
      QVERIFY(!n.sunset && !n.civilDusk && !n.astronomicalDawn && !n.sunrise);
      QCOMPARE(n.night.end.UnixSeconds(), n.night.start.UnixSeconds());
      QVERIFY(n.moonUp.empty());
    }
    if (n.sun == SunNight::PolarNight) {
      QVERIFY(!n.sunset && !n.sunrise);
      // In polar night the whole 24-hour window counts as night, even though twilight events may
      // exist.
      QCOMPARE(n.night.start.UnixSeconds(), start.UnixSeconds());
      QCOMPARE(n.night.end.UnixSeconds(), start.UnixSeconds() + 24 * kSecondsPerHour);
    }
  }

  // The shared altitude agrees with the events: -6 degrees at civil dusk, about -0.83 at sunset.
  void sunAltitudeAtTheEvents() {
    const ObserverSite london{51.5074, -0.1278};
    const NightEvents n =
        ComputeNightEvents(NightHolding(Parse("2025-12-21T18:00:00Z"), Offset(0)), london);
    QVERIFY(n.civilDusk && n.sunset);
    constexpr double kAtEventToleranceDeg = 0.01;  // a second of time moves the Sun 0.004 deg
    QVERIFY(std::fabs(SunAltitudeDeg(*n.civilDusk, london) + 6) < kAtEventToleranceDeg);
    // Upper limb on the refracted horizon: the centre a semi-diameter and 34' below.
    constexpr double kSunsetCentreDeg = -(16.3 + 34.0) / 60;
    QVERIFY(std::fabs(SunAltitudeDeg(*n.sunset, london) - kSunsetCentreDeg) < 0.01);
    // A NaN instant must give NaN, not a number.
    QVERIFY(std::isnan(SunAltitudeDeg(At(std::nan("")), london)));
    // The quick form for a curve over the night leaves out only the Earth's 6" swing.
    constexpr double kCurveToleranceDeg = 0.005;
    // The third sample is 40000 s (about 11.1 hours) after sunset, which spreads the samples
    // across the night.
    const std::vector<Instant> times = {*n.sunset, *n.civilDusk, n.sunset->PlusSeconds(40000)};
    // The batch form must return one value per input, in the same order.
    const std::vector<double> quick = SunAltitudesDeg(times, london);
    QCOMPARE(quick.size(), times.size());
    for (std::size_t i = 0; i < times.size(); ++i)
      QVERIFY(std::fabs(quick[i] - SunAltitudeDeg(times[i], london)) < kCurveToleranceDeg);
  }

  void nonFiniteInputGivesNoEvents() {
    // A NaN window start with a valid end, and then a NaN latitude, must each give no Sun events
    // and no Moon spans.
    const NightEvents n = ComputeNightEvents({At(std::nan("")), At(0)}, {51.5, 0});
    QVERIFY(!n.sunset && !n.sunrise && n.moonUp.empty());
    const NightEvents m = ComputeNightEvents({At(0), At(86400)}, {std::nan(""), 0});
    QVERIFY(!m.sunset && !m.sunrise && m.moonUp.empty());
  }
};

QTEST_GUILESS_MAIN(NightEventsTest)
#include "test_night_events.moc"
