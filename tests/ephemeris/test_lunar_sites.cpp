/*
 * Checks the lunar-site helpers: the Sun's altitude at a selenographic point given the sub-solar
 * point, which named features sit on the terminator and on which side, the order they are ranked
 * in, and which limb libration favours and what it brings into view. The data slots feed rows
 * through QFETCH. Some cases build MoonFigures by hand, through SunAbove or by setting fields
 * directly; others take them from ComputeMoonFigures at an instant for a default ObserverSite.
 * Results carry indices into the site list they were given, which IndexOf and Find resolve against
 * kSites.
 */
#include <QtTest>
#include <algorithm>
#include <cmath>

#include "ephemeris/lunar_sites.h"
#include "ephemeris/precise_moon.h"
#include "text/constants.h"
#include "time/instant.h"

namespace {

// The expected values are exact spherical cases, or the same expression the code evaluates, so
// only rounding is allowed.
constexpr double kSunAltitudeToleranceDeg = 1e-9;
constexpr double kPositionAngleToleranceDeg = 1e-9;

// A few named places (selenographic degrees, east positive) around the centre and the limbs.
const std::vector<NamedFeature> kSites = {
    {"Ptolemaeus", -9.3, -1.9, 153, 10},    {"Copernicus", 9.6, -20.1, 93, 20},
    {"Plato", 51.6, -9.4, 101, 30},         {"Tycho", -43.3, -11.4, 86, 40},
    {"Mare Marginis", 13.3, 86.1, 358, -1}, {"Mare Orientale", -19.4, -92.8, 327, -1},
    {"Langrenus", -8.9, 61.0, 132, 50},     {"Grimaldi", -5.2, -68.6, 173, 60},
};

// A name that is not in kSites gives kSites.size(), because find_if then returns end.
std::size_t IndexOf(const std::string& name) {
  return static_cast<std::size_t>(
      std::find_if(kSites.begin(), kSites.end(),
                   [&](const NamedFeature& s) { return s.name == name; }) -
      kSites.begin());
}

// Entries hold indices into the list passed to FeaturesOnTerminator, so this lookup is only
// meaningful for lists built from kSites.
const TerminatorEntry* Find(const std::vector<TerminatorEntry>& list, const std::string& name) {
  for (const TerminatorEntry& e : list) {
    if (e.siteIndex == IndexOf(name)) return &e;
  }
  return nullptr;
}

// Only the sub-solar point is set; every other field keeps MoonFigures' default.
MoonFigures SunAbove(double subsolarLatDeg, double subsolarLonDeg) {
  MoonFigures m;
  m.subsolarLatDeg = subsolarLatDeg;
  m.subsolarLonDeg = subsolarLonDeg;
  return m;
}

}  // namespace

class TestLunarSites : public QObject {
  Q_OBJECT

 private slots:
  // Each expected altitude is 90 less the arc from the sub-solar point, for example 90 on it and
  // -90 at its antipode.
  void sunAltitude_data() {
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("subLat");
    QTest::addColumn<double>("subLon");
    QTest::addColumn<double>("expected");
    QTest::newRow("under the Sun") << 10.0 << 20.0 << 10.0 << 20.0 << 90.0;
    QTest::newRow("antipode") << 0.0 << -160.0 << 0.0 << 20.0 << -90.0;
    QTest::newRow("on the terminator") << 0.0 << -70.0 << 0.0 << 20.0 << 0.0;
    // From the pole every point on the equator is 90 degrees away, so the sub-solar longitude of
    // 123 cannot matter.
    QTest::newRow("pole, Sun on the equator") << 90.0 << 0.0 << 0.0 << 123.0 << 0.0;
    QTest::newRow("pole, Sun 1.5 north") << 90.0 << 0.0 << 1.5 << -40.0 << 1.5;
    // Longitudes 175 and -175 are 10 degrees apart across the date line, so the altitude is 90 -
    // 10 = 80.
    QTest::newRow("across the date line") << 0.0 << 175.0 << 0.0 << -175.0 << 80.0;
  }

  void sunAltitude() {
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(double, subLat);
    QFETCH(double, subLon);
    QFETCH(double, expected);
    QVERIFY(std::fabs(SunAltitudeAtSiteDeg(lat, lon, subLat, subLon) - expected) <
            kSunAltitudeToleranceDeg);
  }

