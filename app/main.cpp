#include <QApplication>
#include <QDateTime>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/planning_commands.h"
#include "app/splash_window.h"
#include "app/viewer.h"
#include "database/feature_catalog.h"
#include "ephemeris/tonight_report.h"
#include "map/shipped_feature_table.h"
#include "tonight/tonight_day.h"
#include "widgets/clock.h"
#include "widgets/messages.h"
#include "widgets/program_folder.h"

namespace {

// Test switch: show the main window directly and quit as soon as it is up.
constexpr char kExitWhenShown[] = "SELENARA_EXIT_WHEN_SHOWN";
// Test switch: the clock reads this instant (YYYY-MM-DDTHH:MM:SSZ) for the whole run.
constexpr char kFixedNow[] = "SELENARA_FIXED_NOW";

// `selenara --tonight ...`: prints the report and ends before any window is made.
int TonightReport(int argc, char* argv[], const std::vector<std::string>& args) {
  QCoreApplication app(argc, argv);
  const FeatureTableLoad& table = ShippedFeatureTable::Load();
  if (!table.ok) std::fprintf(stderr, "selenara: %s\n", table.error.c_str());
  const FeatureCatalog catalog = LoadFeatureCatalog(
      NativePath(ProgramFolder::Path()), table.ok ? table.rows : std::vector<MapFeature>{});
  // A missing category file leaves its names out of the list; the report still runs.
  for (const std::string& error : catalog.errors)
    std::fprintf(stderr, "selenara: %s\n", error.c_str());
  const double now = static_cast<double>(Clock::NowUtc().toMSecsSinceEpoch()) / 1000.0;
  return RunTonightReport(args, LunarSitesFrom(catalog.features), now, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
  if (WantsTonightReport(args)) return TonightReport(argc, argv, args);
  if (WantsPlanningCommand(args)) return RunPlanningCommand(argc, argv, args);

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Selenara"));
  if (const QByteArray fixed = qgetenv(kFixedNow); !fixed.isEmpty()) {
    const QDateTime now = QDateTime::fromString(QString::fromLatin1(fixed), Qt::ISODate);
    Clock::SetNowForTesting(now);
    if (now.isValid()) Clock::SetTodayForTesting(now.toUTC().date());
  }
  std::unique_ptr<Viewer> viewer;

  if (qEnvironmentVariableIntValue(kExitWhenShown) == 1) {
    // Nobody is there to answer a box: say it on stderr and fail the run.
    int problems = 0;
    Messages::SetSinkForTesting([&problems](const QString& text) {
      ++problems;
      std::fprintf(stderr, "selenara: %s\n", qPrintable(text));
    });
    viewer = std::make_unique<Viewer>();
    viewer->show();
    QTimer::singleShot(0, &app, &QApplication::quit);
    const int status = QApplication::exec();
    return problems > 0 ? 1 : status;
  }

  auto* splash = new Splash;  // deletes itself when closed
  QObject::connect(splash, &Splash::StartRequested, [&viewer] {
    viewer = std::make_unique<Viewer>();
    viewer->show();
  });
  splash->ShowMaximised();
  return QApplication::exec();
}
