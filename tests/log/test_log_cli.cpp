/*
 * Runs the built program as a child process, with a temporary HOME of its own and no display, and
 * checks its log and programme command-line modes. Each check looks at the exact standard output,
 * standard error and exit status. init gives each test function a fresh home, so a log made by one
 * test cannot reach the next. Selenara starts the binary against that home or another one, LogPath
 * names the log file the program keeps under a home, and Write puts input files inside the test's
 * home. AProgrammeGivesEachItemsNextWindow also runs the planner in this process and compares its
 * windows with the child's JSON.
 */
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "log/logged_features.h"
#include "log/programme.h"
#include "log/programme_plan.h"
#include "tests/log/shipped_catalogue.h"

namespace {

// status stays -1 when the child timed out or did not exit normally; otherwise it holds the exit
// code.
struct Run {
  int status = -1;
  QByteArray out, err;
};

// The 18 export columns, ending in CR LF as each record does. An empty log's --csv output is
// exactly this line.
const QByteArray kHeader =
    "start_utc,end_utc,features,site_lat_deg,site_lon_deg,instrument,eyepiece,magnification,"
    "seeing,transparency,notes,colongitude_deg,illuminated_fraction,age_days,libration_lat_deg,"
    "libration_lon_deg,moon_altitude_deg,feature_sun_altitude_deg\r\n";
const QByteArray kTwoEntries =
    kHeader +
    "2027-03-16T20:25:00Z,2027-03-16T21:30:00Z,Copernicus; key:walter,51.5,-0.1,\"Dob, 200\","
    "Plossl 25 + 2x Barlow,96,2,4,\"'=hi, \"\"there\"\"\r\nsecond line\",,,,,,,\r\n"
    "2027-03-18T21:00:00Z,,Plato,-33.87,151.21,,,,,,\xE6\x9C\x88,,,,,,,\r\n";

}  // namespace

class TestLogCli : public QObject {
  Q_OBJECT

 private slots:
  // Runs before each test function; replacing the pointer deletes the previous temporary directory
  // and everything in it.
  void init() {
    home_ = std::make_unique<QTemporaryDir>();
    QVERIFY(home_->isValid());
  }
  void AnEmptyLogIsPrintedWithoutMakingOne();
  void ImportThenExportGivesTheSameFile();
  void ABadRowAddsNothingAndIsNamed();
  void ProgrammesListTheirProgress();
  void AProgrammeGivesEachItemsNextWindow();
  void BadArgumentsAreRefused_data();
  void BadArgumentsAreRefused();
  void ADamagedLogIsNamed();

 private:
  // The real program with a home folder of its own and no display.
  Run Selenara(const QStringList& args, const QString& home = {}) {
    // On destruction, QProcess kills a child that has not finished, so a timed-out run does not
    // linger.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With no DISPLAY and a platform plugin name that cannot load, any path that needed a GUI
    // would fail, so these modes must work without one.
    environment.remove(QStringLiteral("DISPLAY"));
    // Without XDG_DATA_HOME the program's data folder falls back to HOME/.local/share, which is
    // where LogPath looks.
    environment.remove(QStringLiteral("XDG_DATA_HOME"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("none-such"));
    environment.insert(QStringLiteral("HOME"), home.isEmpty() ? home_->path() : home);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(SELENARA_BINARY), args);
    Run run;
    // After two minutes the run is given up, and status -1 with empty output is returned.
    if (!process.waitForFinished(120000)) return run;
    // A crash maps to -1 so that it cannot pass for exit code 0, 1 or 2.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
  }
  // Mirrors where the program keeps its log under a home folder; the tests rely on this to check
  // that a file was or was not made.
  QString LogPath(const QString& home = {}) const {
    return (home.isEmpty() ? home_->path() : home) +
           QStringLiteral("/.local/share/Selenara/log.sqlite");
  }
  // Always writes under the test's own home, even when Selenara is pointed at another home. Parent
  // folders in the name must already exist, and open or write failures are not checked.
  QString Write(const QString& name, const QByteArray& bytes) const {
    const QString path = home_->path() + QLatin1Char('/') + name;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
  }

  std::unique_ptr<QTemporaryDir> home_;
};

// Printing an empty log, in text or CSV, must not create the database file.
void TestLogCli::AnEmptyLogIsPrintedWithoutMakingOne() {
  const Run text = Selenara({"--log"});
  QCOMPARE(text.status, 0);
  QCOMPARE(text.out, QByteArray("Observing log: 0 entries\n"));
  const Run csv = Selenara({"--log", "--csv"});
  QCOMPARE(csv.status, 0);
  QCOMPARE(csv.out, kHeader);
  QVERIFY(!QFileInfo::exists(LogPath()));
}

