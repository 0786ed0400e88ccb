/*
 * Compares the precise Moon model with reference tables of per-instant figures, phase times and
 * horizon events. figures runs once per quantity listed in figures_data, where each row pairs an
 * ErrorOf function with a tolerance; every table row is recomputed, and the largest error must
 * stay within that tolerance. phases and events read their own tables. events matches each
 * computed rise, transit and set one-to-one with the reference and excuses misses and extras only
 * within a minute of the window's edges. The remaining slots check the phase search started from a
 * phase, next-event searches with and without an answer, and non-finite inputs.
 */
#include <QFile>
#include <QtTest>
#include <cmath>
#include <functional>

#include "ephemeris/moon_geometry.h"
#include "ephemeris/precise_moon.h"
#include "text/constants.h"

namespace {

// Limits against the independent ephemeris; astronomy-engine's own series are good to a few
// arcseconds, so these leave room for both.
constexpr double kFractionTolerance = 0.002;
constexpr double kSubsolarToleranceDeg = 0.1;    // sub-solar point and colongitude
constexpr double kLibrationToleranceDeg = 0.15;  // its libration is Meeus', ours the IAU model
constexpr double kDistanceToleranceKm = 30;
constexpr double kAltitudeToleranceDeg = 0.05;      // and azimuth as arc on the sky
constexpr double kAngleToleranceDeg = 0.01;         // phase angle, elongation: 36"
constexpr double kDiameterToleranceArcmin = 0.005;  // 30 km in 384000 is 0.0025'
constexpr double kPositionAngleToleranceDeg = 0.1;
// Also the margin at either window edge within which an unmatched event is excused.
constexpr double kEventToleranceSeconds = 60;
constexpr double kBriefSpellSeconds = 3600;  // what an hourly scan would miss
// The reference times phases by geometric longitudes, we by apparent ones as the almanacs do:
// the Sun's aberration (20") puts ours some 40 s earlier.
constexpr double kPhaseToleranceSeconds = 120;
// 120 / 86400 is about 0.00139 days.
constexpr double kAgeToleranceDays = kPhaseToleranceSeconds / 86400;
// Near new and full moon the bright limb's position angle turns on a tiny offset of the Sun.
constexpr double kBrightLimbMinElongationDeg = 5;

const char* const kFigures = SELENARA_SOURCE_DIR "/tests/data/ephemeris/figures.tsv";
const char* const kPhases = SELENARA_SOURCE_DIR "/tests/data/ephemeris/phases.tsv";
const char* const kEvents = SELENARA_SOURCE_DIR "/tests/data/ephemeris/events.tsv";

// Columns of figures.tsv.
enum Column {
  kUnix,
  kLat,
  kLon,
  kFraction,
  kPhaseAngle,
  kElongation,
  kAge,
  kDistance,
  kDiameter,
  kLibLat,
  kLibLon,
  kAxisPa,
  kBrightLimbPa,
  kSubsolarLat,
  kSubsolarLon,
  kColongitude,
  kAltitude,
  kAzimuth,
  // 18 columns, the row width ReadTable requires for figures.tsv; the enum order must match the
  // file's columns.
  kColumnCount
};

// Returns an empty list when the file cannot be opened or any row has the wrong cell count, so
// each caller's minimum row count catches both cases. A columns value of 0 or less turns the width
// check off.
QList<QStringList> ReadTable(const char* path, int columns) {
  QList<QStringList> rows;
  QFile file(QString::fromLatin1(path));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return rows;
  while (!file.atEnd()) {
    const QString line = QString::fromUtf8(file.readLine()).trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    const QStringList cells = line.split(QLatin1Char('\t'));
    if (columns > 0 && cells.size() != columns) return {};
    rows.append(cells);
  }
  return rows;
}

// std::remainder wraps into [-180, 180], so comparing 359 with 1 gives -2 rather than 358.
double AngleDifference(double a, double b) {
  return std::remainder(a - b, 360.0);
}

// Besides the magnitude figures, keeps a signed sum so that Mean shows a steady bias that RMS
// alone would hide.
struct ErrorStats {
  int count = 0;
  double maxAbs = 0;
  double sumSquares = 0;
  double sum = 0;
  void Add(double error) {
    ++count;
    sum += error;
    maxAbs = std::max(maxAbs, std::fabs(error));
    sumSquares += error * error;
  }
  double Rms() const { return count ? std::sqrt(sumSquares / count) : 0; }
  double Mean() const { return count ? sum / count : 0; }
};

// One compared quantity: our error for a reference row, or NaN where it is not compared.
using ErrorOf = std::function<double(const MoonFigures&, const QStringList&)>;

// The column's enum value is the cell index; ReadTable has already checked the row's width.
double Cell(const QStringList& row, Column c) {
  return row[c].toDouble();
}

// The observer's distance to the Moon from the reference's geocentric distance and altitude: the
// triangle of the Earth's centre, the observer on a sphere of the mean radius and the Moon.
// The Earth's flattening moves the observer by up to 21 km, which the tolerance allows; below
// kTopocentricLeastAltitudeDeg the refraction taken off is too uncertain.
constexpr double kEarthMeanRadiusKm = 6371.0;
constexpr double kTopocentricToleranceKm = 40;
constexpr double kTopocentricDiameterToleranceArcmin = 0.005;
constexpr double kTopocentricLeastAltitudeDeg = 10;
double TopocentricDistanceKm(const QStringList& r) {
  const double altitudeDeg = Cell(r, kAltitude);
  // Returns NaN for low altitudes, and figures skips such a row as long as our own distance is
  // finite.
  if (altitudeDeg < kTopocentricLeastAltitudeDeg) return std::nan("");
  // The reference altitude includes refraction; subtracting it gives the geometric altitude h in
  // radians.
  const double h = (altitudeDeg - RefractionDeg(altitudeDeg)) * Constants::kPi / 180;
  const double d = Cell(r, kDistance), rho = kEarthMeanRadiusKm;
  // Law of cosines, d² = s² + ρ² + 2ρs·sin h, solved for the observer distance s. At h = 90
  // degrees this gives s = d - ρ, the Moon straight overhead.
  return -rho * std::sin(h) + std::sqrt(d * d - rho * rho * std::cos(h) * std::cos(h));
}

}  // namespace

