/*
 * Checks the terminator ranking against the shipped feature catalogue and against small hand-built
 * site lists. The catalogue is parsed once into a function-local static that every test shares,
 * and initTestCase fails first if that load reported errors. Real instants go through
 * ComputeMoonFigures. The hand-built cases set only the subsolar longitude, so Sun altitudes can
 * be worked out by hand. Each TerminatorEntry names its site by index, so results are read back
 * through the same vector that was ranked. Further tests cover the per-side cap, the full-Moon
 * bright list and how feature kinds are named.
 */
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <set>

#include "ephemeris/terminator_ranking.h"
#include "features/feature_catalog.h"
#include "features/feature_light.h"
#include "features/showpieces.h"
#include "map/shipped_feature_table.h"
#include "time/instant.h"
#include "tonight/tonight_day.h"

namespace {

// The places a showpiece must reach among the features of its side in its best light.
constexpr int kShowpiecePlaces = 10;
// Used to step whole days in seconds: day 3 is 3 × 24 × 3600 = 259200 s after the start.
constexpr double kHoursPerDay = 24;
constexpr double kSecondsPerHour = 3600;

// Loaded on the first call and kept for the whole run, so the catalogue is read once however many
// rows use it.
const FeatureCatalog& Catalog() {
  static const FeatureCatalog catalog =
      LoadFeatureCatalog(SELENARA_SOURCE_DIR "/", ShippedFeatureTable::Load().rows);
  return catalog;
}

// Entries from RankTerminator(Sites(), ...) hold indexes into this vector.
const std::vector<NamedFeature>& Sites() {
  return Catalog().features;
}

// Text that does not parse ends the whole run through qFatal rather than failing one row; the
// observer is a default ObserverSite.
MoonFigures MoonAt(const QString& instant) {
  const auto unix = Instant::FromIsoText(instant.toStdString());
  if (!unix) qFatal("bad instant %s", qPrintable(instant));
  return ComputeMoonFigures(*unix, ObserverSite{});
}

// Sun over (0, 0), the Earth over (0, 0): a half-lit Moon seen face on.
MoonFigures SunOverCentreLongitude(double subsolarLonDeg) {
  // Only the subsolar longitude is set; every other field keeps the value a default MoonFigures
  // gives it.
  MoonFigures m;
  m.subsolarLonDeg = subsolarLonDeg;
  return m;
}

// Keeps the ranking's order and drops entries of the other side. sites must be the vector that was
// ranked, or siteIndex points at the wrong feature.
QStringList NamesOn(const std::vector<TerminatorEntry>& entries,
                    const std::vector<NamedFeature>& sites, TerminatorSide side) {
  QStringList names;
  for (const TerminatorEntry& e : entries)
    if (e.side == side) names << QString::fromStdString(sites[e.siteIndex].name);
  return names;
}

}  // namespace

class TestTerminatorRanking : public QObject {
  Q_OBJECT

 private slots:
  // A failure here stops every later test, so none runs against a catalogue that loaded with
  // errors.
  void initTestCase() {
    if (!Catalog().errors.empty()) QFAIL(Catalog().errors.front().c_str());
  }