void TestLogCli::ImportThenExportGivesTheSameFile() {
  // Import reports the count and the native-separator path of the log it wrote to.
  const Run import = Selenara({"--log-import", Write("in.csv", kTwoEntries)});
  QCOMPARE(import.status, 0);
  QCOMPARE(import.out,
           "Added 2 entries to " + QDir::toNativeSeparators(LogPath()).toUtf8() + ".\n");
  const Run exported = Selenara({"--log", "--csv"});
  QCOMPARE(exported.status, 0);
  const QList<QByteArray> lines = exported.out.split('\n');
  QVERIFY(exported.out.startsWith(kHeader));
  // The figures are worked out, the guard and the quotes kept, the namesake by its key.
  QVERIFY(
      exported.out.contains("Copernicus; key:walter,51.5,-0.1,\"Dob, 200\",Plossl 25 + 2x "
                            "Barlow,96.0,2,4,\"'=hi, \"\"there\"\"\r\nsecond line\",17.784,"));
  // Into a second log and out again: the same bytes.
  QTemporaryDir other;
  // Re-importing the exported CSV into a second home and exporting again must give the same bytes,
  // so export followed by import is a fixed point.
  const Run again = Selenara({"--log-import", Write("out.csv", exported.out)}, other.path());
  QCOMPARE(again.status, 0);
  QCOMPARE(Selenara({"--log", "--csv"}, other.path()).out, exported.out);
  const Run report = Selenara({"--log"});
  // The summary gives the count and the UTC day range; a quoted instrument comes out with its
  // comma, and each note line is indented under Notes.
  QVERIFY(report.out.startsWith("Observing log: 2 entries, 2027-03-16 to 2027-03-18 (UTC)\n"));
  QVERIFY(report.out.contains("  Instrument: Dob, 200, Plossl 25 + 2x Barlow, 96x\n"));
  QVERIFY(report.out.contains("    second line\n"));
}

void TestLogCli::ABadRowAddsNothingAndIsNamed() {
  QByteArray bad = kTwoEntries;
  bad.replace("Plato", "Plato; Atlantis");
  const QString path = Write("bad.csv", bad);
  const Run run = Selenara({"--log-import", path});
  QCOMPARE(run.status, 1);
  QCOMPARE(run.err, "selenara: " + path.toUtf8() +
                        " line 4: no feature is called \"Atlantis\"; nothing was added\n");
  QVERIFY(!QFileInfo::exists(LogPath()));
  // For a missing file, only the presence of its name in the error is checked.
  const Run missing = Selenara({"--log-import", home_->path() + "/missing.csv"});
  QCOMPARE(missing.status, 1);
  QVERIFY2(missing.err.contains("missing.csv"), missing.err.constData());
}

// Counts come from the imported log: Copernicus and Plato are seen, and the key-form Walter is in
// neither programme.
void TestLogCli::ProgrammesListTheirProgress() {
  QCOMPARE(Selenara({"--log-import", Write("in.csv", kTwoEntries)}).status, 0);
  const Run text = Selenara({"--programme"});
  QCOMPARE(text.status, 0);
  // Copernicus and Plato are in both; Walter in neither.
  QVERIFY2(text.out.startsWith("Selenara 100: 2 of 100 seen. "), text.out.constData());
  QVERIFY(text.out.contains("\nFirst nights: 2 of 21 seen. "));
  const Run json = Selenara({"--programme", "--json"});
  QCOMPARE(json.status, 0);
  // The JSON's "programmes" array follows the programme file's order: the 100-item programme
  // first, then the 21-item one.
  const QJsonArray list = QJsonDocument::fromJson(json.out).object().value("programmes").toArray();
  QCOMPARE(list.size(), 2);
  QCOMPARE(list[0].toObject().value("name").toString(), QStringLiteral("Selenara 100"));
  QCOMPARE(list[0].toObject().value("seen").toInt(), 2);
  QCOMPARE(list[1].toObject().value("items").toInt(), 21);
}

