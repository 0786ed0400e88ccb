#include <QFile>
#include <QtTest>
#include <cmath>
#include <set>

#include "ephemeris/feature_plan.h"
#include "ephemeris/libration_windows.h"
#include "ephemeris/light_events.h"
#include "time/instant.h"

namespace {

// The brief's limits: an event's ends from the colongitude that defines it within 2 minutes, a
// libration window's ends within 10.
constexpr double kEventToleranceSeconds = 120;
constexpr double kLibrationToleranceSeconds = 600;
// When a place sees an event: both take the Sun's and Moon's altitudes to well under 0.05 deg,
// a few seconds of time; the reference samples each minute and ours settles to 30 s.
constexpr double kSeenToleranceSeconds = 180;
// A span this short lives on a condition grazing its limit; the two ephemerides may disagree on
// whether it is there at all.
constexpr double kGrazingSeconds = 25 * 60;
constexpr double kSeenGrazingSeconds = 10 * 60;
// An edge set by libration itself moves only 1 to 2 degrees a day: it is checked in degrees, as
// far as Meeus' libration (the reference's) and the IAU rotation model (ours) agree, up to
// 0.15 deg in each coordinate.
constexpr double kLibrationAngleToleranceDeg = 0.2;
constexpr double kSecondsPerDay = 86400;
// The reference takes the turn toward us at a window's start; the libration moves 0.003 deg a
// minute and the two models agree to a few hundredths of a degree.
constexpr double kTurnedToleranceDeg = 0.1;

const char* const kEvents = SELENARA_SOURCE_DIR "/tests/data/light/events.tsv";
const char* const kLibration = SELENARA_SOURCE_DIR "/tests/data/light/libration.tsv";
const Instant kFrom = Instant::FromUnixSeconds(1798761600);  // 2027-01-01T00:00:00Z
constexpr double kDays = 365;

QList<QStringList> ReadRows(const char* path, const QString& kind) {
  QList<QStringList> rows;
  QFile file(QString::fromLatin1(path));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return rows;
  while (!file.atEnd()) {
    const QStringList cells = QString::fromUtf8(file.readLine()).trimmed().split('\t');
    if (cells.value(0) == kind) rows.append(cells);
  }
  return rows;
}

ObserverSite PlaceNamed(const QString& name) {
  if (name == "london") return {51.48, -0.13};
  if (name == "sydney") return {-33.87, 151.21};
  return {69.65, 18.96};  // tromso
}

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

std::size_t EffectNamed(const QString& name) {
  for (std::size_t i = 0; i < LightEffects().size(); ++i)
    if (name == QString::fromUtf8(LightEffects()[i].name)) return i;
  return LightEffects().size();
}

// Our event of that effect starting nearest the instant.
const LightEvent* Nearest(const std::vector<LightEvent>& events, std::size_t effect, double start) {
  const LightEvent* best = nullptr;
  for (const LightEvent& e : events) {
    if (e.effect != effect) continue;
    if (!best ||
        std::fabs(e.start.UnixSeconds() - start) < std::fabs(best->start.UnixSeconds() - start))
      best = &e;
  }
  return best;
}

QString Text(double unix) {
  return QString::fromStdString(Instant::FromUnixSeconds(unix).IsoText());
}

}  // namespace

class TestLightAndLibration : public QObject {
  Q_OBJECT

 private slots:
  void effectsAreWellFormed() {
    std::set<std::string> names;
    for (const LightEffect& e : LightEffects()) {
      QVERIFY2(names.insert(e.name).second, e.name);
      QVERIFY(e.startColongitudeDeg >= 0 && e.startColongitudeDeg < 360);
      QVERIFY(e.endColongitudeDeg >= 0 && e.endColongitudeDeg < 360);
      // A few hours to a day: a colongitude span of under 15 degrees.
      const double span = std::fmod(e.endColongitudeDeg - e.startColongitudeDeg + 360, 360);
      QVERIFY2(span > 0 && span < 15, e.name);
      QVERIFY(std::fabs(e.latDeg) <= 90 && std::fabs(e.lonDeg) <= 90);
      QVERIFY(e.what && *e.what);
    }
  }

