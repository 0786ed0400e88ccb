/*
 * Compares feature observing plans and the daily ephemeris against reference data in plans.tsv,
 * whose tab-separated rows are told apart by their first cell: case, window or sun. For each case,
 * PlanFeature runs over the case's span and its windows are paired with the reference windows by
 * overlap. The pairs are then checked for edge times, terminator side, Sun at the feature, highest
 * Moon altitude and colongitude within the tolerances above. Other tests cover inputs that give no
 * window and the reason text DiagnosePlan and NoWindowReason give for them, sunrise and sunset
 * events, the ephemeris table with its CSV, and how windows count minutes at best and are ranked.
 */
#include <QFile>
#include <QtTest>
#include <cmath>

#include "ephemeris/ephemeris_table.h"
#include "ephemeris/feature_plan.h"
#include "features/feature_light.h"
#include "time/instant.h"

namespace {

// Against the independent ephemeris (plans.tsv, settled to a second there).
constexpr double kEdgeToleranceSeconds = 6 * 60;
// A span this short lives on a condition grazing its limit; the two ephemerides may disagree
// on whether it reaches 20 minutes at all, so it may be missed or added.
constexpr double kGrazingSeconds = 25 * 60;
// Sun at the feature: both models place the sub-solar point within 0.1 deg, and an end 6 min
// off moves it 0.05 deg.
constexpr double kFeatureSunToleranceDeg = 0.2;
// The reference takes its best minute sample; the Moon climbs at most 0.25 deg a minute.
constexpr double kMoonMaxToleranceDeg = 0.3;
// Compared after wrapping the difference to ±180, so 359.9 against 0.1 counts as 0.2 apart.
constexpr double kColongitudeToleranceDeg = 0.2;
// Sunrise and sunset: both take the upper limb with 34' of refraction.
constexpr double kSunEventToleranceSeconds = 60;
constexpr double kSecondsPerDay = 86400;

// The macro is pasted in front of the literal, so the path is fixed at build time.
const char* const kPlans = SELENARA_SOURCE_DIR "/tests/data/plan/plans.tsv";

// Indexes of the cells in a plans.tsv row. Every kind of row is read through these same positions,
// so sun rows keep the event time in kStart and the word sunrise or sunset in kSide.
enum Column {
  kKind,
  kName,
  kLat,
  kLon,
  kObsLat,
  kObsLon,
  kStart,
  kEnd,
  kSide,
  kSunStart,
  kSunEnd,
  kMoonMax,
  kColongitude
};

// Reads the whole file on each call and keeps the rows whose first cell equals kind, skipping
// lines that start with '#'. An empty line yields an empty first cell and so never matches. A file
// that cannot be opened gives an empty list, which the callers catch through their size checks.
QList<QStringList> ReadRows(const QString& kind) {
  QList<QStringList> rows;
  QFile file(QString::fromLatin1(kPlans));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return rows;
  while (!file.atEnd()) {
    const QString line = QString::fromUtf8(file.readLine()).trimmed();
    if (line.startsWith(QLatin1Char('#'))) continue;
    const QStringList cells = line.split(QLatin1Char('\t'));
    if (cells.value(kKind) == kind) rows.append(cells);
  }
  return rows;
}

// Collects signed errors: how many there are, the largest magnitude and the sum of squares for
// RMS. Add(3) then Add(-4) gives maxAbs 4 and RMS sqrt(25 / 2) ≈ 3.54, and Rms returns 0 when
// nothing was added.
struct Stats {
  int count = 0;
  double maxAbs = 0, sumSquares = 0;
  void Add(double e) {
    ++count;
    maxAbs = std::max(maxAbs, std::fabs(e));
    sumSquares += e * e;
  }
  double Rms() const { return count ? std::sqrt(sumSquares / count) : 0; }
};

Instant At(double unix) {
  return Instant::FromUnixSeconds(unix);
}

QString Text(double unix) {
  return QString::fromStdString(At(unix).IsoText());
}

// The reference's band of Sun at the feature, whatever the named feature's own.
PlanConditions ReferenceConditions() {
  // Only the band of Sun at the feature is set, from 1 to 12 degrees. Every other field keeps its
  // PlanConditions default.
  PlanConditions c;
  c.lowestFeatureSunDeg = 1;
  c.highestFeatureSunDeg = 12;
  return c;
}

// The length two intervals share, zero or negative when they do not meet. (0, 10) and (5, 20) give
// 5.
double Overlap(double a0, double a1, double b0, double b1) {
  return std::min(a1, b1) - std::max(a0, b0);
}

}  // namespace