// Registers the function type so it can be a QTest data column.
Q_DECLARE_METATYPE(ErrorOf)

class TestPreciseMoon : public QObject {
  Q_OBJECT

 private slots:
  void figures_data() {
    QTest::addColumn<ErrorOf>("errorOf");
    QTest::addColumn<double>("tolerance");
    // The plain difference, for quantities that do not wrap.
    auto plain = [](double MoonFigures::*field, Column c) -> ErrorOf {
      return [=](const MoonFigures& m, const QStringList& r) { return m.*field - Cell(r, c); };
    };
    // Wrapped into [-180, 180], for angles measured modulo 360.
    auto angle = [](double MoonFigures::*field, Column c) -> ErrorOf {
      return [=](const MoonFigures& m, const QStringList& r) {
        return AngleDifference(m.*field, Cell(r, c));
      };
    };
    using M = MoonFigures;
    // clang-format off
    QTest::newRow("illuminated fraction") << plain(&M::illuminatedFraction, kFraction) << kFractionTolerance;
    QTest::newRow("phase angle") << plain(&M::phaseAngleDeg, kPhaseAngle) << kAngleToleranceDeg;
    QTest::newRow("elongation") << plain(&M::elongationDeg, kElongation) << kAngleToleranceDeg;
    QTest::newRow("age") << plain(&M::ageDays, kAge) << kAgeToleranceDays;
    QTest::newRow("distance") << plain(&M::distanceKm, kDistance) << kDistanceToleranceKm;
    QTest::newRow("diameter") << plain(&M::diameterArcmin, kDiameter) << kDiameterToleranceArcmin;
    QTest::newRow("libration in latitude") << plain(&M::librationLatDeg, kLibLat) << kLibrationToleranceDeg;
    QTest::newRow("libration in longitude") << angle(&M::librationLonDeg, kLibLon) << kLibrationToleranceDeg;
    QTest::newRow("axis position angle") << angle(&M::axisPositionAngleDeg, kAxisPa) << kPositionAngleToleranceDeg;
    QTest::newRow("sub-solar latitude") << plain(&M::subsolarLatDeg, kSubsolarLat) << kSubsolarToleranceDeg;
    QTest::newRow("sub-solar longitude") << angle(&M::subsolarLonDeg, kSubsolarLon) << kSubsolarToleranceDeg;
    QTest::newRow("colongitude") << angle(&M::colongitudeDeg, kColongitude) << kSubsolarToleranceDeg;
    QTest::newRow("altitude") << plain(&M::altitudeDeg, kAltitude) << kAltitudeToleranceDeg;
    // clang-format on
    QTest::newRow("azimuth, as arc on the sky")
        << ErrorOf([](const MoonFigures& m, const QStringList& r) {
             // The azimuth error is scaled by cos(altitude) to give arc on the sky: 1 degree of
             // azimuth at 60 degrees altitude is 0.5 degrees of arc.
             return AngleDifference(m.azimuthDeg, Cell(r, kAzimuth)) *
                    std::cos(Cell(r, kAltitude) * Constants::kPi / 180);
           })
        << kAltitudeToleranceDeg;
    QTest::newRow("topocentric distance")
        << ErrorOf([](const MoonFigures& m, const QStringList& r) {
             return m.topocentricDistanceKm - TopocentricDistanceKm(r);
           })
        << kTopocentricToleranceKm;
    QTest::newRow("topocentric diameter")
        << ErrorOf([](const MoonFigures& m, const QStringList& r) {
             // The expected diameter is 2·asin(R/s) in arcminutes, taken from the reconstructed
             // distance; NaN from a low altitude carries through, and the row is skipped.
             return m.topocentricDiameterArcmin -
                    2 * std::asin(Constants::kMoonRadiusKm / TopocentricDistanceKm(r)) * 180 /
                        Constants::kPi * 60;
           })
        << kTopocentricDiameterToleranceArcmin;
    QTest::newRow("bright limb position angle")
        << ErrorOf([](const MoonFigures& m, const QStringList& r) {
             const double elongation = Cell(r, kElongation);
             // Rows with elongation under 5 or over 175 degrees give NaN and are not compared.
             if (elongation < kBrightLimbMinElongationDeg ||
                 elongation > 180 - kBrightLimbMinElongationDeg) {
               return std::nan("");
             }
             return AngleDifference(m.brightLimbPositionAngleDeg, Cell(r, kBrightLimbPa));
           })
        << kPositionAngleToleranceDeg;
  }