void TestLogCli::AProgrammeGivesEachItemsNextWindow() {
  QCOMPARE(Selenara({"--log-import", Write("in.csv", kTwoEntries)}).status, 0);
  const Run run = Selenara({"--programme", "first nights", "--from", "2027-03-01", "--lat", "51.5",
                            "--lon", "-0.1", "--json"});
  QCOMPARE(run.status, 0);
  QVERIFY2(run.err.isEmpty(), run.err.constData());
  const QJsonObject report = QJsonDocument::fromJson(run.out).object();
  QCOMPARE(report.value("programme").toObject().value("name").toString(),
           QStringLiteral("First nights"));
  QCOMPARE(report.value("seen").toInt(), 2);
  const QJsonArray items = report.value("items").toArray();
  QCOMPARE(items.size(), 21);
  // programmes[1] is the second programme in the shipped file, the one asked for by name. Items
  // are matched by index, so the JSON must keep the file's item order.
  const ProgrammesRead shipped = LoadProgrammes(SELENARA_SOURCE_DIR "/data/programmes.txt");
  const Programme& programme = shipped.programmes[1];
  const LoggedFeatures features(ShippedCatalogue().features);
  const Instant from = Instant::FromIsoText("2027-03-01T00:00:00Z").value();
  int windows = 0;
  for (int i = 0; i < items.size(); ++i) {
    const QJsonObject item = items[i].toObject();
    for (const char* key : {"name", "seen", "last_seen", "next_window"})
      QVERIFY2(item.contains(key), key);
    const bool copernicus = item.value("key").toString() == QLatin1String("copernicus");
    // Only the two features in the imported log may be marked seen.
    QCOMPARE(item.value("seen").toBool(), copernicus || item.value("key") == "plato");
    if (copernicus) {
      QCOMPARE(item.value("name").toString(), QStringLiteral("Copernicus"));
      // last_seen is the entry's start, in ISO UTC form.
      QCOMPARE(item.value("last_seen").toString(), QStringLiteral("2027-03-16T20:25:00Z"));
    }
    // The same window the planner gives in this process.
    const std::optional<PlanWindow> expected = NextGoodWindow(
        programme.items[i], *features.ByKey(programme.items[i].key), {51.5, -0.1}, from);
    const QJsonValue next = item.value("next_window");
    // next_window is JSON null exactly when the in-process planner finds no window from the same
    // start, site and item.
    QCOMPARE(next.isNull(), !expected);
    if (expected) {
      ++windows;
      QCOMPARE(next.toObject().value("start").toString().toStdString(), expected->start.IsoText());
      QCOMPARE(next.toObject().value("end").toString().toStdString(), expected->end.IsoText());
    }
  }
  // More than 15 of the 21 items must get a window, so a planner that almost never finds one fails
  // even though each comparison above holds.
  QVERIFY(windows > 15);
}

// Every refused argument set must exit with status 2, print the exact message on stderr and print
// nothing on stdout.
void TestLogCli::BadArgumentsAreRefused_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<QByteArray>("error");
  // clang-format off
  QTest::newRow("unknown programme")     << QStringList{"--programme", "Messier"} << QByteArray("selenara: no programme \"Messier\"; the programmes are: Selenara 100, First nights\n");
  // --from, --lat and --lon are refused without a programme name, even though --programme itself
  // is given.
  QTest::newRow("place without a name")  << QStringList{"--programme", "--lat", "50"} << QByteArray("selenara: --from, --lat and --lon go with a programme's name\n");
  QTest::newRow("latitude too far")      << QStringList{"--programme", "First nights", "--lat", "95"} << QByteArray("selenara: --lat: expected degrees from -90 to 90, got \"95\"\n");
  QTest::newRow("JSON with the log")     << QStringList{"--log", "--json"} << QByteArray("selenara: --json does not go with --log\n");
  QTest::newRow("import without a file") << QStringList{"--log-import"} << QByteArray("selenara: --log-import needs a value\n");
  QTest::newRow("two modes")             << QStringList{"--log", "--programme"} << QByteArray("selenara: --log and --programme do not go together\n");
  // clang-format on
}

void TestLogCli::BadArgumentsAreRefused() {
  QFETCH(QStringList, args);
  QFETCH(QByteArray, error);
  const Run run = Selenara(args);
  QCOMPARE(run.status, 2);
  QCOMPARE(run.err, error);
  QVERIFY(run.out.isEmpty());
}

// A 4096-byte file of 'x' where the log belongs is not an SQLite database. The program names it,
// exits 1 and leaves it untouched.
void TestLogCli::ADamagedLogIsNamed() {
  QVERIFY(QDir().mkpath(QFileInfo(LogPath()).absolutePath()));
  // Write takes a relative name, so this lands exactly at LogPath(); the parent folders were made
  // on the line above.
  Write(".local/share/Selenara/log.sqlite", QByteArray(4096, 'x'));
  const Run run = Selenara({"--log"});
  QCOMPARE(run.status, 1);
  QCOMPARE(run.err, "selenara: The observing log " + QDir::toNativeSeparators(LogPath()).toUtf8() +
                        " is not an observing log (not an SQLite database); it is left as it is. "
                        "Selenara goes on without the log.\n");
  // Import into a damaged log also fails with status 1 instead of replacing the file.
  QCOMPARE(Selenara({"--log-import", Write("in.csv", kTwoEntries)}).status, 1);
}

QTEST_GUILESS_MAIN(TestLogCli)
#include "test_log_cli.moc"