class TestFeaturePlan : public QObject {
  Q_OBJECT

 private slots:
  void MatchesIndependentEphemeris_data();
  void MatchesIndependentEphemeris();
  void WindowOpenAtTheStartIsClipped();
  void NoWindowWhere_data();
  void NoWindowWhere();
  void TableSunEventsMatchReference();
  void MinutesAtBestAndRanks();
  void StraightWallPastItsBest();
  void NoWindowSaysWhy_data();
  void NoWindowSaysWhy();
  void TableRowsTakeTheirDaysEvents();
};

void TestFeaturePlan::MatchesIndependentEphemeris_data() {
  QTest::addColumn<QStringList>("plan");
  const QList<QStringList> cases = ReadRows(QStringLiteral("case"));
  // One data row is made per case, named feature@observerLat,observerLon.
  QVERIFY2(cases.size() >= 10, "plans.tsv is missing or has lost its cases");
  for (const QStringList& c : cases) {
    const QString row = c[kName] + QLatin1Char('@') + c[kObsLat] + QLatin1Char(',') + c[kObsLon];
    QTest::newRow(qPrintable(row)) << c;
  }
}

void TestFeaturePlan::MatchesIndependentEphemeris() {
  QFETCH(QStringList, plan);
  QList<QStringList> expected;
  for (const QStringList& w : ReadRows(QStringLiteral("window"))) {
    // Reference windows are tied to the case by comparing name and observer latitude and longitude
    // as text.
    if (w[kName] == plan[kName] && w[kObsLat] == plan[kObsLat] && w[kObsLon] == plan[kObsLon])
      expected.append(w);
  }
  const NamedFeature feature{plan[kName].toStdString(), plan[kLat].toDouble(),
                             plan[kLon].toDouble(), 0, -1};
  const ObserverSite site{plan[kObsLat].toDouble(), plan[kObsLon].toDouble()};
  // For a case row the kEnd cell is passed as the span in days, where window rows keep an end time
  // in that cell.
  const std::vector<PlanWindow> ours = PlanFeature(feature, site, At(plan[kStart].toDouble()),
                                                   plan[kEnd].toDouble(), ReferenceConditions());

  Stats edges;
  std::vector<bool> used(ours.size(), false);
  for (const QStringList& w : expected) {
    const double start = w[kStart].toDouble(), end = w[kEnd].toDouble();
    const QString when = Text(start);
    int found = -1;
    // If several of our windows overlap the reference window, the last one is taken.
    for (std::size_t i = 0; i < ours.size(); ++i) {
      if (Overlap(start, end, ours[i].start.UnixSeconds(), ours[i].end.UnixSeconds()) > 0)
        found = static_cast<int>(i);
    }
    if (found < 0) {
      // A reference window nothing matches is accepted only if it is a grazing one, shorter than
      // kGrazingSeconds.
      QVERIFY2(end - start < kGrazingSeconds, qPrintable(QStringLiteral("missed ") + when));
      continue;
    }
    // used marks our matched windows, so the loop below can report any window of ours that no
    // reference window explains.
    used[found] = true;
    const PlanWindow& o = ours[found];
    const double oStart = o.start.UnixSeconds(), oEnd = o.end.UnixSeconds();
    // Both edges of each pair feed one set of statistics, which is why the summary reports twice
    // as many ends as windows.
    edges.Add(oStart - start);
    edges.Add(oEnd - end);
    QVERIFY2(std::fabs(oStart - start) <= kEdgeToleranceSeconds,
             qPrintable(when + QStringLiteral(" start ") + Text(oStart)));
    QVERIFY2(std::fabs(oEnd - end) <= kEdgeToleranceSeconds,
             qPrintable(when + QStringLiteral(" end ") + Text(oEnd)));
    const QString side =
        o.side == TerminatorSide::Sunrise ? QStringLiteral("sunrise") : QStringLiteral("sunset");
    QCOMPARE(side, w[kSide]);
    QVERIFY(std::fabs(o.featureSunStartDeg - w[kSunStart].toDouble()) <= kFeatureSunToleranceDeg);
    QVERIFY(std::fabs(o.featureSunEndDeg - w[kSunEnd].toDouble()) <= kFeatureSunToleranceDeg);
    QVERIFY(std::fabs(o.moonAltitudeMaxDeg - w[kMoonMax].toDouble()) <= kMoonMaxToleranceDeg);
    // std::remainder wraps the difference into ±180 before the tolerance is applied.
    QVERIFY(std::fabs(std::remainder(o.colongitudeStartDeg - w[kColongitude].toDouble(), 360.0)) <=
            kColongitudeToleranceDeg);
  }
  for (std::size_t i = 0; i < ours.size(); ++i) {
    if (used[i]) continue;
    // An unmatched window of ours must also be shorter than kGrazingSeconds.
    QVERIFY2(ours[i].end.SecondsSince(ours[i].start) < kGrazingSeconds,
             qPrintable(QStringLiteral("invented ") + Text(ours[i].start.UnixSeconds())));
  }
  qInfo("%d windows, %d ends: max %.0f s, RMS %.0f s", int(expected.size()), edges.count,
        edges.maxAbs, edges.Rms());
}