  // Instants over 1950-2050, observers from the equator to 70 degrees either side.
  void figures() {
    QFETCH(ErrorOf, errorOf);
    QFETCH(double, tolerance);
    const QList<QStringList> rows = ReadTable(kFigures, kColumnCount);
    // Also fails when ReadTable returned an empty list for a missing file or a bad row.
    QVERIFY2(rows.size() >= 300, kFigures);
    ErrorStats stats;
    QString worst;
    for (const QStringList& row : rows) {
      const MoonFigures m = ComputeMoonFigures(Instant::FromUnixSeconds(Cell(row, kUnix)),
                                               ObserverSite{Cell(row, kLat), Cell(row, kLon)});
      const double error = errorOf(m, row);
      // A NaN error is skipped only when our distance is finite, which is an excluded row. If our
      // own figures are NaN, the row goes on and counts as an infinite error.
      if (std::isnan(error) && !std::isnan(m.distanceKm)) continue;
      // Written as a negated comparison so that a NaN error also records the row as the worst.
      if (!(std::fabs(error) <= stats.maxAbs)) worst = row[kUnix];
      stats.Add(std::isnan(error) ? HUGE_VAL : error);
    }
    qInfo("%s: max %.5g, RMS %.5g over %d instants (limit %g)", QTest::currentDataTag(),
          stats.maxAbs, stats.Rms(), stats.count, tolerance);
    QVERIFY2(stats.maxAbs <= tolerance, qPrintable(QStringLiteral("worst at unix ") + worst));
  }

  void phases() {
    const QList<QStringList> rows = ReadTable(kPhases, 5);
    QVERIFY2(rows.size() >= 100, kPhases);
    ErrorStats stats;
    for (const QStringList& row : rows) {
      // Columns 1 to 4 hold the next phase of each LunarPhase value 0 to 3 after the start in
      // column 0.
      for (int phase = 0; phase < 4; ++phase) {
        const Instant ours = NextLunarPhase(Instant::FromUnixSeconds(row[0].toDouble()),
                                            static_cast<LunarPhase>(phase));
        const double error = ours.UnixSeconds() - row[1 + phase].toDouble();
        stats.Add(error);
        QVERIFY2(
            std::fabs(error) <= kPhaseToleranceSeconds,
            qPrintable(
                QStringLiteral("phase %1 after %2 off by %3 s").arg(phase).arg(row[0]).arg(error)));
      }
    }
    qInfo("phases: max %.1f s, RMS %.1f s, mean %.1f s over %d", stats.maxAbs, stats.Rms(),
          stats.Mean(), stats.count);
  }