  // Near a first quarter the morning terminator runs by Ptolemaeus while Copernicus, 18
  // degrees farther west, is still in the dark; later it reaches Copernicus too; near a last
  // quarter both are on the evening side.
  void terminatorAtTheQuarters_data() {
    QTest::addColumn<QString>("instant");
    QTest::addColumn<QString>("site");
    QTest::addColumn<int>("side");  // -1 not on the list, else a TerminatorSide
    // -1 means the site is expected to be absent from the list; the other values are
    // TerminatorSide cast to int.
    const int off = -1, rise = int(TerminatorSide::Sunrise), set = int(TerminatorSide::Sunset);
    // clang-format off
    QTest::newRow("first quarter, Ptolemaeus at sunrise") << "2024-01-19T00:00:00Z" << "Ptolemaeus" << rise;
    QTest::newRow("first quarter, Copernicus dark") << "2024-01-19T00:00:00Z" << "Copernicus" << off;
    QTest::newRow("first quarter, Langrenus in full sun") << "2024-01-19T00:00:00Z" << "Langrenus" << off;
    QTest::newRow("two days on, Copernicus at sunrise") << "2024-01-20T18:00:00Z" << "Copernicus" << rise;
    QTest::newRow("two days on, Ptolemaeus in full sun") << "2024-01-20T18:00:00Z" << "Ptolemaeus" << off;
    QTest::newRow("last quarter, Copernicus at sunset") << "2024-02-03T12:00:00Z" << "Copernicus" << set;
    QTest::newRow("last quarter, Langrenus dark") << "2024-02-03T12:00:00Z" << "Langrenus" << off;
    QTest::newRow("full moon, Copernicus in full sun") << "2024-01-25T18:00:00Z" << "Copernicus" << off;
    QTest::newRow("before full, Grimaldi at sunrise") << "2024-01-24T13:00:00Z" << "Grimaldi" << rise;
    // Mare Orientale lies at longitude -92.8, past the west limb, and the row expects it to be
    // left off even though the Sun is rising there.
    QTest::newRow("after full, Orientale at sunrise but beyond the limb") << "2024-01-26T12:00:00Z" << "Mare Orientale" << off;
    // clang-format on
  }

  void terminatorAtTheQuarters() {
    QFETCH(QString, instant);
    QFETCH(QString, site);
    QFETCH(int, side);
    // The parse can fail, so QVERIFY stops the slot before the value is dereferenced.
    const auto unix = Instant::FromIsoText(instant.toStdString());
    QVERIFY(unix);
    const MoonFigures m = ComputeMoonFigures(*unix, ObserverSite{});
    const std::vector<TerminatorEntry> list = FeaturesOnTerminator(kSites, m);
    const TerminatorEntry* entry = Find(list, site.toStdString());
    const NamedFeature& s = kSites[IndexOf(site.toStdString())];
    const double altitude =
        SunAltitudeAtSiteDeg(s.latDeg, s.lonDeg, m.subsolarLatDeg, m.subsolarLonDeg);
    // A failure message shows the colongitude and the Sun's altitude at the site, which tell how
    // far the terminator was from it.
    const QByteArray why = QStringLiteral("colongitude %1, sun at the site %2")
                               .arg(m.colongitudeDeg)
                               .arg(altitude)
                               .toUtf8();
    if (side < 0) {
      QVERIFY2(!entry, why.constData());
    } else {
      QVERIFY2(entry, why.constData());
      QCOMPARE(int(entry->side), side);
      // An exact comparison, since the entry's altitude must come from the same calculation as the
      // test's.
      QCOMPARE(entry->sunAltitudeDeg, altitude);
    }
  }

