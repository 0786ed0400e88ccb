/*
 * Calls RunTonightReport in the same process, with three sites, a fixed current time and string
 * streams imbued with a decimal-comma locale. The tests check that numbers ignore the stream's
 * locale, that TonightNightWindow chooses the night holding an instant, and that the JSON keys and
 * values match ComputeMoonFigures, NextMoonEvent, NextLunarPhase, FavouredLimb and a night-events
 * reference file. Dates at the calendar's edges must print complete lines, and bad arguments must
 * give exit code 2 with one line on the error stream.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>
#include <cmath>
#include <locale>
#include <sstream>

#include "ephemeris/precise_moon.h"
#include "tests/support/tonight_report_keys.h"
#include "time/instant.h"
#include "tonight/tonight_day.h"
#include "tonight/tonight_report.h"

namespace {

// The exit code RunTonightReport returns for arguments it rejects.
constexpr int kExitBadArguments = 2;
// Passed to RunTonightReport as the current time, so a run without --at is repeatable.
constexpr Instant kNow =
    Instant::FromUnixSeconds(1781352000);  // 2026-06-13T12:00:00Z, the fixed "now"
// JSON carries three or four decimals.
constexpr double kPrintedTolerance = 5e-4;

// A feature the map shows, with a close-up.
NamedFeature OnTheMap(NamedFeature feature) {
  // An engaged map entry is what makes "closeup" true in the JSON; a site without one reports
  // false.
  feature.map.emplace();
  feature.map->Name = feature.name;
  feature.map->ImagePath = "\\maps\\closeup.bmp";
  return feature;
}

// Only three sites, so the terminator tests can name every entry. The third has diameter 0, which
// shows as a null diameter_km.
const std::vector<NamedFeature> kSites = {
    OnTheMap({"Ptolemaeus", -9.3, -1.9, 153, 10, FeatureKind::Crater, 9}),
    OnTheMap({"Copernicus", 9.6, -20.1, 93, 20, FeatureKind::Crater, 10}),
    // Quotes and a backslash must be escaped; no size known.
    {"Say \"cheese\"\\", 0.0, -3.0, 0, -1, FeatureKind::Scarp},
};

// A decimal comma and digit grouping, as a German desktop has, without needing that locale.
struct CommaNumbers : std::numpunct<char> {
  // Together the three overrides would print 1234.5 as "1.234,5" if the report wrote numbers
  // through the stream's locale.
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

struct Run {
  int status = 0;
  QString out, err;
};

Run RunReport(const QStringList& args) {
  std::vector<std::string> list;
  for (const QString& a : args) list.push_back(a.toStdString());
  std::ostringstream out, err;
  // The locale takes charge of the new facet and deletes it with the last locale copy that uses
  // it.
  const std::locale comma(std::locale::classic(), new CommaNumbers);
  out.imbue(comma);
  err.imbue(comma);
  Run run;
  // Output goes to the string streams, so each test reads exactly what the report wrote, separated
  // by stream.
  run.status = RunTonightReport(list, kSites, kNow, out, err);
  run.out = QString::fromStdString(out.str());
  run.err = QString::fromStdString(err.str());
  return run;
}

QJsonObject JsonOf(const Run& run) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(run.out.toUtf8(), &error);
  // A parse failure is logged and an empty object comes back, so the checks that follow fail
  // instead of crashing.
  if (error.error != QJsonParseError::NoError) qWarning() << error.errorString() << run.out;
  return doc.object();
}

// A reported instant as Unix seconds; nothing when the text does not read as one.
std::optional<double> UnixOf(const QString& text) {
  const std::optional<Instant> instant = Instant::FromIsoText(text.toStdString());
  return instant ? std::optional<double>(instant->UnixSeconds()) : std::nullopt;
}

// The row of the night events reference with that name, split into its cells.
QStringList NightReference(const QString& name) {
  // Read from the source tree. A missing file or name gives an empty list, which then fails the
  // 14-cell check in jsonNight.
  QFile file(QStringLiteral(SELENARA_SOURCE_DIR "/tests/data/night/night_events.tsv"));
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
  while (!file.atEnd()) {
    const QStringList cells = QString::fromUtf8(file.readLine()).trimmed().split('\t');
    // Rows are matched on their first tab-separated cell.
    if (cells[0] == name) return cells;
  }
  return {};
}

}  // namespace

class TestTonightReport : public QObject {
  Q_OBJECT

 private slots:
  // From sunrise on, the coming night; before it, the night still under way; polar day and
  // night keep the window that holds the instant.
  void nightFromSunriseToSunrise_data() {
    QTest::addColumn<QString>("instant");
    QTest::addColumn<double>("lat");
    QTest::addColumn<double>("lon");
    QTest::addColumn<double>("offsetHours");
    // windowStart is the UTC start of the 24-hour window. With offset 0, London windows start at
    // 12:00 UTC: before sunrise the window begins the day before, and from sunrise on it begins
    // that day.
    QTest::addColumn<QString>("windowStart");
    // London sunrise on 14 December 2026 is at about 08:03 UTC.
    QTest::newRow("London before sunrise")
        << "2026-12-14T07:40:00Z" << 51.48 << -0.13 << 0.0 << "2026-12-13T12:00:00Z";
    QTest::newRow("London at nine")
        << "2026-12-14T09:00:00Z" << 51.48 << -0.13 << 0.0 << "2026-12-14T12:00:00Z";
    QTest::newRow("London before noon")
        << "2026-12-14T11:59:00Z" << 51.48 << -0.13 << 0.0 << "2026-12-14T12:00:00Z";
    QTest::newRow("London evening")
        << "2026-12-14T20:00:00Z" << 51.48 << -0.13 << 0.0 << "2026-12-14T12:00:00Z";
    QTest::newRow("London after midnight")
        << "2026-12-15T02:00:00Z" << 51.48 << -0.13 << 0.0 << "2026-12-14T12:00:00Z";
    // Sydney, UTC+11: sunrise about 05:40 local (18:40 UTC the day before).
    QTest::newRow("Sydney before sunrise")
        << "2026-12-13T18:00:00Z" << -33.87 << 151.21 << 11.0 << "2026-12-13T01:00:00Z";
    // At UTC+11, local noon is 01:00 UTC, so the Sydney windows start there.
    QTest::newRow("Sydney at nine")
        << "2026-12-13T22:00:00Z" << -33.87 << 151.21 << 11.0 << "2026-12-14T01:00:00Z";
    // Tromso: no sunrise in polar night or polar day.
    QTest::newRow("Tromso polar night")
        << "2025-12-21T08:00:00Z" << 69.65 << 18.96 << 1.0 << "2025-12-20T11:00:00Z";
    // Without a sunrise, the window runs from the local noon before the instant. 09:00 local on 21
    // June falls in the window from noon on the 20th, as the December row does.
    QTest::newRow("Tromso polar day")
        << "2025-06-21T07:00:00Z" << 69.65 << 18.96 << 2.0 << "2025-06-20T10:00:00Z";
  }

  void nightFromSunriseToSunrise() {
    QFETCH(QString, instant);
    QFETCH(double, lat);
    QFETCH(double, lon);
    QFETCH(double, offsetHours);
    QFETCH(QString, windowStart);
    const Instant at = *Instant::FromIsoText(instant.toStdString());
    // The offset lambda ignores the instant and returns seconds: 11 hours gives 39600.
    const NightWindow w =
        TonightNightWindow(at, {lat, lon}, [offsetHours](Instant) { return offsetHours * 3600; });
    QCOMPARE(QString::fromStdString(w.start.IsoText()), windowStart);
    // Every window lasts exactly one day of 86400 seconds.
    QCOMPARE(w.end.SecondsSince(w.start), 86400.0);
  }

  // --tonight at nine in the morning reports the coming evening's sunset.
  void reportInTheMorningShowsTheComingNight() {
    const Run run = RunReport({"--tonight", "--at", "2026-12-14T09:00:00Z", "--lat", "51.48",
                               "--lon", "-0.13", "--json"});
    QCOMPARE(run.status, 0);
    const auto sunset = UnixOf(JsonOf(run)["night"].toObject()["sunset"].toString());
    QVERIFY(sunset);
    const double at = Instant::FromIsoText("2026-12-14T09:00:00Z")->UnixSeconds();
    // At 09:00 the reported sunset is later the same day, within 12 hours.
    QVERIFY(*sunset > at && *sunset < at + 12 * 3600);
  }

  void json() {
    // This call uses the --lon=value form, with a negative value.
    const Run run = RunReport(
        {"--tonight", "--at", "2024-01-19T00:00:00Z", "--lat", "51.5", "--lon=-0.125", "--json"});
    QCOMPARE(run.status, 0);
    QVERIFY(run.err.isEmpty());
    QVERIFY(run.out.endsWith(QLatin1Char('\n')));
    // Exactly one newline, and it is at the end: the JSON takes a single line.
    QCOMPARE(run.out.count(QLatin1Char('\n')), 1);
    const QJsonObject o = JsonOf(run);
    const QString keyProblems = TonightReportKeyProblems(o);
    QVERIFY2(keyProblems.isEmpty(), qPrintable(keyProblems));
    QCOMPARE(o["instant"].toString(), QStringLiteral("2024-01-19T00:00:00Z"));

    const Instant at = *Instant::FromIsoText("2024-01-19T00:00:00Z");
    const MoonFigures m = ComputeMoonFigures(at, ObserverSite{51.5, -0.125});
    // Printed values carry three or four decimals, so they are compared within kPrintedTolerance.
    QVERIFY(std::fabs(o["illuminated_fraction"].toDouble() - m.illuminatedFraction) <
            kPrintedTolerance);
    QVERIFY(std::fabs(o["colongitude_deg"].toDouble() - m.colongitudeDeg) < kPrintedTolerance);
    QVERIFY(std::fabs(o["altitude_deg"].toDouble() - m.altitudeDeg) < kPrintedTolerance);

    const auto rise = UnixOf(o["next_rise"].toString());
    QVERIFY(rise);
    // Instants are printed to the second, so they are expected to agree within 1 s.
    QVERIFY(std::fabs(*rise -
                      NextMoonEvent(HorizonEventKind::Rise, at, {51.5, -0.125})->UnixSeconds()) <=
            1);
    const QJsonObject phases = o["next_phases"].toObject();
    // keys() comes back sorted, so this exact list also rules out any extra phase key.
    QCOMPARE(phases.keys(), (QStringList{"first_quarter", "full", "last_quarter", "new"}));
    const auto full = UnixOf(phases["full"].toString());
    QVERIFY(full);
    QVERIFY(std::fabs(*full - NextLunarPhase(at, LunarPhase::Full).UnixSeconds()) <= 1);

    // Ptolemaeus and the oddly named test site are at sunrise; Copernicus is still dark.
    const QJsonArray terminator = o["terminator"].toArray();
    // Only the two sunrise sites are listed, because Copernicus is still dark.
    QCOMPARE(terminator.size(), 2);
    QCOMPARE(terminator[0].toObject()["name"].toString(), QStringLiteral("Ptolemaeus"));
    QCOMPARE(terminator[1].toObject()["name"].toString(), QStringLiteral("Say \"cheese\"\\"));
    // Kind, size and whether a click shows a close-up (a feature-table row).
    QCOMPARE(terminator[0].toObject()["kind"].toString(), QStringLiteral("crater"));
    QCOMPARE(terminator[0].toObject()["diameter_km"].toDouble(), 153.0);
    QCOMPARE(terminator[0].toObject()["closeup"].toBool(), true);
    QCOMPARE(terminator[1].toObject()["kind"].toString(), QStringLiteral("scarp"));
    // A diameter of 0 is printed as null.
    QVERIFY(terminator[1].toObject()["diameter_km"].isNull());
    QCOMPARE(terminator[1].toObject()["closeup"].toBool(), false);
    QCOMPARE(o["full_moon"].toBool(true), false);
    QVERIFY(o["terminator_maria"].isArray());
    QCOMPARE(o["bright_features"].toArray().size(), 0);
    for (const QJsonValue& v : terminator) {
      const QJsonObject e = v.toObject();
      // The sorted keys must match exactly, so no entry gains or loses a field.
      QCOMPARE(e.keys(), (QStringList{"at_best", "closeup", "diameter_km", "kind", "lat_deg",
                                      "lon_deg", "name", "side", "sun_altitude_deg"}));
      QCOMPARE(e["side"].toString(), QStringLiteral("sunrise"));
      // Sunrise entries stay within a Sun altitude of -1 to 12 degrees.
      QVERIFY(e["sun_altitude_deg"].toDouble() >= -1 && e["sun_altitude_deg"].toDouble() <= 12);
    }
  }

  // The place and the favoured limb as numbers; the geocentric figures behind the limb.
  void jsonObserverAndLimb() {
    // "+45.25" checks that a leading plus sign is accepted.
    const Run run = RunReport({"--tonight", "--at", "2024-01-01T00:00:00Z", "--lat", "+45.25",
                               "--lon", "-7.5", "--json"});
    QCOMPARE(run.status, 0);
    const QJsonObject o = JsonOf(run);
    const QJsonObject observer = o["observer"].toObject();
    QCOMPARE(observer.keys(), (QStringList{"lat_deg", "lon_deg"}));
    QCOMPARE(observer["lat_deg"].toDouble(), 45.25);
    QCOMPARE(observer["lon_deg"].toDouble(), -7.5);

    const MoonFigures m = ComputeMoonFigures(*Instant::FromIsoText("2024-01-01T00:00:00Z"),
                                             ObserverSite{45.25, -7.5});
    // The favoured limb is worked out from the same three sites and figures the report used.
    const LimbFavour limb = FavouredLimb(kSites, m);
    QVERIFY(!limb.limb.empty());
    const QJsonObject favoured = o["favoured_limb"].toObject();
    QCOMPARE(favoured.keys(), (QStringList{"by_deg", "name", "position_angle_deg"}));
    QCOMPARE(favoured["name"].toString(), QString::fromStdString(limb.limb));
    QVERIFY(std::fabs(favoured["by_deg"].toDouble() - limb.amountDeg) < kPrintedTolerance);
    QVERIFY(std::fabs(favoured["position_angle_deg"].toDouble() - limb.positionAngleDeg) <
            kPrintedTolerance);
    // Inside the checked years, no precision note is added.
    QVERIFY(!o.contains("precision_note"));
  }

  // Away from the years the series was checked for, the report says so once; at the end of
  // the calendar the phases past it read "none within range" (null in JSON), never blank.
  void datesAtTheEdges_data() {
    QTest::addColumn<QString>("at");
    QTest::addColumn<bool>("noted");
    QTest::addColumn<bool>("phasesBeyondRange");
    QTest::newRow("checked years") << "2024-01-19T00:00:00Z" << false << false;
    QTest::newRow("first checked day") << "1950-01-01T00:00:00Z" << false << false;
    QTest::newRow("last checked day") << "2100-12-31T23:59:59Z" << false << false;
    QTest::newRow("1800") << "1800-06-01T00:00:00Z" << true << false;
    QTest::newRow("after 2100") << "2101-01-01T00:00:00Z" << true << false;
    QTest::newRow("first day of the calendar") << "0001-01-01T00:00:00Z" << true << false;
    // On the last day, the next full Moon already lies past the end of the calendar.
    QTest::newRow("last day of the calendar") << "9999-12-31T00:00:00Z" << true << true;
    // The night runs from the noon before to the noon after: past the calendar at either end.
    QTest::newRow("first morning of the calendar") << "0001-01-01T06:00:00Z" << true << false;
    QTest::newRow("last evening of the calendar") << "9999-12-31T18:00:00Z" << true << true;
  }

  void datesAtTheEdges() {
    QFETCH(QString, at);
    QFETCH(bool, noted);
    QFETCH(bool, phasesBeyondRange);
    const Run text = RunReport({"--tonight", "--at", at});
    QCOMPARE(text.status, 0);
    // The note is its own line starting "Precision ", and it appears exactly once when due.
    QCOMPARE(text.out.count(QStringLiteral("\nPrecision ")), noted ? 1 : 0);
    // Every line has its value after the label column: no label followed by nothing, no span
    // with an end missing.
    constexpr int kLabelColumn = 19;
    for (const QString& line : text.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
      // A trimmed line longer than the 19-column label means a value follows the label.
      QVERIFY2(line.trimmed().size() > kLabelColumn, qPrintable(line));
      // A doubled space beside "to", or a line ending in " to", would mean one end of a span was
      // printed empty.
      QVERIFY2(!line.contains(QStringLiteral("  to ")) && !line.contains(QStringLiteral(" to  ")) &&
                   !line.endsWith(QStringLiteral(" to")),
               qPrintable(line));
    }
    // The label is padded to column 19 and followed by the placeholder text.
    QCOMPARE(text.out.contains(QStringLiteral("Next full moon     none within range")),
             phasesBeyondRange);

    const QJsonObject o = JsonOf(RunReport({"--tonight", "--json", "--at", at}));
    QCOMPARE(o.contains("precision_note"), noted);
    if (noted) QVERIFY(o["precision_note"].toString().contains(QStringLiteral("arcminute")));
    // A null "full" stands for the same missing phase in JSON.
    QCOMPARE(o["next_phases"].toObject()["full"].isNull(), phasesBeyondRange);
    const QString keyProblems = TonightReportKeyProblems(o);
    QVERIFY2(keyProblems.isEmpty(), qPrintable(keyProblems));
  }

  void jsonNullWhenNoEvent() {
    // 70 south near the 2025 standstill: the Moon stays below the horizon for two days.
    const Run run = RunReport(
        {"--tonight", "--at", "2025-03-04T09:03:06Z", "--lat", "-70", "--lon", "-130", "--json"});
    QCOMPARE(run.status, 0);
    const QJsonObject o = JsonOf(run);
    // Neither a rise nor a set is reported, yet a transit still is, and the Moon is below the
    // horizon.
    QVERIFY(o["next_rise"].isNull());
    QVERIFY(o["next_set"].isNull());
    QVERIFY(o["next_transit"].isString());
    QVERIFY(o["altitude_deg"].toDouble() < 0);
  }

  // "night" and "moon_up" for the night that holds the instant, evening or small hours, against
  // the independent reference (instants printed to the second).
  void jsonNight_data() {
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("at");
    QTest::newRow("London, June evening") << "London June"
                                          << "2025-06-21T20:00:00Z";
    QTest::newRow("London, December small hours") << "London December"
                                                  << "2025-12-22T03:00:00Z";
    QTest::newRow("Sydney, December late evening") << "Sydney December"
                                                   << "2025-12-21T12:00:00Z";
    QTest::newRow("Tromso, polar day") << "Tromso June"
                                       << "2025-06-21T22:00:00Z";
    QTest::newRow("Tromso, polar night") << "Tromso December"
                                         << "2025-12-22T03:00:00Z";
    QTest::newRow("Tromso, May: sunset, no civil dusk") << "Tromso May"
                                                        << "2026-05-05T21:00:00Z";
  }

  void jsonNight() {
    QFETCH(QString, reference);
    QFETCH(QString, at);
    constexpr double kToleranceSeconds = 10;  // the reference agrees to about a second
    const QStringList cells = NightReference(reference);
    // The 14 cells are the name, latitude and longitude, two cells this test does not read, the
    // eight night events in the order of keys below, and then the Moon-up spans.
    QCOMPARE(cells.size(), 14);
    const Run run =
        RunReport({"--tonight", "--at", at, "--lat", cells[1], "--lon", cells[2], "--json"});
    QCOMPARE(run.status, 0);
    const QJsonObject o = JsonOf(run);
    const QJsonObject night = o["night"].toObject();
    const QStringList keys = {
        "sunset",        "civil_dusk", "nautical_dusk", "astronomical_dusk", "astronomical_dawn",
        "nautical_dawn", "civil_dawn", "sunrise"};
    // The night object must hold exactly these eight keys.
    QCOMPARE(night.size(), keys.size());
    for (int i = 0; i < keys.size(); ++i) {
      const QJsonValue value = night[keys[i]];
      // "-" in the reference means no such event that night, which the JSON prints as null.
      if (cells[5 + i] == QLatin1String("-")) {
        QVERIFY2(value.isNull(), qPrintable(keys[i]));
        continue;
      }
      const auto ours = UnixOf(value.toString());
      // Reference cells hold Unix seconds.
      QVERIFY2(ours && std::fabs(*ours - cells[5 + i].toDouble()) <= kToleranceSeconds,
               qPrintable(keys[i] + QStringLiteral(": ") + value.toString()));
    }
    const QJsonArray spans = o["moon_up"].toArray();
    const QStringList expected =
        cells[13] == QLatin1String("-") ? QStringList() : cells[13].split(',');
    QCOMPARE(spans.size(), expected.size());
    for (int i = 0; i < spans.size(); ++i) {
      const QJsonObject span = spans[i].toObject();
      // The sorted keys must be exactly end and start.
      QCOMPARE(span.keys(), (QStringList{"end", "start"}));
      const QStringList ends = expected[i].split('/');
      const auto start = UnixOf(span["start"].toString());
      const auto end = UnixOf(span["end"].toString());
      QVERIFY(start && std::fabs(*start - ends[0].toDouble()) <= kToleranceSeconds);
      QVERIFY(end && std::fabs(*end - ends[1].toDouble()) <= kToleranceSeconds);
    }
  }

  void defaults() {
    // No instant: now, to the second; no place: latitude and longitude 0.
    const Run run = RunReport({"--tonight", "--json"});
    QCOMPARE(run.status, 0);
    const QJsonObject o = JsonOf(run);
    // The instant must be the fixed current time, printed to the second.
    QCOMPARE(o["instant"].toString(), QString::fromStdString(kNow.IsoText()));
    const MoonFigures m = ComputeMoonFigures(kNow, ObserverSite{});
    // Azimuth depends on the place, so matching it against a default ObserverSite checks the
    // default place.
    QVERIFY(std::fabs(o["azimuth_deg"].toDouble() - m.azimuthDeg) < kPrintedTolerance);
  }

  void text() {
    const Run run = RunReport(
        {"--tonight", "--at", "2024-01-19T00:00:00Z", "--lat", "-33.9", "--lon", "151.2"});
    QCOMPARE(run.status, 0);
    QVERIFY(run.err.isEmpty());
    // Coordinates are printed with a sign and four decimals.
    QVERIFY2(run.out.contains(QStringLiteral("2024-01-19T00:00:00Z, seen from latitude -33.9000, "
                                             "longitude +151.2000")),
             qPrintable(run.out));
    // Labels are padded to 19 columns, so "Sunset" and "Astronomical dawn" followed by spaces also
    // check the padding.
    for (const char* label :
         {"Illuminated", "Age", "Distance", "Libration", "Favoured limb", "Colongitude",
          // 11:00 local mean time, after sunrise: the coming night.
          "Next rise", "Next full moon", "Sunset             2024-01-19T", "Astronomical dawn  ",
          "Moon up at night   ", "On the terminator, sunrise side:\n  Ptolemaeus",
          "On the terminator, sunset side: none"}) {
      QVERIFY2(run.out.contains(QLatin1String(label)), label);
    }
    // The stream's decimal comma does not reach the numbers.
    QVERIFY2(!run.out.contains(QRegularExpression(QStringLiteral("\\d,\\d"))), qPrintable(run.out));
  }

  void badArguments_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("named");
    QTest::newRow("latitude too big") << QStringList{"--tonight", "--lat", "91"} << "--lat";
    QTest::newRow("latitude not a number") << QStringList{"--tonight", "--lat", "north"} << "--lat";
    QTest::newRow("latitude nan") << QStringList{"--tonight", "--lat", "nan"} << "--lat";
    // "51,5" is refused even though the stream's locale uses a decimal comma.
    QTest::newRow("latitude with a comma") << QStringList{"--tonight", "--lat", "51,5"} << "--lat";
    // "--lat=" gives an empty value, which is refused like any other non-number.
    QTest::newRow("latitude empty") << QStringList{"--tonight", "--lat="} << "--lat";
    QTest::newRow("longitude too big") << QStringList{"--tonight", "--lon", "-180.5"} << "--lon";
    QTest::newRow("longitude with units") << QStringList{"--tonight", "--lon", "12E"} << "--lon";
    QTest::newRow("longitude missing") << QStringList{"--tonight", "--lon"} << "--lon";
    QTest::newRow("date only") << QStringList{"--tonight", "--at", "2024-01-18"} << "--at";
    QTest::newRow("impossible date")
        << QStringList{"--tonight", "--at", "2024-02-30T00:00:00Z"} << "--at";
    QTest::newRow("unknown option")
        << QStringList{"--tonight", "--elevation", "100"} << "--elevation";
    QTest::newRow("stray word") << QStringList{"--tonight", "tomorrow"} << "tomorrow";
    // --json takes no value.
    QTest::newRow("json with a value") << QStringList{"--tonight", "--json=yes"} << "--json";
  }

  void badArguments() {
    QFETCH(QStringList, args);
    QFETCH(QString, named);
    const Run run = RunReport(args);
    QCOMPARE(run.status, kExitBadArguments);
    QVERIFY(run.out.isEmpty());
    // Exactly one line on the error stream, ending in a newline.
    QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
    QVERIFY(run.err.endsWith(QLatin1Char('\n')));
    QVERIFY2(run.err.contains(named), qPrintable(run.err));
  }

  void wantsReport() {
    // "--tonight" is found in any position, but the joined form "--tonight=1" does not count as
    // asking for the report.
    QVERIFY(WantsTonightReport({"--tonight"}));
    QVERIFY(WantsTonightReport({"--lat", "5", "--tonight"}));
    QVERIFY(!WantsTonightReport({}));
    QVERIFY(!WantsTonightReport({"--tonight=1"}));
  }
};

QTEST_GUILESS_MAIN(TestTonightReport)
#include "test_tonight_report.moc"
