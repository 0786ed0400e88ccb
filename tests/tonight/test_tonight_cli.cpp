/*
 * Runs the built program as a child process with no display and with a Qt platform name that no
 * plugin provides, so the report must be printed and the process must exit without any window
 * system. Each test passes command-line arguments and reads back the exit code, standard output
 * and standard error. The tests cover the plain-text report, far-side and south-polar features
 * kept off the terminator, full-Moon JSON with bright features, the full JSON key set with at most
 * 25 terminator entries per side, and exit code 2 with a one-line message that names the bad
 * argument.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

#include "tests/support/tonight_report_keys.h"

namespace {
struct Run {
  // -1 stands for a timeout or a crash, as Selenara sets it.
  int status = -1;
  QByteArray out, err;
};

// The real program, without a display: the report must come before any window.
Run Selenara(const QStringList& args) {
  QProcess process;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // Without DISPLAY there is no X server to fall back to.
  environment.remove(QStringLiteral("DISPLAY"));
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("none-such"));
  process.setProcessEnvironment(environment);
  process.start(QStringLiteral(SELENARA_BINARY), args);
  Run run;
  // Waits up to 60 seconds; after a timeout the Run keeps status -1 and empty output.
  if (!process.waitForFinished(60000)) return run;
  // A crash also maps to -1, so only a normal exit yields the program's own code.
  run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
  run.out = process.readAllStandardOutput();
  run.err = process.readAllStandardError();
  return run;
}
}  // namespace

class TonightCliTest : public QObject {
  Q_OBJECT

 private slots:
  void textReportWithoutAWindow() {
    const Run run =
        Selenara({"--tonight", "--at", "2024-03-18T00:00:00Z", "--lat", "50", "--lon", "10"});
    QCOMPARE(run.status, 0);
    QVERIFY2(run.err.isEmpty(), run.err.constData());
    QVERIFY(run.out.contains("2024-03-18T00:00:00Z"));
    QVERIFY(run.out.contains("Ptolemaeus"));
    // At this instant Copernicus is not in the text report.
    QVERIFY(!run.out.contains("Copernicus"));
  }

  void farSideLeftOffTheTerminator() {
    // The day before full, sunrise reaches Grimaldi; Mare Orientale is beyond the west limb, and
    // the south pole's features, in grazing light every night, are left out.
    const Run run = Selenara({"--tonight", "--at", "2024-01-24T13:00:00Z"});
    QCOMPARE(run.status, 0);
    QVERIFY(run.out.contains("Grimaldi"));
    // "Scott (" carries the opening parenthesis, so only that exact entry text counts, not any
    // name that merely contains Scott.
    for (const char* absent : {"Mare Orientale", "Mons Mouton", "Malapert", "Scott ("})
      QVERIFY2(!run.out.contains(absent), absent);
  }

  void fullMoonOffersBrightFeatures() {
    const Run run = Selenara({"--tonight", "--json", "--at", "2024-01-25T18:00:00Z"});
    QCOMPARE(run.status, 0);
    const QJsonObject report = QJsonDocument::fromJson(run.out).object();
    QCOMPARE(report.value("full_moon").toBool(), true);
    QVERIFY(report.value("terminator").toArray().isEmpty());
    QStringList bright;
    for (const QJsonValue& entry : report.value("bright_features").toArray())
      bright << entry.toObject().value("name").toString();
    QVERIFY2(bright.contains("Tycho") && bright.contains("Copernicus"),
             qPrintable(bright.join(", ")));
    const Run text = Selenara({"--tonight", "--at", "2024-01-25T18:00:00Z"});
    QVERIFY(text.out.contains("full Moon, no terminator on the side facing the Earth"));
  }

  void jsonParsesWithEveryKey() {
    const Run run = Selenara({"--tonight", "--json", "--at", "2024-03-18T00:00:00Z"});
    QCOMPARE(run.status, 0);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(run.out, &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    const QJsonObject report = document.object();
    const QString keyProblems = TonightReportKeyProblems(report);
    QVERIFY2(keyProblems.isEmpty(), qPrintable(keyProblems));
    QCOMPARE(report.value("instant").toString(), QStringLiteral("2024-03-18T00:00:00Z"));
    const QJsonArray terminator = report.value("terminator").toArray();
    QVERIFY(terminator.size() > 10);
    bool ptolemaeus = false;
    int perSide[2] = {0, 0};
    for (const QJsonValue& entry : terminator) {
      const QJsonObject e = entry.toObject();
      ptolemaeus |= e.value("name").toString() == QStringLiteral("Ptolemaeus");
      // The bool indexes the count: "sunset" adds to perSide[1], and anything else adds to
      // perSide[0].
      ++perSide[e.value("side").toString() == QStringLiteral("sunset")];
      QVERIFY(e.value("closeup").isBool());
      QVERIFY(e.value("kind").isString());
    }
    QVERIFY(ptolemaeus);
    // Neither side may pass 25 entries.
    QVERIFY(perSide[0] <= 25 && perSide[1] <= 25);
  }

  void badArgumentsExitTwoNamingTheArgument_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("named");
    QTest::newRow("latitude out of range") << QStringList{"--tonight", "--lat", "95"} << "--lat";
    QTest::newRow("instant not UTC") << QStringList{"--tonight", "--at", "2024-03-18"} << "--at";
    QTest::newRow("unknown switch") << QStringList{"--tonight", "--moon"} << "--moon";
    QTest::newRow("missing value") << QStringList{"--tonight", "--lon"} << "--lon";
  }
  void badArgumentsExitTwoNamingTheArgument() {
    QFETCH(QStringList, args);
    QFETCH(QString, named);
    const Run run = Selenara(args);
    QCOMPARE(run.status, 2);
    QVERIFY(run.out.isEmpty());
    // trimmed drops the final newline, so any newline still left means a second line.
    const QString message = QString::fromUtf8(run.err).trimmed();
    QVERIFY2(message.contains(named), qPrintable(message));
    QVERIFY2(!message.contains(QLatin1Char('\n')), qPrintable(message));
  }
};

QTEST_GUILESS_MAIN(TonightCliTest)
#include "test_tonight_cli.moc"