  void terminatorEdges_data() {
    QTest::addColumn<double>("siteLon");
    QTest::addColumn<bool>("listed");
    // Sun over (0, 0): on the equator the sun's altitude is 90 less the longitude.
    QTest::newRow("sun 1.01 below") << 91.01 << false;
    // These rows bracket the listed band of about -1 to 12 degrees of altitude: 90.99 gives -0.99
    // and is listed, 91.01 gives -1.01 and is not.
    QTest::newRow("sun 0.99 below") << 90.99 << true;
    QTest::newRow("sun 11.99 up") << 78.01 << true;
    QTest::newRow("sun 12.01 up") << 77.99 << false;
    // Longitude -85 puts the Sun 5 degrees up on the morning side, so the band holds on both sides
    // of the sub-solar point.
    QTest::newRow("west side, sun 5 up") << -85.0 << true;
  }

  void terminatorEdges() {
    QFETCH(double, siteLon);
    QFETCH(bool, listed);
    const std::vector<NamedFeature> sites = {{"Probe", 0, siteLon, 10, -1}};
    // Libration turns the east limb 3 degrees toward the Earth, so every probe faces it.
    MoonFigures m = SunAbove(0, 0);
    m.librationLonDeg = 3;
    QCOMPARE(FeaturesOnTerminator(sites, m).size(), std::size_t(listed ? 1 : 0));
  }

  void terminatorSidesAndOrder() {
    // Sun over (0, 0), moving west: it is morning west of the sub-solar point, evening east.
    const std::vector<NamedFeature> sites = {
        {"Small low sun", 0, 87, 5, -1},  {"Big low sun", 10, 87, 100, -1},
        {"Big high sun", 0, 79, 100, -1}, {"Morning", 0, -88, 20, -1},
        {"Middle", 0, 0, 500, -1},
    };
    const std::vector<TerminatorEntry> list = FeaturesOnTerminator(sites, SunAbove(0, 0));
    // Size counts, but so does the low sun: the 20 km crater with the Sun 2 degrees up comes
    // before the 100 km one with the Sun 11 degrees up.
    QStringList order;
    for (const TerminatorEntry& e : list) order << QString::fromStdString(sites[e.siteIndex].name);
    // Middle is absent because the Sun is overhead there. Small low sun, 5 km across with the Sun
    // about 3 degrees up, comes last. Big low sun, at latitude 10 and longitude 87, has the Sun
    // about 2.95 degrees up.
    QCOMPARE(order, (QStringList{"Big low sun", "Morning", "Big high sun", "Small low sun"}));
    for (const TerminatorEntry& e : list) {
      const bool morning = sites[e.siteIndex].name == "Morning";
      // Only Morning lies west of the sub-solar point, so it alone is at sunrise.
      QCOMPARE(e.side, morning ? TerminatorSide::Sunrise : TerminatorSide::Sunset);
    }
    // Scores must not increase down the list; equal scores are allowed.
    for (std::size_t i = 1; i < list.size(); ++i) QVERIFY(list[i - 1].score >= list[i].score);
  }

  void favouredLimb_data() {
    QTest::addColumn<double>("libLat");
    QTest::addColumn<double>("libLon");
    QTest::addColumn<double>("axisPa");
    QTest::addColumn<QString>("limb");
    QTest::addColumn<double>("positionAngle");
    QTest::addColumn<QStringList>("broughtIntoView");
    // Selenographic east is the sky's west: with the axis up, it lies at position angle 270.
    // clang-format off
    QTest::newRow("north") << 5.0 << 0.0 << 0.0 << "north" << 0.0 << QStringList{};
    QTest::newRow("east") << 0.0 << 6.0 << 0.0 << "east" << 270.0 << QStringList{"Mare Marginis"};
    QTest::newRow("west") << 0.0 << -7.0 << 0.0 << "west" << 90.0 << QStringList{"Mare Orientale"};
    QTest::newRow("south-west, axis tilted") << -4.0 << -4.0 << 20.0 << "south-west" << 155.0 << QStringList{"Mare Orientale"};
    QTest::newRow("north-east, axis tilted") << 3.0 << 3.0 << 350.0 << "north-east" << 305.0 << QStringList{"Mare Marginis"};
    // The position angle is axisPa - atan2(libLon, libLat) in degrees, so here 0 - atan2(1, -6.5)
    // = -171.254, which wraps to 188.746. For south-west it is 20 - (-135) = 155.
    QTest::newRow("mostly south") << -6.5 << 1.0 << 0.0 << "south" << 188.746 << QStringList{};
    // clang-format on
  }