  // Every event of the year begins and ends when the independent colongitude says.
  void eventsMatchIndependentEphemeris() {
    const QList<QStringList> rows = ReadRows(kEvents, "event");
    QVERIFY2(rows.size() >= 100, "events.tsv is missing or has lost its rows");
    const std::vector<LightEvent> ours = FindLightEvents(kFrom, kDays, {51.48, -0.13});
    Stats stats;
    for (const QStringList& row : rows) {
      const std::size_t effect = EffectNamed(row[1]);
      QVERIFY2(effect < LightEffects().size(), qPrintable(row[1]));
      QCOMPARE(LightEffects()[effect].startColongitudeDeg, row[2].toDouble());
      QCOMPARE(LightEffects()[effect].endColongitudeDeg, row[3].toDouble());
      const double start = row[4].toDouble(), end = row[5].toDouble();
      const LightEvent* e = Nearest(ours, effect, start);
      QVERIFY2(e, qPrintable(row[1]));
      const QString what = row[1] + QStringLiteral(" at ") + Text(start);
      QVERIFY2(std::fabs(e->start.UnixSeconds() - start) <= kEventToleranceSeconds,
               qPrintable(what + " start " + Text(e->start.UnixSeconds())));
      QVERIFY2(std::fabs(e->end.UnixSeconds() - end) <= kEventToleranceSeconds,
               qPrintable(what + " end " + Text(e->end.UnixSeconds())));
      stats.Add(e->start.UnixSeconds() - start);
      stats.Add(e->end.UnixSeconds() - end);
      QVERIFY(std::fabs(std::remainder(e->colongitudeStartDeg - row[2].toDouble(), 360.0)) < 0.01);
      QVERIFY(std::fabs(std::remainder(e->colongitudeEndDeg - row[3].toDouble(), 360.0)) < 0.01);
    }
    // Nothing invented: as many events as the reference, bar one cut by either end of the year.
    QVERIFY(std::abs(int(ours.size()) - int(rows.size())) <= int(LightEffects().size()));
    qInfo("%d event ends: max %.1f s, RMS %.1f s", stats.count, stats.maxAbs, stats.Rms());
  }

  // Whether a mid-northern, a southern and a high-latitude place see each event, and when.
  void visibilityMatchesIndependentEphemeris_data() {
    QTest::addColumn<QString>("place");
    for (const char* place : {"london", "sydney", "tromso"}) QTest::newRow(place) << place;
  }

  void visibilityMatchesIndependentEphemeris() {
    QFETCH(QString, place);
    const std::vector<LightEvent> ours = FindLightEvents(kFrom, kDays, PlaceNamed(place));
    Stats stats;
    int seen = 0;
    for (const QStringList& row : ReadRows(kEvents, "seen")) {
      if (row[6] != place) continue;
      const LightEvent* e = Nearest(ours, EffectNamed(row[1]), row[4].toDouble());
      QVERIFY(e);
      const QString what = row[1] + QStringLiteral(" at ") + Text(row[4].toDouble());
      const bool theirs = row[7] != "-";
      const double theirMinutes = theirs ? row[8].toDouble() - row[7].toDouble() : 0;
      const double ourMinutes =
          e->visible ? e->visibleTo->UnixSeconds() - e->visibleFrom->UnixSeconds() : 0;
      if (theirs != e->visible) {
        QVERIFY2(std::max(theirMinutes, ourMinutes) < kSeenGrazingSeconds, qPrintable(what));
        continue;
      }
      if (!theirs) continue;
      ++seen;
      QVERIFY2(
          std::fabs(e->visibleFrom->UnixSeconds() - row[7].toDouble()) <= kSeenToleranceSeconds,
          qPrintable(what + " seen from " + Text(e->visibleFrom->UnixSeconds())));
      QVERIFY2(std::fabs(e->visibleTo->UnixSeconds() - row[8].toDouble()) <= kSeenToleranceSeconds,
               qPrintable(what + " seen to " + Text(e->visibleTo->UnixSeconds())));
      stats.Add(e->visibleFrom->UnixSeconds() - row[7].toDouble());
      stats.Add(e->visibleTo->UnixSeconds() - row[8].toDouble());
    }
    QVERIFY(seen > 10);
    qInfo("%d events seen, %d ends: max %.0f s, RMS %.0f s", seen, stats.count, stats.maxAbs,
          stats.Rms());
  }

  // The planner's libration windows for limb features against the independent ephemeris.
  void librationWindowsMatchIndependentEphemeris_data() {
    QTest::addColumn<QStringList>("plan");
    const QList<QStringList> cases = ReadRows(kLibration, "case");
    QVERIFY2(cases.size() == 15, "libration.tsv is missing or has lost its cases");
    for (const QStringList& c : cases)
      QTest::newRow(qPrintable(c[1] + QLatin1Char('@') + c[7])) << c;
  }

