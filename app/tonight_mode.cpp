/*
 * Prints the Tonight report for the command line: it loads the shipped feature table and the
 * category files, writes every load problem to err, then runs the report at the current UTC
 * instant and returns its exit code.
 */
#include "app/tonight_mode.h"

#include <ostream>

#include "features/feature_catalog.h"
#include "map/shipped_feature_table.h"
#include "time/qt_time.h"
#include "tonight/tonight_report.h"
#include "widgets/clock.h"
#include "widgets/program_folder.h"

int RunTonightMode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const FeatureTableLoad& table = ShippedFeatureTable::Load();
  // A failed table load is reported, and the catalog is then built from an empty row list rather
  // than giving up.
  if (!table.ok) err << "selenara: " << table.error << '\n';
  const FeatureCatalog catalog = LoadFeatureCatalog(
      NativePath(ProgramFolder::Path()), table.ok ? table.rows : std::vector<MapEntry>{});
  // A missing category file leaves its names out of the list; the report still runs.
  for (const std::string& error : catalog.errors) err << "selenara: " << error << '\n';
  // The clock is read once, so the whole report describes a single instant.
  return RunTonightReport(args, catalog.features, InstantFromQDateTime(Clock::NowUtc()), out, err);
}