void TestFeaturePlan::WindowOpenAtTheStartIsClipped() {
  // Start the plan inside a long reference window: the first window opens at the start.
  const QList<QStringList> windows = ReadRows(QStringLiteral("window"));
  QVERIFY(!windows.isEmpty());
  // The pointer stays valid because windows is const and never changes in this scope.
  const QStringList* longest = &windows.first();
  for (const QStringList& w : windows) {
    if (w[kEnd].toDouble() - w[kStart].toDouble() >
        (*longest)[kEnd].toDouble() - (*longest)[kStart].toDouble())
      longest = &w;
  }
  const QStringList& w = *longest;
  // The plan starts at the middle of the longest reference window and covers one day, using
  // default conditions.
  const double middle = (w[kStart].toDouble() + w[kEnd].toDouble()) / 2;
  const NamedFeature feature{"", w[kLat].toDouble(), w[kLon].toDouble(), 0, -1};
  const ObserverSite site{w[kObsLat].toDouble(), w[kObsLon].toDouble()};
  const std::vector<PlanWindow> ours = PlanFeature(feature, site, At(middle), 1.0);
  QVERIFY(!ours.empty());
  // The first window must open exactly at the plan's start, cut there rather than at its true
  // opening, and still close near the reference end.
  QCOMPARE(ours.front().start.UnixSeconds(), middle);
  QVERIFY(std::fabs(ours.front().end.UnixSeconds() - w[kEnd].toDouble()) <= kEdgeToleranceSeconds);
}

