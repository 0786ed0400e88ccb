/*
 * Exercises the events and plan command-line modes. The command functions are run in-process with
 * a fixed "now", string streams for output and a small feature catalog. The built program is also
 * run once as a separate process. Events output is checked against FindLightEvents computed
 * directly. Plan output is checked for agreement between its JSON and ICS forms. Argument errors
 * must give exit status 2, empty output and a single error line.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>
#include <sstream>

#include "ephemeris/light_events.h"
#include "time/instant.h"
#include "tonight/events_command.h"
#include "tonight/plan_command.h"

namespace {

// A fixed "now" keeps output independent of the clock; the ICS test expects its DTSTAMP to be
// exactly this instant.
constexpr Instant kNow = Instant::FromUnixSeconds(1799539200 + 3600);  // 2027-01-10T01:00:00Z

// Exit status plus everything the command wrote to its two streams.
struct Result {
  int status;
  QString out, err;
};

std::vector<std::string> Args(const QStringList& args) {
  std::vector<std::string> list;
  for (const QString& a : args) list.push_back(a.toStdString());
  return list;
}

// Runs the events mode in-process, capturing both streams instead of writing to the console.
Result Events(const QStringList& args) {
  std::ostringstream out, err;
  const int status = RunEventsCommand(Args(args), kNow, out, err);
  return {status, QString::fromStdString(out.str()), QString::fromStdString(err.str())};
}

// Builds a fresh catalog on each call, holding only the three features the plan tests name.
FeatureCatalog Catalog() {
  FeatureCatalog catalog;
  NamedFeature wall{"Rupes Recta", -21.7, -7.7, 116, -1, FeatureKind::Scarp, 9};
  NamedFeature beyond{"Far Limb Crater", 0, 95, 40, -1, FeatureKind::Crater};
  NamedFeature orientale{"Mare Orientale", -19.9, -94.7, 294, -1, FeatureKind::Mare};
  catalog.features = {wall, beyond, orientale};
  return catalog;
}

Result Plan(const QStringList& args) {
  std::ostringstream out, err;
  const int status = RunPlanCommand(Args(args), Catalog(), kNow, out, err);
  return {status, QString::fromStdString(out.str()), QString::fromStdString(err.str())};
}

}  // namespace

class TestLightCommands : public QObject {
  Q_OBJECT

 private slots:
  // The JSON holds what FindLightEvents finds, with the keys documented.
  void eventsAsJson() {
    // Sixty days is about two lunations, so each light effect can occur twice.
    const Result r = Events({"--events", "--from", "2027-01-01", "--days", "60", "--lat", "51.48",
                             "--lon", "-0.13", "--json"});
    QCOMPARE(r.status, 0);
    QVERIFY(r.err.isEmpty());
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    QCOMPARE(o["observer"].toObject()["lat_deg"].toDouble(), 51.48);
    const QJsonArray events = o["events"].toArray();
    // The same start, span and observer passed straight to the library, so the JSON can be
    // compared with it row by row.
    const std::vector<LightEvent> ours =
        FindLightEvents(*Instant::FromIsoText("2027-01-01T00:00:00Z"), 60, {51.48, -0.13});
    QCOMPARE(events.size(), qsizetype(ours.size()));
    QVERIFY(events.size() >= 2 * qsizetype(LightEffects().size()));
    int visible = 0;
    for (qsizetype i = 0; i < events.size(); ++i) {
      const QJsonObject e = events[i].toObject();
      // QJsonObject::keys returns keys sorted, so this list is alphabetical and any missing or
      // extra key fails.
      QCOMPARE(e.keys(),
               (QStringList{"colongitude_end_deg", "colongitude_start_deg", "end", "lat_deg",
                            "lon_deg", "name", "start", "visible", "visible_from", "visible_to"}));
      QCOMPARE(e["name"].toString(), QString::fromUtf8(LightEffects()[ours[i].effect].name));
      QCOMPARE(e["start"].toString(), QString::fromStdString(ours[i].start.IsoText()));
      QCOMPARE(e["visible"].toBool(), ours[i].visible);
      // visible_from is null exactly when the event is not visible.
      QCOMPARE(e["visible_from"].isNull(), !ours[i].visible);
      visible += ours[i].visible;
    }
    // Requiring both visible and hidden events makes both JSON shapes appear.
    QVERIFY(visible > 0 && visible < events.size());
  }

  void eventsAsText() {
    const Result r = Events(
        {"--events", "--from=2027-02-13", "--days", "2", "--lat", "51.48", "--lon", "-0.13"});
    QCOMPARE(r.status, 0);
    // A western longitude prints as a positive number with W, e.g. -0.13 becomes "0.13 W". The
    // `--from=` form is tested here as well.
    QVERIFY2(r.out.startsWith("Light effects seen from 51.48 N  0.13 W; 2 days from 2027-02-13"),
             qPrintable(r.out));
    // The colongitude range wraps past 360, from 358.00 to 0.50.
    QVERIFY2(r.out.contains(QRegularExpression("358\\.00 -> 0\\.50 +\\d\\d:\\d\\d to \\d\\d:\\d\\d "
                                               "UTC +Lunar X\\n")),
             qPrintable(r.out));
  }

  void eventsBadArguments_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("says");
    QTest::newRow("no days") << QStringList{"--events", "--days", "0"} << "--days";
    QTest::newRow("too many days") << QStringList{"--events", "--days", "401"} << "--days";
    QTest::newRow("bad date") << QStringList{"--events", "--from", "2027-02-30"} << "--from";
    QTest::newRow("latitude") << QStringList{"--events", "--lat", "91"} << "--lat";
    // --ics is a plan option, so the events mode must reject it.
    QTest::newRow("not its option") << QStringList{"--events", "--ics"} << "--ics";
  }

  void eventsBadArguments() {
    QFETCH(QStringList, args);
    QFETCH(QString, says);
    const Result r = Events(args);
    QCOMPARE(r.status, 2);
    QVERIFY(r.out.isEmpty());
    // Exactly one newline, so the error is a single line.
    QVERIFY2(r.err.contains(says) && r.err.count('\n') == 1, qPrintable(r.err));
  }

  // The calendar holds one event per window the JSON lists.
  void planIcsHoldsTheWindows() {
    const QStringList base = {"--plan", "Rupes Recta", "--from", "2027-01-01", "--days",
                              "120",    "--lat",       "51.48",  "--lon",      "-0.13"};
    const Result json = Plan(base + QStringList{"--json"});
    QCOMPARE(json.status, 0);
    const QJsonArray windows =
        QJsonDocument::fromJson(json.out.toUtf8()).object()["windows"].toArray();
    QVERIFY(windows.size() >= 3);
    int ranks = 0;
    for (const QJsonValue& v : windows) {
      const QJsonObject w = v.toObject();
      for (const char* key : {"libration_lat_deg", "libration_lon_deg", "turned_toward_us_deg",
                              "by_libration", "best_minutes", "at_best", "rank"})
        QVERIFY2(w.contains(key), key);
      ranks += w["rank"].toInt();
    }
    // Ranks 1 to n used once each sum to n(n+1)/2; a duplicated or skipped rank usually breaks the
    // sum.
    QCOMPARE(ranks, int(windows.size() * (windows.size() + 1) / 2));
    const Result ics = Plan(base + QStringList{"--ics"});
    QCOMPARE(ics.status, 0);
    QVERIFY(ics.out.startsWith("BEGIN:VCALENDAR\r\n"));
    QCOMPARE(ics.out.count("BEGIN:VEVENT\r\n"), windows.size());
    // Removing dashes and colons turns the ISO start into ICS basic form, e.g.
    // 2027-01-05T20:00:00Z becomes 20270105T200000Z.
    const QString firstStart = windows[0].toObject()["start"].toString().remove('-').remove(':');
    QVERIFY2(ics.out.contains("DTSTART:" + firstStart + "\r\n"), qPrintable(firstStart));
    QVERIFY(ics.out.contains("DTSTAMP:20270110T010000Z\r\n"));

    // The two output formats cannot be combined.
    const Result both = Plan(base + QStringList{"--json", "--ics"});
    QCOMPARE(both.status, 2);
    QVERIFY(both.err.contains("--ics"));
  }

  // A limb feature gets windows by libration; one beyond reach is told why: the limb, not the sky.
  void planByLibrationAndWhyNot() {
    // No --lat or --lon is given, so the command's own observer is used.
    const Result orientale =
        Plan({"--plan", "Mare Orientale", "--from", "2027-01-01", "--days", "365", "--json"});
    QCOMPARE(orientale.status, 0);
    const QJsonArray windows =
        QJsonDocument::fromJson(orientale.out.toUtf8()).object()["windows"].toArray();
    QVERIFY(!windows.isEmpty());
    for (const QJsonValue& v : windows) {
      QVERIFY(v.toObject()["by_libration"].toBool());
      // The 0.01 allows for rounding in the printed degrees.
      QVERIFY(v.toObject()["turned_toward_us_deg"].toDouble() >= 5 - 0.01);
    }
    const Result beyond =
        Plan({"--plan", "Far Limb Crater", "--from", "2027-01-01", "--days", "60"});
    // Finding no window is still a success; the reason is given in the output.
    QCOMPARE(beyond.status, 0);
    QVERIFY2(beyond.out.contains("No window: it never comes within 80 deg of the point facing "
                                 "the Earth, and libration never turns it 5 deg toward us."),
             qPrintable(beyond.out));
  }

  // The real program knows the mode.
  void programRunsTheEventsMode() {
    QProcess process;
    process.start(QStringLiteral(SELENARA_BINARY),
                  {"--events", "--from", "2027-01-10", "--days", "3", "--json"});
    // waitForFinished returns false if the program is still running after 60 s.
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    const QJsonDocument doc = QJsonDocument::fromJson(process.readAllStandardOutput());
    QVERIFY(doc["events"].isArray());
    // The same QProcess is reused; --csv is not an events option, so the program must exit with 2.
    process.start(QStringLiteral(SELENARA_BINARY), {"--events", "--csv"});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 2);
  }
};

QTEST_GUILESS_MAIN(TestLightCommands)
#include "test_light_commands.moc"