  // Every guide name must be one the catalogue knows, or it never ranks.
  void everyShowpieceIsInTheCatalogue() {
    // Alternative names count too, so a showpiece may use any name a feature is known by.
    std::set<std::string> known;
    for (const NamedFeature& f : Catalog().features) {
      known.insert(f.name);
      known.insert(f.otherNames.begin(), f.otherNames.end());
    }
    std::set<std::string> seen;
    QStringList unknown, repeated;
    for (const Showpiece& s : Showpieces()) {
      if (!known.count(s.name)) unknown << s.name;
      // insert reports false for a name already seen, which catches a showpiece listed twice.
      if (!seen.insert(s.name).second) repeated << s.name;
      // Each weight must lie in 0 to 10 and at least one must be positive: weights 0 and 0 fail,
      // weights 0 and 3 pass.
      QVERIFY2(s.reliefWeight >= 0 && s.reliefWeight <= 10 && s.brightWeight >= 0 &&
                   s.brightWeight <= 10 && s.reliefWeight + s.brightWeight > 0,
               s.name);
      // The reason must be a non-null, non-empty string.
      QVERIFY2(s.reason && *s.reason, s.name);
    }
    // Names are gathered over the whole list first, so one failure reports every unknown name.
    QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join(", ")));
    QVERIFY2(repeated.isEmpty(), qPrintable(repeated.join(", ")));
  }

  // Instants from the ephemeris at which a showpiece stands in the low sun that shows it best.
  void showpieceInItsBestLightRanksHigh_data() {
    QTest::addColumn<QString>("instant");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("side");
    // The side travels as an int column and is cast back to TerminatorSide in the test.
    const int rise = int(TerminatorSide::Sunrise), set = int(TerminatorSide::Sunset);
    // clang-format off
    QTest::newRow("crescent, Petavius") << "2024-03-13T06:00:00Z" << "Petavius" << rise;
    QTest::newRow("day 5.6, Theophilus") << "2024-03-16T00:00:00Z" << "Theophilus" << rise;
    QTest::newRow("day 5.6, Posidonius") << "2024-03-15T18:00:00Z" << "Posidonius" << rise;
    QTest::newRow("first quarter, Alphonsus") << "2024-03-18T06:00:00Z" << "Alphonsus" << rise;
    QTest::newRow("first quarter, Arzachel") << "2024-03-18T06:00:00Z" << "Arzachel" << rise;
    QTest::newRow("first quarter, Alpine Valley") << "2024-03-18T06:00:00Z" << "Alpine Valley" << rise;
    QTest::newRow("day 8.4, Straight Wall") << "2024-03-18T18:00:00Z" << "Rupes Recta" << rise;
    QTest::newRow("day 8.4, Plato") << "2024-03-18T18:00:00Z" << "Plato" << rise;
    QTest::newRow("day 8.4, Archimedes") << "2024-03-18T18:00:00Z" << "Archimedes" << rise;
    QTest::newRow("colongitude 24, Copernicus") << "2024-03-19T18:00:00Z" << "Copernicus" << rise;
    QTest::newRow("colongitude 24, Clavius") << "2024-03-19T18:00:00Z" << "Clavius" << rise;
    QTest::newRow("colongitude 39, Sinus Iridum") << "2024-03-21T00:00:00Z" << "Sinus Iridum" << rise;
    QTest::newRow("colongitude 45, Gassendi") << "2024-03-21T12:00:00Z" << "Gassendi" << rise;
    QTest::newRow("colongitude 58, Schroter's Valley") << "2024-03-22T12:00:00Z" << "Schroter Valley" << rise;
    QTest::newRow("waning, Theophilus at sunset") << "2024-03-30T00:00:00Z" << "Theophilus" << set;
    QTest::newRow("last quarter, Alphonsus at sunset") << "2024-04-01T06:00:00Z" << "Alphonsus" << set;
    QTest::newRow("waning, Straight Wall at sunset") << "2024-04-01T18:00:00Z" << "Rupes Recta" << set;
    QTest::newRow("waning, Copernicus at sunset") << "2024-04-03T00:00:00Z" << "Copernicus" << set;
    QTest::newRow("another year, Copernicus") << "2025-07-05T00:00:00Z" << "Copernicus" << rise;
    // clang-format on
  }

  void showpieceInItsBestLightRanksHigh() {
    QFETCH(QString, instant);
    QFETCH(QString, name);
    QFETCH(int, side);
    const MoonFigures m = MoonAt(instant);
    const TerminatorRanking ranking = RankTerminator(Sites(), m);
    const QStringList names = NamesOn(ranking.features, Sites(), TerminatorSide(side));
    // place is 0-based among the features on the row's side. indexOf gives -1 when the feature is
    // missing there, which fails the place check below.
    const int place = int(names.indexOf(name));
    // This search spans both sides and takes the first entry with the name, so its Sun altitude
    // can be reported.
    const auto it = std::find_if(
        ranking.features.begin(), ranking.features.end(),
        [&](const auto& e) { return Sites()[e.siteIndex].name == name.toStdString(); });
    // The row's instant must really give the feature its best light.
    QVERIFY2(it != ranking.features.end(), qPrintable(names.join(", ")));
    // Two things must agree that the light is best: the ranking's own atBest flag, and the
    // feature's light rule applied to the entry's Sun altitude.
    QVERIFY2(it->atBest && LightOf(Sites()[it->siteIndex]).IsBest(it->sunAltitudeDeg),
             qPrintable(QString::number(it->sunAltitudeDeg)));
    // The message prints place + 1, so a feature at index 10 shows as place 11, one past
    // kShowpiecePlaces.
    QVERIFY2(place >= 0 && place < kShowpiecePlaces,
             qPrintable(QStringLiteral("place %1 of: %2").arg(place + 1).arg(names.join(", "))));
  }

  // Across a lunation, nothing near the limb or a pole, no craterlet and no landing-site name
  // makes the ranked lists; the far side never appears at all.
  void leftOutEveryNight() {
    // Thirty daily steps from this start cover a whole lunation of about 29.5 days.
    const Instant start = *Instant::FromIsoText("2024-03-10T00:00:00Z");
    for (int day = 0; day < 30; ++day) {
      const Instant t = start.PlusSeconds(day * kHoursPerDay * kSecondsPerHour);
      const MoonFigures m = ComputeMoonFigures(t, ObserverSite{});
      const TerminatorRanking ranking = RankTerminator(Sites(), m);
      // The maria list is held to the same rules as the features list.
      for (const auto* list : {&ranking.features, &ranking.maria}) {
        for (const TerminatorEntry& e : *list) {
          const NamedFeature& site = Sites()[e.siteIndex];
          const QByteArray why =
              QStringLiteral("day %1: %2").arg(day).arg(site.name.c_str()).toUtf8();
          // The angle from the site to the sub-Earth point, given by the libration latitude and
          // longitude, must not pass the limb cut-off.
          QVERIFY2(ArcDeg(site.latDeg, site.lonDeg, m.librationLatDeg, m.librationLonDeg) <=
                       kRankedLimbArcDeg,
                   why.constData());
          QVERIFY2(std::fabs(site.latDeg) <= kRankedPolarLatitudeDeg, why.constData());
          // A diameter of 0 stands for an unknown size and is let through; any known size must
          // reach kRankedSmallestKm.
          QVERIFY2(site.diameterKm == 0 || site.diameterKm >= kRankedSmallestKm, why.constData());
          QVERIFY2(site.observerKind != FeatureKind::LandingSite, why.constData());
        }
      }
      // A left-out entry must still face the Earth, so far-side features are not even listed as
      // left out.
      for (const LeftOutEntry& left : ranking.leftOut)
        QVERIFY(FacesTheEarth(Sites()[left.entry.siteIndex].latDeg,
                              Sites()[left.entry.siteIndex].lonDeg, m));
      // These south-polar names are checked by name on both sides, as the catalogue spells them.
      for (const char* polar : {"Mons Mouton", "Cabeus", "Amundsen", "Malapert", "Scott"}) {
        QVERIFY2(!NamesOn(ranking.features, Sites(), TerminatorSide::Sunrise).contains(polar) &&
                     !NamesOn(ranking.features, Sites(), TerminatorSide::Sunset).contains(polar),
                 polar);
      }
    }
  }

  // One reason for each way out, and the order the ranking keeps.
  void rulesOnSmallSites() {
    // Sun over longitude 95 east: on the equator the sun's altitude is the longitude less 5.
    std::vector<NamedFeature> sites = {
        {"Showpiece", 0, 9, 40, -1, FeatureKind::Crater, 8},
        {"Big plain crater", 10, 9, 200, -1, FeatureKind::Crater},
        {"Showpiece, high sun", 0, 16.5, 40, -1, FeatureKind::Crater, 8},
        {"Craterlet", 0, 8, 3, -1, FeatureKind::Crater},
        {"Landing site", 0, 8, 0.2, -1, FeatureKind::LandingSite},
        {"Polar", -83, 20, 50, -1, FeatureKind::Crater},
        {"Far side", 0, -84, 50, -1, FeatureKind::Crater},
        {"A mare", 0, 10, 400, -1, FeatureKind::Mare},
        {"A bay with a guide's weight", 20, 10, 250, -1, FeatureKind::Bay, 10},
        {"Showpiece", 0, 9.2, 40, -1, FeatureKind::Crater, 8},
    };
    // By the rule above, the site at longitude 9 has the Sun 4 degrees up and the one at 16.5 has
    // 11.5. The craterlet and the landing site at 8 have 3.
    MoonFigures m = SunOverCentreLongitude(95);
    const TerminatorRanking ranking = RankTerminator(sites, m);
    QVERIFY(!ranking.fullMoon);
    // "Showpiece" appears once even though two sites carry that name. The mare goes to the maria
    // list instead.
    QCOMPARE(NamesOn(ranking.features, sites, TerminatorSide::Sunrise),
             (QStringList{"A bay with a guide's weight", "Showpiece", "Showpiece, high sun",
                          "Big plain crater"}));
    QCOMPARE(NamesOn(ranking.maria, sites, TerminatorSide::Sunrise), QStringList{"A mare"});
    QStringList left;
    for (const LeftOutEntry& e : ranking.leftOut)
      left
          << QStringLiteral("%1: %2").arg(sites[e.entry.siteIndex].name.c_str()).arg(int(e.reason));
    // Sorting makes the comparison independent of the order in which leftOut is filled.
    left.sort();
    QCOMPARE(left,
             (QStringList{QStringLiteral("Craterlet: %1").arg(int(LeftOutReason::Small)),
                          QStringLiteral("Landing site: %1").arg(int(LeftOutReason::LandingSite)),
                          QStringLiteral("Polar: %1").arg(int(LeftOutReason::NearAPole))}));
    // The same crater, seen 82 degrees from the sub-Earth point, is near the limb.
    const std::vector<NamedFeature> tilted = {
        {"Near the limb", 0, 7, 50, -1, FeatureKind::Crater, 9}};
    // The sub-Earth point moves to longitude -75, which is 82 degrees along the equator from the
    // crater at 7 east.
    m.librationLonDeg = -75;
    const TerminatorRanking limb = RankTerminator(tilted, m);
    QVERIFY(limb.features.empty());
    QCOMPARE(limb.leftOut.size(), std::size_t(1));
    QCOMPARE(limb.leftOut[0].reason, LeftOutReason::NearTheLimb);
  }

  // Sun over longitude 95 east: on the equator the Sun's altitude is the longitude less 5.
  void bestLightMarksAndHighSun() {
    // By the rule above, the scarp at longitude 8 has the Sun 3 degrees up, and the craters at 22
    // have it 17 degrees up.
    const std::vector<NamedFeature> sites = {
        {"Scarp in grazing light", 0, 8, 100, -1, FeatureKind::Scarp},
        {"Scarp past its best", 10, 14, 100, -1, FeatureKind::Scarp},
        {"Big showpiece, high Sun", 0, 22, 96, -1, FeatureKind::Crater, 9},
        {"Plain crater, high Sun", 5, 22, 96, -1, FeatureKind::Crater},
        {"Swirl", 0, 8.5, 70, -1, FeatureKind::AlbedoFeature, 3, 8},
    };
    const TerminatorRanking ranking = RankTerminator(sites, SunOverCentreLongitude(95));
    // Only the two scarps make the low-Sun list; the craters, with the Sun 17 degrees up, do not.
    QCOMPARE(NamesOn(ranking.features, sites, TerminatorSide::Sunrise),
             (QStringList{"Scarp in grazing light", "Scarp past its best"}));
    // At 3 degrees the first scarp is marked at its best; the second, at latitude 10 and longitude
    // 14, is not.
    QVERIFY(ranking.features[0].atBest);
    QVERIFY(!ranking.features[1].atBest);
    // The big showpiece stays, after the low-Sun list; a crater no guide names does not.
    QCOMPARE(NamesOn(ranking.highSun, sites, TerminatorSide::Sunrise),
             QStringList{"Big showpiece, high Sun"});
    // 22 less 5 gives the 17 degrees the rule predicts.
    QVERIFY(std::fabs(ranking.highSun[0].sunAltitudeDeg - 17) < 0.01);
    QCOMPARE(ranking.leftOut.size(), std::size_t(1));
    // The albedo swirl is the only site left out, and the plain crater at 17 degrees is not among
    // the left out either.
    QCOMPARE(ranking.leftOut[0].reason, LeftOutReason::AlbedoFeature);
  }

  // Near a pole the Sun is low most nights: such a crater ranks below its twin in the same light
  // unless libration turns it toward us.
  void polarFeaturesLowerUnlessFavoured() {
    // With the Sun over (0, 95), a point at 72 N, 18 E has the Sun 4 degrees up, as (0, 9) has.
    const std::vector<NamedFeature> sites = {
        {"Polar crater", 72, 18, 60, -1, FeatureKind::Crater},
        {"Twin", 0, 9, 60, -1, FeatureKind::Crater},
    };
    MoonFigures m = SunOverCentreLongitude(95);
    // Ranks afresh on each call with the current m, so the libration change below affects the
    // scores that follow; -1 means the site did not rank.
    const auto score = [&](const char* name) {
      const TerminatorRanking r = RankTerminator(sites, m);
      for (const TerminatorEntry& e : r.features)
        if (sites[e.siteIndex].name == name) return e.score;
      return -1.0;
    };
    QVERIFY(std::fabs(SunAltitudeAtSiteDeg(72, 18, 0, 95) - 4) < 0.1);
    // Without libration the polar crater still ranks, but it scores under half of its twin.
    QVERIFY(score("Polar crater") > 0 && score("Polar crater") < 0.5 * score("Twin"));
    m.librationLatDeg = 6;  // the north pole tipped toward us
    // With the north tipped 6 degrees toward the Earth, the polar crater comes within 10 percent
    // of its twin.
    QVERIFY(score("Polar crater") > 0.9 * score("Twin"));
  }

  void bestPerSide() {
    std::vector<TerminatorEntry> entries;
    // Indexes 0 to 89 all get the same two numbers. Indexes divisible by 3 go to sunset (30
    // entries) and the rest go to sunrise (60).
    for (std::size_t i = 0; i < 90; ++i)
      entries.push_back({i, 3.0, i % 3 ? TerminatorSide::Sunrise : TerminatorSide::Sunset, 1.0});
    // With equal scores, the cap keeps the earliest entries of each side in input order.
    const std::vector<TerminatorEntry> best = BestPerSide(entries, kRankedPerSide);
    QCOMPARE(best.size(), 2 * kRankedPerSide);
    // Order kept: the first 25 of each side, in the order given.
    std::size_t last[2] = {0, 0};
    // last is indexed by int(side), so this needs the two sides to convert to 0 and 1.
    for (const TerminatorEntry& e : best) {
      QVERIFY(e.siteIndex >= last[int(e.side)]);
      last[int(e.side)] = e.siteIndex;
    }
    // Sunrise indexes skip every multiple of 3 (1, 2, 4, 5, ...), so the 25th is 37. Sunset takes
    // 0, 3, 6, ..., whose 25th is 72.
    QCOMPARE(last[int(TerminatorSide::Sunrise)], std::size_t(37));
    QCOMPARE(last[int(TerminatorSide::Sunset)], std::size_t(72));
  }

  // Near full Moon the terminator hugs the limb: the bright features stand in for it.
  void fullMoon_data() {
    QTest::addColumn<double>("hoursFromFull");
    QTest::addColumn<bool>("full");
    QTest::newRow("at full") << 0.0 << true;
    QTest::newRow("8 hours before") << -8.0 << true;
    QTest::newRow("8 hours after") << 8.0 << true;
    QTest::newRow("two days before") << -48.0 << false;
    QTest::newRow("two days after") << 48.0 << false;
  }

  void fullMoon() {
    QFETCH(double, hoursFromFull);
    QFETCH(bool, full);
    // Every row is measured from the first full Moon after 2024-03-10.
    const Instant fullAt =
        NextLunarPhase(*Instant::FromIsoText("2024-03-10T00:00:00Z"), LunarPhase::Full);
    const MoonFigures m =
        ComputeMoonFigures(fullAt.PlusSeconds(hoursFromFull * kSecondsPerHour), {});
    const TerminatorRanking ranking = RankTerminator(Sites(), m);
    QCOMPARE(ranking.fullMoon, full);
    // Away from full, the ranked lists fill and the bright list stays empty.
    if (!full) {
      QVERIFY(!ranking.features.empty());
      QVERIFY(ranking.bright.empty());
      return;
    }
    QVERIFY(ranking.features.empty());
    QVERIFY(ranking.maria.empty());
    QStringList bright;
    // bright holds indexes into Sites(), not TerminatorEntry values.
    for (const std::size_t i : ranking.bright) {
      const NamedFeature& site = Sites()[i];
      bright << QString::fromStdString(site.name);
      QVERIFY(site.brightWeight > 0);
      QVERIFY(ArcDeg(site.latDeg, site.lonDeg, m.librationLatDeg, m.librationLonDeg) <=
              kRankedLimbArcDeg);
    }
    // removeDuplicates returns how many items it removed, so 0 means no feature appears twice.
    QCOMPARE(bright.removeDuplicates(), qsizetype(0));
    // Each of these five must be among the first eight bright features.
    for (const char* rays : {"Tycho", "Copernicus", "Kepler", "Aristarchus", "Proclus"})
      QVERIFY2(bright.indexOf(rays) >= 0 && bright.indexOf(rays) < 8,
               qPrintable(bright.join(", ")));
  }

  // Each row gives a table kind, a descriptive word and the expected name. A known word decides
  // over the kind ("Rupes" under Other gives scarp). An unknown word falls back to the kind
  // ("Massif" gives mountain). When neither is known, the name is "other".
  void featureKinds_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("name");
    QTest::newRow("table crater") << "Crater"
                                  << "Crater"
                                  << "crater";
    QTest::newRow("table basin") << "Crater"
                                 << "Basin"
                                 << "basin";
    QTest::newRow("table range") << "Mountain"
                                 << "Mountains"
                                 << "mountain range";
    QTest::newRow("gazetteer range") << "Mountain"
                                     << "Mountain range"
                                     << "mountain range";
    QTest::newRow("scarp") << "Other"
                           << "Rupes"
                           << "scarp";
    QTest::newRow("rilles") << "Other"
                            << "Rilles"
                            << "rille";
    QTest::newRow("ridges") << "Other"
                            << "Wrinkle ridges"
                            << "ridge";
    QTest::newRow("cape") << "Mountain"
                          << "Promontorium (cape)"
                          << "cape";
    QTest::newRow("landing site") << "Other"
                                  << "Landing-site name"
                                  << "landing site";
    QTest::newRow("bay") << "Mare"
                         << "Sinus"
                         << "bay";
    QTest::newRow("unknown word, known kind") << "Mountain"
                                              << "Massif"
                                              << "mountain";
    QTest::newRow("nothing known") << "Other"
                                   << ""
                                   << "other";
  }

  void featureKinds() {
    QFETCH(QString, kind);
    QFETCH(QString, word);
    QFETCH(QString, name);
    // FeatureKindName returns a Latin-1 C string, which is compared with the expected lower-case
    // name.
    QCOMPARE(
        QString::fromLatin1(FeatureKindName(FeatureKindOf(kind.toStdString(), word.toStdString()))),
        name);
  }
};

QTEST_GUILESS_MAIN(TestTerminatorRanking)
#include "test_terminator_ranking.moc"