void TestFeaturePlan::NoWindowWhere_data() {
  QTest::addColumn<double>("featureLat");
  QTest::addColumn<double>("featureLon");
  QTest::addColumn<double>("observerLat");
  QTest::addColumn<double>("fromUnix");
  QTest::addColumn<double>("days");
  const double june = Instant::FromIsoText("2027-06-01T00:00:00Z")->UnixSeconds();
  const double january = Instant::FromIsoText("2027-01-10T00:00:00Z")->UnixSeconds();
  // Copernicus from 78 N in June: the Sun never goes 6 degrees down.
  QTest::newRow("polar-summer") << 9.62 << -20.08 << 78.0 << june << 30.0;
  // The far side's centre is always more than 80 degrees from the sub-Earth point.
  QTest::newRow("far-side") << 0.0 << 180.0 << 51.48 << january << 60.0;
  // Near the limb beyond what libration brings round.
  QTest::newRow("beyond-limb") << 0.0 << 95.0 << 51.48 << january << 60.0;
  // A zero-day span, a NaN start and a NaN feature latitude must each give no windows rather than
  // fail.
  QTest::newRow("no-days") << 9.62 << -20.08 << 51.48 << january << 0.0;
  QTest::newRow("nan-start") << 9.62 << -20.08 << 51.48 << std::nan("") << 60.0;
  QTest::newRow("nan-feature") << std::nan("") << -20.08 << 51.48 << january << 60.0;
}

void TestFeaturePlan::NoWindowWhere() {
  QFETCH(double, featureLat);
  QFETCH(double, featureLon);
  QFETCH(double, observerLat);
  QFETCH(double, fromUnix);
  QFETCH(double, days);
  const NamedFeature feature{"", featureLat, featureLon, 0, -1};
  // The observer is placed at longitude 0 in every row.
  QVERIFY(PlanFeature(feature, {observerLat, 0.0}, At(fromUnix), days).empty());
}

void TestFeaturePlan::TableSunEventsMatchReference() {
  const QList<QStringList> events = ReadRows(QStringLiteral("sun"));
  QVERIFY(events.size() >= 20);
  Stats stats;
  // Only the observer latitudes of the first and last sun rows are used. If they are equal, the
  // same group is checked twice.
  for (const QString& lat : {events.first()[kObsLat], events.last()[kObsLat]}) {
    QList<QStringList> here;
    for (const QStringList& e : events)
      if (e[kObsLat] == lat) here.append(e);
    // The longitude comes from the first row of the group.
    const ObserverSite site{lat.toDouble(), here.first()[kObsLon].toDouble()};
    const Instant from = *Instant::FromIsoText("2027-01-10T00:00:00Z");
    const std::vector<SunEvent> ours = SunRiseSetEvents(from, from.PlusDays(10), site);
    // The count must equal the reference's exactly, and each reference event then needs one of the
    // same kind within 60 s.
    QCOMPARE(int(ours.size()), int(here.size()));
    for (const QStringList& e : here) {
      const double when = e[kStart].toDouble();
      const bool rise = e[kSide] == QStringLiteral("sunrise");
      const auto match = std::find_if(ours.begin(), ours.end(), [&](const SunEvent& s) {
        return s.rise == rise &&
               std::fabs(s.instant.UnixSeconds() - when) <= kSunEventToleranceSeconds;
      });
      QVERIFY2(match != ours.end(), qPrintable(Text(when)));
      stats.Add(match->instant.UnixSeconds() - when);
    }
  }
  qInfo("%d sun events: max %.1f s, RMS %.1f s", stats.count, stats.maxAbs, stats.Rms());
}

