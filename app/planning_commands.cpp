#include "app/planning_commands.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTimeZone>
#include <cstdio>
#include <iostream>

#include "database/feature_catalog.h"
#include "map/shipped_feature_table.h"
#include "tonight/ephemeris_command.h"
#include "tonight/plan_command.h"
#include "widgets/clock.h"
#include "widgets/program_folder.h"

namespace {

std::optional<int> ZoneOffsetSeconds(const std::string& zone, double unixSeconds) {
  const QTimeZone tz(QByteArray::fromStdString(zone));
  if (!tz.isValid()) return std::nullopt;
  return tz.offsetFromUtc(
      QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(unixSeconds * 1000), QTimeZone::utc()));
}

}  // namespace

bool WantsPlanningCommand(const std::vector<std::string>& args) {
  return WantsPlanCommand(args) || WantsEphemerisCommand(args);
}

int RunPlanningCommand(int argc, char* argv[], const std::vector<std::string>& args) {
  QCoreApplication app(argc, argv);
  const double now = static_cast<double>(Clock::NowUtc().toMSecsSinceEpoch()) / 1000.0;
  if (!WantsPlanCommand(args))
    return RunEphemerisCommand(args, now, ZoneOffsetSeconds, std::cout, std::cerr);

  const FeatureTableLoad& table = ShippedFeatureTable::Load();
  if (!table.ok) std::fprintf(stderr, "selenara: %s\n", table.error.c_str());
  const FeatureCatalog catalog = LoadFeatureCatalog(
      NativePath(ProgramFolder::Path()), table.ok ? table.rows : std::vector<MapFeature>{});
  // A missing category file leaves its names out; the plan still runs for the others.
  for (const std::string& error : catalog.errors)
    std::fprintf(stderr, "selenara: %s\n", error.c_str());
  return RunPlanCommand(args, catalog, now, std::cout, std::cerr);
}