  void phaseStrictlyAfter() {
    // From a phase itself, the next one of that kind is a month on.
    const Instant full = NextLunarPhase(Instant::FromUnixSeconds(1.7e9), LunarPhase::Full);
    const Instant next = NextLunarPhase(full, LunarPhase::Full);
    // Any synodic month lies between 29 and 30 days, so the next full moon must fall in that
    // range.
    QVERIFY2(next.SecondsSince(full) > 29 * 86400 && next.SecondsSince(full) < 30 * 86400,
             qPrintable(QString::number(next.SecondsSince(full))));
    // Starting one second before a full moon must find that same full moon, within 2 s.
    QVERIFY(NextLunarPhase(full.PlusSeconds(-1), LunarPhase::Full).SecondsSince(full) < 2);
  }

  void nextMoonEvent_data() {
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("from");
    QTest::addColumn<int>("kind");
    QTest::addColumn<double>("expected");  // unix seconds, or NaN for none within two days
    const int rise = int(HorizonEventKind::Rise), set = int(HorizonEventKind::Set);
    const double none = std::nan("");
    // Rows of events.tsv: a 16-minute appearance at 66 north, two days below the horizon at
    // 70 south, and an ordinary day at the equator.
    // clang-format off
    QTest::newRow("brief appearance, rise") << 66.0 << 178.0 << 1811116800.0 << rise << 1811172377.6;
    // The set comes 965.2 s after the rise (1811173342.8 - 1811172377.6), about 16 minutes.
    QTest::newRow("brief appearance, set") << 66.0 << 178.0 << 1811116800.0 << set << 1811173342.8;
    QTest::newRow("down for two days, no rise") << -70.0 << -130.0 << 1741078986.0 << rise << none;
    QTest::newRow("down for two days, no set") << -70.0 << -130.0 << 1741078986.0 << set << none;
    QTest::newRow("equator, set") << 0.0 << 74.0 << 1651521797.0 << set << 1651590479.6;
    // clang-format on
  }

  void nextMoonEvent() {
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(double, from);
    QFETCH(int, kind);
    QFETCH(double, expected);
    const std::optional<Instant> found =
        NextMoonEvent(static_cast<HorizonEventKind>(kind), Instant::FromUnixSeconds(from),
                      ObserverSite{lat, lon});
    if (std::isnan(expected)) {
      // value_or gives a default Instant only so that a wrongly found event can be printed.
      QVERIFY2(!found, qPrintable(QString::fromStdString(found.value_or(Instant()).IsoText())));
    } else {
      QVERIFY(found);
      QVERIFY2(std::fabs(found->UnixSeconds() - expected) <= kEventToleranceSeconds,
               qPrintable(QString::number(found->UnixSeconds() - expected)));
    }
  }

  void nonFiniteInput() {
    const double nan = std::nan("");
    const auto at = [](double unix) { return Instant::FromUnixSeconds(unix); };
    // A NaN or infinite time, latitude or longitude must turn into NaN or no result. A window
    // whose end comes before its start has no events.
    QVERIFY(std::isnan(ComputeMoonFigures(at(nan), ObserverSite{}).illuminatedFraction));
    QVERIFY(std::isnan(ComputeMoonFigures(at(0), ObserverSite{nan, 0}).altitudeDeg));
    QVERIFY(std::isnan(MoonAltitudeDeg(at(HUGE_VAL), ObserverSite{})));
    QVERIFY(std::isnan(MoonAltitudeDeg(at(0), ObserverSite{0, -HUGE_VAL})));
    QVERIFY(std::isnan(NextLunarPhase(at(nan), LunarPhase::New).UnixSeconds()));
    QVERIFY(MoonHorizonEvents(at(nan), at(1e9), ObserverSite{}).empty());
    QVERIFY(MoonHorizonEvents(at(1e9), at(1e9 - 1), ObserverSite{}).empty());
    QVERIFY(!NextMoonEvent(HorizonEventKind::Rise, at(1e9), ObserverSite{0, nan}));
  }