void TestFeaturePlan::TableRowsTakeTheirDaysEvents() {
  // Sydney, local days of UTC+11 at 21:00: each row's events lie in its own day, the sunrise
  // after its sunset, and a day with a moonrise missing is one whose neighbours carry it.
  const ObserverSite sydney{-33.87, 151.21};
  // 13:00 UTC is local midnight at UTC+11, so each local day runs from this instant plus i days to
  // one day later.
  const Instant firstMidnight = *Instant::FromIsoText("2027-01-09T13:00:00Z");
  std::vector<EphemerisDay> days;
  for (int i = 0; i < 40; ++i) {
    const Instant start = firstMidnight.PlusDays(i);
    days.push_back({start.PlusSeconds(21 * 3600.0), start, start.PlusDays(1)});
  }
  const std::vector<EphemerisRow> rows = ComputeEphemerisTable(days, sydney);
  QCOMPARE(rows.size(), days.size());
  int withoutMoonrise = 0;
  for (const EphemerisRow& r : rows) {
    QVERIFY(r.sunset && r.sunrise);
    QVERIFY(*r.sunset >= r.day.dayStart && *r.sunset < r.day.dayEnd);
    // Sunrise must come after the row's sunset and less than half a day later, so it is the next
    // morning's.
    QVERIFY(*r.sunrise > *r.sunset && r.sunrise->SecondsSince(*r.sunset) < kSecondsPerDay / 2);
    for (const auto& e : {r.moonrise, r.moonset}) {
      // Moon events, when present, must lie inside the row's own day.
      if (e) QVERIFY(*e >= r.day.dayStart && *e < r.day.dayEnd);
    }
    if (!r.moonrise) ++withoutMoonrise;
    QVERIFY(r.figures.colongitudeDeg >= 0 && r.figures.colongitudeDeg < 360);
    QVERIFY(!r.favouredLimb.empty());
  }
  // The Moon rises about 50 min later each day: once or twice a lunation a day has none.
  QVERIFY(withoutMoonrise >= 1 && withoutMoonrise <= 3);
  const std::string csv = EphemerisCsv(rows, [](Instant t) { return t.IsoText(); });
  // The CSV has one header line plus one line per row, each ending in a newline.
  QCOMPARE(std::count(csv.begin(), csv.end(), '\n'), long(rows.size() + 1));
  QVERIFY(csv.find(",,") != std::string::npos);  // the day without a moonrise
}

// Each window's minutes at its best, counted minute by minute; and a window better in every way
// than another never ranks after it.
void TestFeaturePlan::MinutesAtBestAndRanks() {
  const NamedFeature copernicus{"Copernicus", 9.62, -20.08, 96, -1, FeatureKind::Crater, 10};
  const FeatureLight light = LightOf(copernicus);
  // The best band must start above 1 degree and end below the top of the interest band.
  QVERIFY(light.bestLowDeg > 1 && light.bestHighDeg < light.interestHighDeg);
  const ObserverSite london{51.48, -0.13};
  const std::vector<PlanWindow> windows =
      PlanFeature(copernicus, london, *Instant::FromIsoText("2027-01-10T00:00:00Z"), 120);
  QVERIFY(windows.size() >= 6);
  std::vector<int> ranks;
  for (const PlanWindow& w : windows) {
    int minutes = 0;
    // Samples each minute at its middle, from start plus 30 s in steps of 60 s, and counts the
    // samples whose Sun angle IsBest accepts. bestMinutes must agree within 2.
    for (double t = w.start.UnixSeconds() + 30; t < w.end.UnixSeconds(); t += 60)
      minutes += light.IsBest(SamplePlan(copernicus, london, At(t)).featureSunDeg);
    QVERIFY2(std::fabs(w.bestMinutes - minutes) <= 2,
             qPrintable(QStringLiteral("%1: %2 against %3")
                            .arg(Text(w.start.UnixSeconds()))
                            .arg(w.bestMinutes)
                            .arg(minutes)));
    // AtBest needs kAtBestMinutes or, for a short window, half its length in minutes, whichever is
    // less. A 40-minute window needs 2400 / 120 = 20.
    QCOMPARE(w.AtBest(),
             w.bestMinutes >= std::min(kAtBestMinutes, w.end.SecondsSince(w.start) / 120));
    ranks.push_back(w.rank);
  }
  // Sorted, the ranks must be exactly 1 to n, with no gaps or ties.
  std::sort(ranks.begin(), ranks.end());
  for (std::size_t i = 0; i < ranks.size(); ++i) QCOMPARE(ranks[i], int(i + 1));
  for (const PlanWindow& a : windows) {
    for (const PlanWindow& b : windows) {
      const double restA = a.end.SecondsSince(a.start) / 60 - a.bestMinutes;
      const double restB = b.end.SecondsSince(b.start) / 60 - b.bestMinutes;
      // a beats b when it has more best minutes, at least as many other minutes and at least as
      // high a Moon. Such a window must rank ahead, meaning a lower number.
      const bool better = a.bestMinutes > b.bestMinutes && restA >= restB &&
                          a.moonAltitudeMaxDeg >= b.moonAltitudeMaxDeg;
      if (better) QVERIFY2(a.rank < b.rank, qPrintable(Text(a.start.UnixSeconds())));
    }
  }
}

