/*
 * Tests the command-line plan and ephemeris commands by calling their run functions directly, with
 * string arguments, a small catalog and a fixed clock, and capturing stdout and stderr in string
 * streams. Every refused argument must give exit status 2, print nothing to stdout and write
 * exactly one error line that names the offending option. An unknown feature name must be answered
 * with three suggestions, the best first. Plan output in JSON and in text is checked window by
 * window against PlanFeature run on the same feature and site, and the ephemeris table is checked
 * across daylight-saving changes. One test runs the built program as a separate process with no
 * display, to show that planning needs no window.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTimeZone>
#include <QtTest>
#include <sstream>

#include "time/instant.h"
#include "tonight/ephemeris_command.h"
#include "tonight/plan_command.h"

namespace {

// Midnight UTC; the helpers pass kFrom plus one hour as "now", so a default start that falls back
// to the day's midnight lands exactly on kFrom.
constexpr Instant kFrom = Instant::FromUnixSeconds(1799539200);  // 2027-01-10T00:00:00Z

// Builds a catalog row of kind Crater; any other NamedFeature fields keep their defaults.
NamedFeature Feature(const char* name, double lat, double lon, double diameter) {
  NamedFeature f;
  f.name = name;
  f.kind = "Crater";
  f.latDeg = lat;
  f.lonDeg = lon;
  f.diameterKm = diameter;
  return f;
}

// A few catalog rows are enough for the name rules.
FeatureCatalog SmallCatalog() {
  FeatureCatalog catalog;
  // "Schröter" carries a non-ASCII letter, so the lookup tests can check that accents are folded
  // in both directions.
  catalog.features = {
      Feature("Copernicus", 9.62, -20.08, 93),  Feature("Plato", 51.62, -9.38, 101),
      Feature("Rupes Recta", -21.8, -7.8, 110), Feature("Petavius", -25.3, 60.4, 177),
      Feature("Schickard", -44.4, -54.6, 227),  Feature("Schröter", 2.6, -7.0, 35)};
  return catalog;
}

// The zone lookup handed to RunEphemerisCommand: it gives the zone's UTC offset in seconds at the
// instant, or nullopt for a name Qt does not know, which the command must refuse as a bad --zone.
// Seconds become milliseconds for QDateTime; any fractional milliseconds are dropped by the cast.
std::optional<int> QtZoneOffset(const std::string& zone, Instant instant) {
  const QTimeZone tz(QByteArray::fromStdString(zone));
  if (!tz.isValid()) return std::nullopt;
  return tz.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(
      static_cast<qint64>(instant.UnixSeconds() * 1000), QTimeZone::utc()));
}

// Exit status plus everything the command wrote to each stream.
struct Result {
  int status;
  std::string out, err;
};

// Runs the plan command against SmallCatalog with "now" one hour after kFrom, after converting the
// Qt argument list to std::string.
Result Plan(const QStringList& args) {
  std::vector<std::string> list;
  for (const QString& a : args) list.push_back(a.toStdString());
  std::ostringstream out, err;
  const int status = RunPlanCommand(list, SmallCatalog(), kFrom.PlusSeconds(3600), out, err);
  return {status, out.str(), err.str()};
}

// Same as Plan, but it runs the ephemeris command and gives it QtZoneOffset in place of a catalog.
Result Ephemeris(const QStringList& args) {
  std::vector<std::string> list;
  for (const QString& a : args) list.push_back(a.toStdString());
  std::ostringstream out, err;
  const int status = RunEphemerisCommand(list, kFrom.PlusSeconds(3600), QtZoneOffset, out, err);
  return {status, out.str(), err.str()};
}

}  // namespace

class TestPlanCommand : public QObject {
  Q_OBJECT

 private slots:
  void BadArgumentsRefused_data();
  void BadArgumentsRefused();
  void UnknownNameOffersClosest_data();
  void UnknownNameOffersClosest();
  void NamesFoundAsTheFindBoxFindsThem();
  void JsonHoldsThePlan();
  void TextShowsEveryWindow();
  void EphemerisRowsKeepTheLocalClock();
  void SkippedClockTimeIsTakenLater();
  void ProgramPrintsPlanWithoutWindow();
};

// The plan column picks which command runs, and named is the text the single error line must
// contain. 2027 is not a leap year, so 2027-02-29 is an invalid date. "10,5" must be refused
// rather than read as 10. For the table, "9:30" fails because the hour must have two digits, and
// --json is refused because it belongs to the plan command.
void TestPlanCommand::BadArgumentsRefused_data() {
  QTest::addColumn<bool>("plan");
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<QString>("named");
  QTest::newRow("plan-no-name") << true << QStringList{"--plan"} << "--plan";
  QTest::newRow("plan-blank-name") << true << QStringList{"--plan", " "} << "--plan";
  QTest::newRow("days-zero") << true << QStringList{"--plan", "Plato", "--days", "0"} << "--days";
  QTest::newRow("days-too-many") << true << QStringList{"--plan", "Plato", "--days=401"}
                                 << "--days";
  QTest::newRow("days-fraction") << true << QStringList{"--plan", "Plato", "--days", "2.5"}
                                 << "--days";
  QTest::newRow("from-bad-month") << true << QStringList{"--plan", "Plato", "--from", "2027-13-01"}
                                  << "--from";
  QTest::newRow("from-bad-day") << true << QStringList{"--plan", "Plato", "--from", "2027-02-29"}
                                << "--from";
  QTest::newRow("from-with-time") << true
                                  << QStringList{"--plan", "Plato", "--from", "2027-01-10T00:00"}
                                  << "--from";
  QTest::newRow("lat-beyond-pole")
      << true << QStringList{"--plan", "Plato", "--lat", "91"} << "--lat";
  QTest::newRow("lon-not-number") << true << QStringList{"--plan", "Plato", "--lon", "abc"}
                                  << "--lon";
  QTest::newRow("lon-decimal-comma")
      << true << QStringList{"--plan", "Plato", "--lon", "10,5"} << "--lon";
  QTest::newRow("json-with-value")
      << true << QStringList{"--plan", "Plato", "--json=1"} << "--json";
  QTest::newRow("unknown-option") << true << QStringList{"--plan", "Plato", "--bogus"} << "--bogus";
  QTest::newRow("plan-twice") << true << QStringList{"--plan", "Plato", "--plan", "Copernicus"}
                              << "--plan";
  QTest::newRow("table-time-24") << false << QStringList{"--ephemeris", "--time", "24:00"}
                                 << "--time";
  QTest::newRow("table-time-short")
      << false << QStringList{"--ephemeris", "--time", "9:30"} << "--time";
  QTest::newRow("table-days-zero")
      << false << QStringList{"--ephemeris", "--days", "0"} << "--days";
  QTest::newRow("table-zone-unknown")
      << false << QStringList{"--ephemeris", "--zone", "Nowhere/City"} << "--zone";
  QTest::newRow("table-csv-value") << false << QStringList{"--ephemeris", "--csv=yes"} << "--csv";
  QTest::newRow("table-plan-option") << false << QStringList{"--ephemeris", "--json"} << "--json";
}

// Every refusal has the same shape: status 2, an empty stdout, and one newline on stderr, so the
// message is a single line.
void TestPlanCommand::BadArgumentsRefused() {
  QFETCH(bool, plan);
  QFETCH(QStringList, args);
  QFETCH(QString, named);
  const Result r = plan ? Plan(args) : Ephemeris(args);
  QCOMPARE(r.status, 2);
  QVERIFY(r.out.empty());
  QCOMPARE(std::count(r.err.begin(), r.err.end(), '\n'), 1L);
  QVERIFY2(r.err.find(named.toStdString()) != std::string::npos, r.err.c_str());
}

// The cases are a misspelling, a transposition with an extra letter, and a bare prefix; each
// expects the named feature to be suggested first.
void TestPlanCommand::UnknownNameOffersClosest_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("first");
  QTest::newRow("misspelt") << "Copernicos"
                            << "Copernicus";
  QTest::newRow("letters-swapped") << "Paltoo"
                                   << "Plato";
  QTest::newRow("prefix-only") << "Schick"
                               << "Schickard";
}

void TestPlanCommand::UnknownNameOffersClosest() {
  QFETCH(QString, typed);
  QFETCH(QString, first);
  const Result r = Plan({"--plan", typed});
  QCOMPARE(r.status, 2);
  QVERIFY(r.out.empty());
  QCOMPARE(std::count(r.err.begin(), r.err.end(), '\n'), 1L);
  // The trailing ", " requires the expected name to come first, with another suggestion after it,
  // e.g. "closest: Plato, ...".
  const std::string closest = "closest: " + first.toStdString() + ", ";
  QVERIFY2(r.err.find(closest) != std::string::npos, r.err.c_str());
  // Three names: two separators after "closest:".
  const std::string tail = r.err.substr(r.err.find("closest:"));
  QCOMPARE(std::count(tail.begin(), tail.end(), ','), 2L);
}

// Lookup ignores case and folds ö to o either way, so a plain "Schroter" and a lower-case
// "schröter" both match. The last check shows that the returned index points at the accented
// catalog row.
void TestPlanCommand::NamesFoundAsTheFindBoxFindsThem() {
  const FeatureCatalog catalog = SmallCatalog();
  for (const char* typed : {"plato", "RUPES RECTA", "Schroter", "schröter"}) {
    const FeatureLookup lookup = LookUpFeature(catalog, typed);
    QVERIFY2(lookup.feature.has_value(), typed);
  }
  QCOMPARE(catalog.features[*LookUpFeature(catalog, "schroter").feature].name,
           std::string("Schröter"));
}

// The --lon=-0.13 form carries a value that begins with a minus sign, alongside the
// separate-argument form used for --lat.
void TestPlanCommand::JsonHoldsThePlan() {
  // The latitude as the reports write it, with its plus.
  const Result r = Plan({"--plan", "copernicus", "--from", "2027-01-10", "--days", "60", "--lat",
                         "+51.48", "--lon=-0.13", "--json"});
  QCOMPARE(r.status, 0);
  QVERIFY(r.err.empty());
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &error);
  QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
  const QJsonObject feature = doc[QStringLiteral("feature")].toObject();
  QCOMPARE(feature[QStringLiteral("name")].toString(), QStringLiteral("Copernicus"));
  QCOMPARE(feature[QStringLiteral("diameter_km")].toDouble(), 93.0);
  QCOMPARE(doc[QStringLiteral("observer")][QStringLiteral("lon_deg")].toDouble(), -0.13);
  const QJsonArray windows = doc[QStringLiteral("windows")].toArray();
  // The reference windows come from PlanFeature with the same coordinates, site, start and 60
  // days. The JSON must hold the same number of windows, each with every listed key, the same
  // start text, and a start inside [kFrom, kFrom + 60 days).
  const std::vector<PlanWindow> core =
      PlanFeature({"Copernicus", 9.62, -20.08, 93, -1}, {51.48, -0.13}, kFrom, 60);
  QVERIFY(!core.empty());
  QCOMPARE(windows.size(), qsizetype(core.size()));
  for (qsizetype i = 0; i < windows.size(); ++i) {
    const QJsonObject w = windows[i].toObject();
    for (const char* key :
         {"start", "end", "side", "sun_altitude_start_deg", "sun_altitude_end_deg",
          "moon_altitude_max_deg", "colongitude_start_deg"})
      QVERIFY2(w.contains(QLatin1String(key)), key);
    QCOMPARE(w[QStringLiteral("start")].toString().toStdString(),
             core[std::size_t(i)].start.IsoText());
    const Instant start =
        *Instant::FromIsoText(w[QStringLiteral("start")].toString().toStdString());
    QVERIFY(start >= kFrom && start < kFrom.PlusDays(60));
  }
}

// With no --days given, every window PlanFeature finds over 60 days must still appear in the text,
// as its start and end separated by two spaces.
void TestPlanCommand::TextShowsEveryWindow() {
  const Result r =
      Plan({"--plan", "Schickard", "--from", "2027-01-10", "--lat", "-33.87", "--lon", "151.21"});
  QCOMPARE(r.status, 0);
  const std::vector<PlanWindow> core =
      PlanFeature({"Schickard", -44.4, -54.6, 227, -1}, {-33.87, 151.21}, kFrom, 60);
  QVERIFY(!core.empty());
  for (const PlanWindow& w : core) {
    QVERIFY2(r.out.find(w.start.IsoText() + "  " + w.end.IsoText()) != std::string::npos,
             r.out.c_str());
  }
  // The default start is today, 00:00 UTC.
  const Result today = Plan({"--plan", "Plato", "--days", "1"});
  QVERIFY2(today.out.find("from 2027-01-10 00:00 UTC") != std::string::npos, today.out.c_str());
}

// Four days give a header line plus four rows of 11 cells each. Cell 0 is the local date and time,
// and cell 9 is the local sunset, which moves from 18:xx to 19:xx once London changes from UTC to
// UTC+1.
void TestPlanCommand::EphemerisRowsKeepTheLocalClock() {
  // London across the change to summer time on 28 March 2027: every row at 21:00 local.
  const Result r =
      Ephemeris({"--ephemeris", "--from", "2027-03-26", "--days", "4", "--time", "21:00", "--lat",
                 "51.48", "--lon", "-0.13", "--zone", "Europe/London", "--csv"});
  QCOMPARE(r.status, 0);
  const QStringList lines = QString::fromStdString(r.out).trimmed().split(QLatin1Char('\n'));
  QCOMPARE(lines.size(), 5);
  QVERIFY(lines[0].startsWith(QStringLiteral("time,colongitude_deg")));
  const QStringList dates{"2027-03-26", "2027-03-27", "2027-03-28", "2027-03-29"};
  for (int i = 0; i < 4; ++i) {
    const QStringList cells = lines[i + 1].split(QLatin1Char(','));
    QCOMPARE(cells.size(), 11);
    QCOMPARE(cells[0], dates[i] + QStringLiteral(" 21:00"));
    // Sunset on the row's own date, a little after 18:00 before the change, 19:00 after.
    QVERIFY2(
        cells[9].startsWith(dates[i] + (i < 2 ? QStringLiteral(" 18:") : QStringLiteral(" 19:"))),
        qPrintable(cells[9]));
  }
}

// Three days give a header plus three rows. Only the row on the changeover day moves to 03:30; the
// days around it stay at 02:30.
void TestPlanCommand::SkippedClockTimeIsTakenLater() {
  // New York springs forward at 02:00 on 14 March 2027: 02:30 is read as 03:30, not 01:30.
  const Result r = Ephemeris({"--ephemeris", "--from", "2027-03-13", "--days", "3", "--time",
                              "02:30", "--zone", "America/New_York", "--csv"});
  QCOMPARE(r.status, 0);
  const QStringList lines = QString::fromStdString(r.out).trimmed().split(QLatin1Char('\n'));
  QCOMPARE(lines.size(), 4);
  QVERIFY(lines[1].startsWith(QStringLiteral("2027-03-13 02:30,")));
  QVERIFY2(lines[2].startsWith(QStringLiteral("2027-03-14 03:30,")), qPrintable(lines[2]));
  QVERIFY(lines[3].startsWith(QStringLiteral("2027-03-15 02:30,")));
}

// Runs the built binary, whose path comes from the SELENARA_BINARY macro. DISPLAY is removed and
// QT_QPA_PLATFORM names a platform plugin that does not exist, so the plan path must finish
// without creating a GUI application. Each run may take up to 60 seconds.
void TestPlanCommand::ProgramPrintsPlanWithoutWindow() {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove(QStringLiteral("DISPLAY"));
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("none-such"));
  process.setProcessEnvironment(environment);
  process.start(QStringLiteral(SELENARA_BINARY),
                {"--plan", "Rupes Recta", "--from", "2027-01-10", "--days", "30", "--json"});
  QVERIFY(process.waitForFinished(60000));
  QCOMPARE(process.exitCode(), 0);
  const QJsonDocument doc = QJsonDocument::fromJson(process.readAllStandardOutput());
  QCOMPARE(doc[QStringLiteral("feature")][QStringLiteral("name")].toString(),
           QStringLiteral("Rupes Recta"));
  QVERIFY(!doc[QStringLiteral("windows")].toArray().isEmpty());

  // The same QProcess is reused once the first run has finished. A near-miss name must exit with
  // status 2 and suggest the real name on stderr.
  process.start(QStringLiteral(SELENARA_BINARY), {"--plan", "Rupes Rectaa"});
  QVERIFY(process.waitForFinished(60000));
  QCOMPARE(process.exitCode(), 2);
  QVERIFY(process.readAllStandardError().contains("Rupes Recta"));
}

QTEST_GUILESS_MAIN(TestPlanCommand)
#include "test_plan_command.moc"