  void librationWindowsMatchIndependentEphemeris() {
    QFETCH(QStringList, plan);
    QList<QStringList> expected;
    for (const QStringList& w : ReadRows(kLibration, "window"))
      if (w[1] == plan[1] && w[7] == plan[7]) expected.append(w);
    const NamedFeature feature{plan[1].toStdString(), plan[2].toDouble(), plan[3].toDouble(),
                               plan[4].toDouble(), -1};
    PlanConditions band;
    band.lowestFeatureSunDeg = plan[5].toDouble();
    band.highestFeatureSunDeg = plan[6].toDouble();
    const std::vector<PlanWindow> ours =
        PlanFeature(feature, {plan[8].toDouble(), plan[9].toDouble()},
                    Instant::FromUnixSeconds(plan[10].toDouble()), plan[11].toDouble(), band);
    Stats stats, limbDeg;
    std::vector<bool> used(ours.size(), false);
    int byLibration = 0;
    // Seconds allowed at an edge, and where libration sets it, the disagreement in degrees.
    const auto check = [&](double theirs, double ourEdge, const QString& by, double rate,
                           const QString& what) {
      const bool limb = by == QStringLiteral("limb");
      const double allowed = kLibrationToleranceSeconds +
                             (limb ? kLibrationAngleToleranceDeg / rate * kSecondsPerDay : 0);
      QVERIFY2(std::fabs(ourEdge - theirs) <= allowed, qPrintable(what + " " + Text(ourEdge)));
      if (limb)
        limbDeg.Add((ourEdge - theirs) / kSecondsPerDay * rate);
      else
        stats.Add(ourEdge - theirs);
    };
    for (const QStringList& w : expected) {
      const double start = w[10].toDouble(), end = w[11].toDouble();
      int found = -1;
      for (std::size_t i = 0; i < ours.size(); ++i) {
        if (std::min(end, ours[i].end.UnixSeconds()) > std::max(start, ours[i].start.UnixSeconds()))
          found = int(i);
      }
      if (found < 0) {
        QVERIFY2(end - start < kGrazingSeconds, qPrintable("missed " + Text(start)));
        continue;
      }
      used[found] = true;
      const PlanWindow& o = ours[found];
      check(start, o.start.UnixSeconds(), w[13], w[14].toDouble(), Text(start) + " start");
      check(end, o.end.UnixSeconds(), w[15], w[16].toDouble(), Text(start) + " end");
      if (QTest::currentTestFailed()) return;
      QVERIFY(std::fabs(o.turnedTowardUsDeg - w[12].toDouble()) <=
              kTurnedToleranceDeg + kLibrationAngleToleranceDeg);
      byLibration += o.byLibration;
    }
    for (std::size_t i = 0; i < ours.size(); ++i) {
      if (!used[i])
        QVERIFY2(ours[i].end.SecondsSince(ours[i].start) < kGrazingSeconds,
                 qPrintable("invented " + Text(ours[i].start.UnixSeconds())));
    }
    qInfo(
        "%d windows (%d by libration); %d ends set by the sky or the Sun: max %.0f s, RMS %.0f "
        "s; %d set by libration: max %.3f deg, RMS %.3f deg",
        int(expected.size()), byLibration, stats.count, stats.maxAbs, stats.Rms(), limbDeg.count,
        limbDeg.maxAbs, limbDeg.Rms());
  }

  // The month's list sees the Moon from the Earth's centre: every window a place gets for a limb
  // feature lies in one of the list's spans for it.
  void favouredListHoldsEveryWindow() {
    std::vector<NamedFeature> sites;
    for (const QStringList& c : ReadRows(kLibration, "case")) {
      if (c[7] != "london") continue;
      sites.push_back({c[1].toStdString(), c[2].toDouble(), c[3].toDouble(), c[4].toDouble(), -1,
                       c[6].toDouble() > 12 ? FeatureKind::Mare : FeatureKind::Crater});
    }
    QCOMPARE(sites.size(), std::size_t(5));
    const std::vector<FavouredLimbFeature> favoured = FavouredLimbFeatures(sites, kFrom, kDays);
    int checked = 0;
    for (const QStringList& w : ReadRows(kLibration, "window")) {
      const double start = w[10].toDouble(), end = w[11].toDouble();
      const Instant mid = Instant::FromUnixSeconds((start + end) / 2);
      const NamedFeature probe{"", w[2].toDouble(), w[3].toDouble()};
      if (SamplePlan(probe, {}, mid).limbArcDeg <= 80) continue;  // the plain rule, not libration
      ++checked;
      bool inside = false;
      for (const FavouredLimbFeature& f : favoured) {
        if (sites[f.site].name != w[1].toStdString()) continue;
        for (const LibrationSpan& s : f.spans)
          inside |= s.start.UnixSeconds() <= mid.UnixSeconds() + kLibrationEdgeSeconds &&
                    s.end.UnixSeconds() >= mid.UnixSeconds() - kLibrationEdgeSeconds;
      }
      QVERIFY2(inside, qPrintable(w[1] + " " + Text(start)));
    }
    QVERIFY(checked > 20);
  }

  void nothingForBadInput() {
    QVERIFY(FindLightEvents(Instant::FromUnixSeconds(std::nan("")), 30, {}).empty());
    QVERIFY(FindLightEvents(kFrom, 0, {}).empty());
    QVERIFY(FindLightEvents(kFrom, 30, {std::nan(""), 0}).empty());
    QVERIFY(FavouredLimbFeatures({}, kFrom, 30).empty());
  }
};

QTEST_GUILESS_MAIN(TestLightAndLibration)
#include "test_light_and_libration.moc"