// The Straight Wall on 16 March 2027 from London: a window at 8 to 12 degrees, past its best of
// 1 to 5, is not marked; the sunrise windows that catch it low are.
void TestFeaturePlan::StraightWallPastItsBest() {
  const NamedFeature wall{"Rupes Recta", -21.7, -7.7, 116, -1, FeatureKind::Scarp, 9};
  const std::vector<PlanWindow> windows =
      PlanFeature(wall, {51.48, -0.13}, *Instant::FromIsoText("2027-01-01T00:00:00Z"), 365);
  const auto march = std::find_if(windows.begin(), windows.end(), [](const PlanWindow& w) {
    // The ISO start text begins with the date, so its first ten characters pick the window of that
    // day.
    return w.start.IsoText().substr(0, 10) == "2027-03-16";
  });
  QVERIFY(march != windows.end());
  // The window starts above 5 degrees, past the best band of 1 to 5, so it counts no best minutes.
  QVERIFY(march->featureSunStartDeg > 5);
  QCOMPARE(march->bestMinutes, 0.0);
  QVERIFY(!march->AtBest());
  int atBest = 0;
  for (const PlanWindow& w : windows) {
    if (!w.AtBest()) continue;
    ++atBest;
    // Each window at its best has Sun at or below 5 degrees at one end, and it ranks ahead of the
    // March window.
    QVERIFY(std::min(w.featureSunStartDeg, w.featureSunEndDeg) <= 5);
    QVERIFY(w.rank < march->rank);
  }
  QVERIFY(atBest >= 3);
}

void TestFeaturePlan::NoWindowSaysWhy_data() {
  QTest::addColumn<double>("featureLat");
  QTest::addColumn<double>("featureLon");
  QTest::addColumn<double>("observerLat");
  QTest::addColumn<QString>("from");
  // says must appear in the reason text and notSays must not, which tells the limb cause apart
  // from the sky cause.
  QTest::addColumn<QString>("says");
  QTest::addColumn<QString>("notSays");
  // Beyond what libration brings round: the limb rule, not the sky.
  QTest::newRow("beyond-limb") << 0.0 << 95.0 << 51.48 << "2027-01-10"
                               << "libration never turns"
                               << "sky never";
  // Copernicus from 78 N in June: the sky, not the limb.
  QTest::newRow("polar-summer") << 9.62 << -20.08 << 78.0 << "2027-06-01"
                                << "sky never gets dark"
                                << "libration";
}

void TestFeaturePlan::NoWindowSaysWhy() {
  QFETCH(double, featureLat);
  QFETCH(double, featureLon);
  QFETCH(double, observerLat);
  QFETCH(QString, from);
  QFETCH(QString, says);
  QFETCH(QString, notSays);
  const NamedFeature feature{"", featureLat, featureLon, 0, -1};
  const Instant start = *Instant::FromIsoText(from.toStdString() + "T00:00:00Z");
  // First confirms that no window exists, then runs DiagnosePlan on the same inputs and lets
  // NoWindowReason turn the result into text.
  QVERIFY(PlanFeature(feature, {observerLat, 0.0}, start, 30).empty());
  const QString why = QString::fromStdString(
      NoWindowReason(DiagnosePlan(feature, {observerLat, 0.0}, start, 30), feature));
  QVERIFY2(why.contains(says) && !why.contains(notSays), qPrintable(why));
}

QTEST_GUILESS_MAIN(TestFeaturePlan)
#include "test_feature_plan.moc"
