/*
 * Drives a long random walk over the application's windows and fails if the walk stops early or
 * the main window disappears. State, program folder and today's date are fixed first, messages are
 * only counted, and the seed is logged so a failing walk can be replayed.
 */
#include <QtTest>
#include <random>

#include "app/main_window.h"
#include "state/global.h"
#include "tests/quality/soak_driver.h"
#include "widgets/clock.h"
#include "widgets/messages.h"
#include "widgets/program_folder.h"

namespace {
// CI walks a shorter path than a local run; SELENARA_SOAK_ACTIONS sets the length.
constexpr int kDefaultActions = 8000;

// An unset or non-numeric variable falls back on a fresh random seed.
unsigned SeedFromEnvironment() {
  bool ok = false;
  const unsigned seed = qEnvironmentVariable("SELENARA_SOAK_SEED").toUInt(&ok);
  return ok ? seed : std::random_device{}();
}
}  // namespace

class TestSoak : public QObject {
  Q_OBJECT

 private slots:
  void randomWalkOverEveryWindow() {
    ResetGlobal();
    ProgramFolder::Set(SELENARA_SOURCE_DIR);
    Clock::SetTodayForTesting(QDate(2026, 12, 13));
    int messages = 0;
    Messages::SetSinkForTesting([&messages](const QString&) { ++messages; });

    const unsigned seed = SeedFromEnvironment();
    bool ok = false;
    int actions = qEnvironmentVariable("SELENARA_SOAK_ACTIONS").toInt(&ok);
    // Zero, negative or unparseable counts use the default length.
    if (!ok || actions <= 0) actions = kDefaultActions;
    qInfo("soak seed %u, %d actions (replay with SELENARA_SOAK_SEED=%u)", seed, actions, seed);

    auto* viewer = new MainWindow;
    viewer->show();
    QVERIFY(QTest::qWaitForWindowExposed(viewer));
    SoakDriver driver(*viewer, seed, actions);
    // Fewer actions than asked means the walk stopped, and the recent actions are reported.
    const int done = driver.Run();
    qInfo("windows visited: %s", qPrintable(driver.WindowsVisited()));
    QVERIFY2(done == actions, qPrintable(QStringLiteral("seed %1 stopped after %2 actions:\n%3")
                                             .arg(seed)
                                             .arg(done)
                                             .arg(driver.RecentActions())));
    QVERIFY2(viewer->isVisible(),
             qPrintable(QStringLiteral("seed %1: the main window went away").arg(seed)));
    delete viewer;
    // The empty sink drops the lambda, which holds a reference to a local of this test.
    Messages::SetSinkForTesting({});
  }
};

QTEST_MAIN(TestSoak)
#include "test_soak.moc"
