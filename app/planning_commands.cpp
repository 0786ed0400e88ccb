#include "app/planning_commands.h"

#include <QDateTime>
#include <QTimeZone>
#include <ostream>

#include "features/feature_catalog.h"
#include "map/shipped_feature_table.h"
#include "settings/remembered_place.h"
#include "time/qt_time.h"
#include "tonight/ephemeris_command.h"
#include "tonight/plan_command.h"
#include "widgets/clock.h"
#include "widgets/program_folder.h"

namespace {

// Zone names as the window takes them: Qt would also build a zone from a POSIX rule, so "PST"
// or "garbage" would pass as UTC under their own name.
std::optional<int> ZoneOffsetSeconds(const std::string& zone, Instant instant) {
  const std::optional<QTimeZone> tz = KnownZone(zone);
  if (!tz) return std::nullopt;
  return tz->offsetFromUtc(ToQDateTime(instant));
}

Instant Now() {
  return InstantFromQDateTime(Clock::NowUtc());
}

}  // namespace

int RunEphemerisMode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return RunEphemerisCommand(args, Now(), ZoneOffsetSeconds, out, err);
}

int RunPlanMode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  const FeatureTableLoad& table = ShippedFeatureTable::Load();
  if (!table.ok) err << "selenara: " << table.error << '\n';
  const FeatureCatalog catalog = LoadFeatureCatalog(
      NativePath(ProgramFolder::Path()), table.ok ? table.rows : std::vector<MapEntry>{});
  // A missing category file leaves its names out; the plan still runs for the others.
  for (const std::string& error : catalog.errors) err << "selenara: " << error << '\n';
  return RunPlanCommand(args, catalog, Now(), out, err);
}