  // Every rise, transit and set in two-day windows, including the brief appearances near the
  // horizon at high latitude: none missed, none invented, each within a minute.
  void events() {
    // Each row holds latitude, longitude, start in Unix seconds, length in days, and a
    // space-separated event list or "-". Each event is a letter, one separator character, then
    // Unix seconds.
    const QList<QStringList> rows = ReadTable(kEvents, 5);
    QVERIFY2(rows.size() >= 200, kEvents);
    ErrorStats stats;
    int compared = 0, windowsWithoutRise = 0, briefSpells = 0;
    for (const QStringList& row : rows) {
      const ObserverSite site{row[0].toDouble(), row[1].toDouble()};
      const double from = row[2].toDouble();
      const double to = from + row[3].toDouble() * 86400;
      const QString where = QStringLiteral("lat %1 lon %2 from %3").arg(row[0], row[1], row[2]);
      struct Expected {
        HorizonEventKind kind;
        double unix;
        bool matched = false;
      };
      QList<Expected> expected;
      if (row[4] != QLatin1String("-")) {
        for (const QString& word : row[4].split(QLatin1Char(' '))) {
          const QChar letter = word[0];
          const HorizonEventKind kind = letter == QLatin1Char('R')   ? HorizonEventKind::Rise
                                        : letter == QLatin1Char('T') ? HorizonEventKind::Transit
                                                                     : HorizonEventKind::Set;
          expected.append({kind, word.mid(2).toDouble()});
        }
      }
      const auto isRise = [](const Expected& x) { return x.kind == HorizonEventKind::Rise; };
      // Reported only, to show how many windows the table has with no rise.
      windowsWithoutRise += std::none_of(expected.begin(), expected.end(), isRise);
      // Counts consecutive rise and set events less than an hour apart; transits are skipped, and
      // -HUGE_VAL keeps the first event from counting. The list must be in time order.
      double lastLimbEvent = -HUGE_VAL;
      for (const Expected& x : expected) {
        if (x.kind == HorizonEventKind::Transit) continue;
        briefSpells += x.unix - lastLimbEvent < kBriefSpellSeconds;
        lastLimbEvent = x.unix;
      }
      // Events within a minute of either edge may be found by only one side without failing.
      const auto nearEdge = [&](double unix) {
        return unix - from < kEventToleranceSeconds || to - unix < kEventToleranceSeconds;
      };
      for (const HorizonEvent& e :
           MoonHorizonEvents(Instant::FromUnixSeconds(from), Instant::FromUnixSeconds(to), site)) {
        const double unix = e.instant.UnixSeconds();
        // Each expected event can be matched only once, so two computed events near one reference
        // event fail as an invention.
        auto match = std::find_if(expected.begin(), expected.end(), [&](const Expected& x) {
          return !x.matched && x.kind == e.kind &&
                 std::fabs(x.unix - unix) <= kEventToleranceSeconds;
        });
        if (match == expected.end()) {
          QVERIFY2(nearEdge(unix), qPrintable(QStringLiteral("invented %1 at %2, %3")
                                                  .arg(static_cast<int>(e.kind))
                                                  .arg(unix, 0, 'f', 0)
                                                  .arg(where)));
          continue;
        }
        match->matched = true;
        stats.Add(unix - match->unix);
        ++compared;
      }
      for (const Expected& x : expected) {
        QVERIFY2(x.matched || nearEdge(x.unix), qPrintable(QStringLiteral("missed %1 at %2, %3")
                                                               .arg(static_cast<int>(x.kind))
                                                               .arg(x.unix, 0, 'f', 0)
                                                               .arg(where)));
      }
    }
    qInfo(
        "events: max %.1f s, RMS %.1f s over %d events; %d windows without a rise, %d spells "
        "up or down under an hour",
        stats.maxAbs, stats.Rms(), compared, windowsWithoutRise, briefSpells);
    // Makes sure the table really exercises the matching: at least 800 matched events and 10 brief
    // spells.
    QVERIFY(compared > 800);
    QVERIFY(briefSpells >= 10);
  }
};

QTEST_GUILESS_MAIN(TestPreciseMoon)
#include "test_precise_moon.moc"
