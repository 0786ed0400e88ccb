/*
 * Runs the three log command-line modes over one shared setup. Run loads the shipped feature
 * table, builds the catalogue from the program folder, fills a LogCommandContext with the
 * catalogue, the programmes file, the default log path and the current UTC instant, and calls the
 * chosen command with it. Load problems are written to err and do not stop the command.
 */
#include "app/log_modes.h"

#include <ostream>

#include "features/feature_catalog.h"
#include "log/log_commands.h"
#include "log/log_store.h"
#include "map/shipped_feature_table.h"
#include "time/qt_time.h"
#include "widgets/clock.h"
#include "widgets/program_folder.h"

namespace {

// The programmes shipped beside the program.
constexpr char kProgrammesPath[] = "\\data\\programmes.txt";

// Command is any callable taking (args, context, out, err) and returning the exit status.
template <typename Command>
int Run(Command command, const std::vector<std::string>& args, std::ostream& out,
        std::ostream& err) {
  const FeatureTableLoad& table = ShippedFeatureTable::Load();
  if (!table.ok) err << "selenara: " << table.error << '\n';
  // A table that failed to load gives an empty list of rows, so the catalogue holds only what the
  // category files supply.
  const FeatureCatalog catalog = LoadFeatureCatalog(
      NativePath(ProgramFolder::Path()), table.ok ? table.rows : std::vector<MapEntry>{});
  // A category file that cannot be read leaves its names out; the rest still run.
  for (const std::string& error : catalog.errors) err << "selenara: " << error << '\n';
  LogCommandContext context;
  // Points at the local catalogue, which stays alive until the command returns.
  context.features = &catalog.features;
  context.programmesPath = NativePath(ProgramFolder::Join(kProgrammesPath));
  context.logPath = LogStore::DefaultPath();
  // The clock is read once, so the whole command sees a single instant.
  context.now = InstantFromQDateTime(Clock::NowUtc());
  return command(args, context, out, err);
}

}  // namespace

int RunLogMode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return Run(RunLogCommand, args, out, err);
}

int RunLogImportMode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return Run(RunLogImportCommand, args, out, err);
}

int RunProgrammeMode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return Run(RunProgrammeCommand, args, out, err);
}
