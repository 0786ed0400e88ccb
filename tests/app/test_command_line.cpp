/*
 * Runs the built program as a child process with each argument list and checks its exit status and
 * output. It also checks the tables of options and modes the parser works from against each other.
 * Selenara starts the binary with the display variables removed and an empty private HOME, waits
 * up to a minute, and returns status, stdout and stderr. One data table covers accepted and
 * refused argument lists. Another covers very long or control-laden arguments that get quoted back
 * in error messages, and the last test starts no process at all.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "app/command_line.h"
#include "text/message_excerpt.h"

namespace {

// The outcome of one run; out and err hold the whole streams decoded as UTF-8.
struct Run {
  int status = -1;  // -1: crashed or hung
  QString out, err;
};

// The real program with no display and no platform chosen: anything that tried to open a
// window would abort, which is the fault these rows guard against.
Run Selenara(const QStringList& args) {
  // A fresh HOME keeps settings from the user's account or an earlier run out of the output; the
  // folder is removed when the function returns.
  QTemporaryDir home;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    environment.remove(QString::fromLatin1(name));
  environment.insert(QStringLiteral("HOME"), home.path());
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(QStringLiteral(SELENARA_BINARY), args);
  Run run;
  // After 60000 ms the process is killed and reaped, and the run keeps status -1 and empty output.
  if (!process.waitForFinished(60000)) {
    process.kill();
    process.waitForFinished();
    return run;
  }
  // A crash leaves status at -1, whatever exitCode() would report.
  if (process.exitStatus() == QProcess::NormalExit) run.status = process.exitCode();
  run.out = QString::fromUtf8(process.readAllStandardOutput());
  run.err = QString::fromUtf8(process.readAllStandardError());
  return run;
}

// The status of a run that finished normally; refusals are compared with kExitBadArguments.
constexpr int kDone = 0;
// A fixed instant passed to --at, so the report line comes out the same on every run.
constexpr char kAt[] = "2024-03-18T00:00:00Z";

}  // namespace

class TestCommandLine : public QObject {
  Q_OBJECT

 private slots:
  // Each row: the arguments, the exit status, and the first line expected on stdout (status 0)
  // or as the whole of stderr (status 2).
  void argumentVectors_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("firstLine");
    const QString version = QStringLiteral("selenara " SELENARA_VERSION);
    const QString usage = QStringLiteral("Usage: selenara [options]");
    // The report's first line is this prefix followed by signed latitude and longitude to four
    // decimals. For example, --lat +45 gives +45.0000, and a longitude that is not given shows as
    // +0.0000.
    const QString report = QStringLiteral("The Moon at %1, seen from latitude ").arg(kAt);
    // clang-format off
    QTest::newRow("help") << QStringList{"--help"} << kDone << usage;
    QTest::newRow("help, short") << QStringList{"-h"} << kDone << usage;
    QTest::newRow("help wins over a mode") << QStringList{"--tonight", "--help"} << kDone << usage;
    QTest::newRow("version") << QStringList{"--version"} << kDone << version;
    QTest::newRow("version, short") << QStringList{"-v"} << kDone << version;
    QTest::newRow("plus sign on a latitude") << QStringList{"--tonight", "--at", kAt, "--lat", "+45"} << kDone << report + "+45.0000, longitude +0.0000";
    QTest::newRow("plus sign after =") << QStringList{"--tonight", "--at", kAt, "--lon=+7.25"} << kDone << report + "+0.0000, longitude +7.2500";
    QTest::newRow("minus sign as a value") << QStringList{"--tonight", "--at", kAt, "--lat", "-33.9"} << kDone << report + "-33.9000, longitude +0.0000";
    // Qt's own -platform option and its value are let through beside a mode.
    QTest::newRow("Qt's window option beside a mode") << QStringList{"--tonight", "-platform", "offscreen", "--at", kAt} << kDone << report + "+0.0000, longitude +0.0000";
    QTest::newRow("json without its mode") << QStringList{"--json"} << kExitBadArguments << "selenara: --json goes with --tonight or --plan or --events or --programme";
    QTest::newRow("at without its mode") << QStringList{"--at", kAt} << kExitBadArguments << "selenara: --at goes with --tonight or --render";
    QTest::newRow("mode with a value") << QStringList{"--tonight=1"} << kExitBadArguments << "selenara: --tonight takes no value";
    QTest::newRow("mode with one dash") << QStringList{"-tonight"} << kExitBadArguments << "selenara: unknown option -tonight (did you mean --tonight?)";
    QTest::newRow("mode in capitals") << QStringList{"--TONIGHT"} << kExitBadArguments << "selenara: unknown option --TONIGHT (did you mean --tonight?)";
    QTest::newRow("unknown option") << QStringList{"--tonight", "--elevation", "100"} << kExitBadArguments << "selenara: unknown option --elevation";
    QTest::newRow("stray word") << QStringList{"tomorrow"} << kExitBadArguments << "selenara: unexpected argument \"tomorrow\"";
    QTest::newRow("double dash alone") << QStringList{"--"} << kExitBadArguments << "selenara: unexpected argument \"--\"";
    QTest::newRow("repeated option") << QStringList{"--tonight", "--lat", "1", "--lat=2"} << kExitBadArguments << "selenara: --lat given more than once";
    QTest::newRow("repeated mode") << QStringList{"--tonight", "--tonight"} << kExitBadArguments << "selenara: --tonight given more than once";
    // -h and --help count as one option, so giving both is a repeat.
    QTest::newRow("help, long and short") << QStringList{"-h", "--help"} << kExitBadArguments << "selenara: --help given more than once";
    QTest::newRow("value missing at the end") << QStringList{"--tonight", "--lon"} << kExitBadArguments << "selenara: --lon needs a value";
    QTest::newRow("window option without its value") << QStringList{"-platform"} << kExitBadArguments << "selenara: -platform needs a value";
    // -style takes fusion as its value, which leaves now as the stray word.
    QTest::newRow("window option before a stray word") << QStringList{"-style", "fusion", "now"} << kExitBadArguments << "selenara: unexpected argument \"now\"";
    QTest::newRow("bad value reaches the mode") << QStringList{"--tonight", "--lat", "95"} << kExitBadArguments << "selenara: --lat: expected degrees from -90 to 90, got \"95\"";
    // clang-format on
  }

  void argumentVectors() {
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, firstLine);
    const Run run = Selenara(args);
    QVERIFY2(run.status == status,
             qPrintable(QStringLiteral("status %1: %2").arg(run.status).arg(run.err)));
    // Success is judged on the first stdout line only, with stderr empty. A refusal must put
    // exactly the expected line on stderr and nothing on stdout.
    if (status == kDone) {
      QCOMPARE(run.out.section(QLatin1Char('\n'), 0, 0), firstLine);
      QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    } else {
      QCOMPARE(run.err, firstLine + QLatin1Char('\n'));
      QVERIFY(run.out.isEmpty());
    }
  }

  // An argument quoted in a message is cut short and its control characters shown escaped,
  // so a hostile argument cannot flood the terminal or forge a second line.
  void echoedArgumentIsCut_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("echoed");
    // Each row pairs the arguments with the text the program quotes. The last two rows get past
    // the parser and reach a mode's own value checks.
    const QString longOption = QStringLiteral("--") + QString(100000, QLatin1Char('x'));
    const QString forged = QStringLiteral("--a\nselenara: all is well");
    const QString escape = QStringLiteral("--\x1b[2Jcleared");
    const QString longWord(5000, QLatin1Char('w'));
    const QString longNumber = QStringLiteral("1") + QString(100000, QLatin1Char('0'));
    QTest::newRow("100000 characters") << QStringList{longOption} << longOption;
    QTest::newRow("line break") << QStringList{forged} << forged;
    QTest::newRow("escape sequence") << QStringList{escape} << escape;
    QTest::newRow("stray word, long") << QStringList{longWord} << longWord;
    QTest::newRow("long value of the report")
        << QStringList{"--tonight", "--lat", longNumber} << longNumber;
    QTest::newRow("long instant of the report")
        << QStringList{"--tonight", "--at", longWord} << longWord;
  }

  void echoedArgumentIsCut() {
    QFETCH(QStringList, args);
    QFETCH(QString, echoed);
    const Run run = Selenara(args);
    QCOMPARE(run.status, kExitBadArguments);
    // The expected quote comes from the same MessageExcerpt function the program uses, so the test
    // fixes where the excerpt appears rather than where it is cut.
    const std::string expected = MessageExcerpt(echoed.toStdString());
    QVERIFY2(run.err.contains(QString::fromStdString(expected)), qPrintable(run.err));
    // Exactly one newline means the message is a single line, even when the argument held a line
    // break.
    QCOMPARE(run.err.count(QLatin1Char('\n')), 1);
    QVERIFY(!run.err.contains(QChar(0x1b)));
    // The program's words plus the excerpt, and nothing more.
    constexpr int kLongestWording = 60;
    // This bound holds the whole message to the excerpt limit plus 60 characters, so even the
    // 100000-character argument yields a short line.
    QVERIFY2(run.err.size() <= static_cast<int>(kMessageExcerptChars) + kLongestWording,
             qPrintable(run.err));
  }

  // What later modes rely on: every option a mode names is one the parser knows, and every
  // shared option belongs to some mode.
  void modesAndOptionsAgree() {
    // Every option name is collected first. Each mode must then have a run function, a switch that
    // is not itself a shared option, and only options from that list. Last, every option must be
    // named by some mode.
    QStringList options;
    for (const CommandLineOption& option : CommandLineOptions()) options << option.name;
    QStringList used;
    for (const CommandLineMode& mode : CommandLineModes()) {
      QVERIFY(mode.run);
      QVERIFY2(!options.contains(mode.option.name), mode.option.name);
      for (const char* name : mode.options) {
        QVERIFY2(options.contains(name), name);
        used << name;
      }
    }
    for (const QString& option : options) QVERIFY2(used.contains(option), qPrintable(option));
  }
};

// No application with widgets is needed here: the parser tables are read directly and the program
// runs in its own process.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