  void favouredLimb() {
    QFETCH(double, libLat);
    QFETCH(double, libLon);
    QFETCH(double, axisPa);
    QFETCH(QString, limb);
    QFETCH(double, positionAngle);
    QFETCH(QStringList, broughtIntoView);
    MoonFigures m;
    m.librationLatDeg = libLat;
    m.librationLonDeg = libLon;
    m.axisPositionAngleDeg = axisPa;
    const LimbFavour favour = FavouredLimb(kSites, m);
    QCOMPARE(QString::fromStdString(favour.limb), limb);
    // The amount is the length of the libration vector, for example hypot(3, 3) of about 4.24 for
    // north-east.
    QVERIFY(std::fabs(favour.amountDeg - std::hypot(libLat, libLon)) < 0.05);
    // remainder wraps the difference, so 359.9999 against 0 still passes.
    QVERIFY2(std::fabs(std::remainder(favour.positionAngleDeg - positionAngle, 360.0)) < 1e-3,
             qPrintable(QString::number(favour.positionAngleDeg)));
    QStringList names;
    for (std::size_t i : favour.sitesBroughtIntoView) {
      names << QString::fromStdString(kSites[i].name);
    }
    QCOMPARE(names, broughtIntoView);
  }

  // The names a small telescope shows at that limb, the largest first: not the craterlets that
  // happen to gain the most arc; a name the map holds twice only once.
  void broughtIntoViewNamesTheLargeOnes() {
    // Libration of -7 favours the west limb, so Other limb at +85 is on the wrong side. The
    // craterlet and the landing site are expected to be left out. The two Limb mare rows must give
    // one name, ahead of the 110 km Walled plain.
    const std::vector<NamedFeature> sites = {
        {"Craterlet gaining most", 0, -89, 6, -1, FeatureKind::Crater},
        {"Walled plain", 10, -80, 110, -1, FeatureKind::Crater},
        {"Limb mare", -5, -88, 300, -1, FeatureKind::Mare},
        {"Limb mare", -5, -88.5, 300, 3, FeatureKind::Mare},
        {"Landing site", 0, -86, 80, -1, FeatureKind::LandingSite},
        {"Other limb", 0, 85, 300, -1, FeatureKind::Mare},
    };
    MoonFigures m;
    m.librationLonDeg = -7;
    QStringList names;
    for (std::size_t i : FavouredLimb(sites, m).sitesBroughtIntoView)
      names << QString::fromStdString(sites[i].name);
    QCOMPARE(names, (QStringList{"Limb mare", "Walled plain"}));
  }

  // With zero libration in both coordinates, no limb is named and nothing is brought into view.
  void noLibrationNoLimb() {
    const LimbFavour favour = FavouredLimb(kSites, MoonFigures{});
    QVERIFY(favour.limb.empty());
    QCOMPARE(favour.amountDeg, 0.0);
    QVERIFY(favour.sitesBroughtIntoView.empty());
  }

  void favouredLimbFollowsTheEphemeris() {
    // 2024-01-08: libration -6.8 in longitude, +4.3 in latitude: the north-west limb.
    const auto unix = Instant::FromIsoText("2024-01-08T00:00:00Z");
    const MoonFigures m = ComputeMoonFigures(*unix, ObserverSite{});
    const LimbFavour favour = FavouredLimb(kSites, m);
    // Guards the sign first, so a failure of the limb name below can be told apart from a change
    // in the ephemeris.
    QVERIFY2(m.librationLonDeg < -4, qPrintable(QString::number(m.librationLonDeg)));
    QCOMPARE(favour.limb, std::string("north-west"));
    // With a tolerance of 1e-9, FavouredLimb must derive its position angle from exactly this
    // expression on the same figures.
    QVERIFY(std::fabs(std::remainder(
                favour.positionAngleDeg -
                    (m.axisPositionAngleDeg -
                     std::atan2(m.librationLonDeg, m.librationLatDeg) * 180 / Constants::kPi),
                360.0)) < kPositionAngleToleranceDeg);
  }
};

// Runs the slots without a GUI application; the moc include that follows is needed because
// Q_OBJECT is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestLunarSites)
#include "test_lunar_sites.moc"
