/*
 * Reads the ephemeris command's options, turns each requested date and clock time in a zone into
 * UTC instants, passes them to ComputeEphemerisTable and prints the rows as CSV or as a
 * fixed-width table. The zone is checked first, because every later step reads its offset,
 * including the default "--from", which is today in that zone. The other options are then read in
 * order: date, day span, clock time and site. The first fault returns 2. EphemerisDays and
 * LocalClockText are inverses in spirit: one turns a wall-clock reading into an instant, the other
 * turns an instant back into a reading.
 */
#include "tonight/ephemeris_command.h"

#include <cmath>
#include <ostream>

#include "text/constants.h"
#include "text/message_excerpt.h"
#include "text/number_text.h"
#include "tonight/command_arguments.h"

namespace {
using Constants::kSecondsPerDay;

// The instant whose local clock reads `local`.
Instant UtcOfLocal(Instant local, const std::function<int(Instant)>& offset) {
  // `local` is built with FromUtc, so its UTC fields spell the wall clock. InstantOfLocalReading
  // takes offsets as doubles, so the zone's whole seconds are widened here.
  return InstantOfLocalReading(local, [&offset](Instant t) { return double(offset(t)); });
}

// Right-aligns by padding on the left. Text already as wide as `width`, or wider, comes back
// unchanged, so a long number pushes later columns right instead of being cut.
std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

}  // namespace

std::vector<EphemerisDay> EphemerisDays(const CalendarDate& firstDate, int days,
                                        int minutesAfterMidnight,
                                        const std::function<int(Instant)>& offset) {
  std::vector<EphemerisDay> result;
  for (int i = 0; i < days; ++i) {
    // Built from the date as if it were UTC, this is the local reading 00:00. Adding
    // minutesAfterMidnight * 60 spells the clock time, for example 1260 gives 21:00. Each row then
    // holds that clock time, the local midnight opening the date and the one closing it, each
    // resolved through `offset`.
    const Instant midnight = Instant::FromUtc(firstDate.PlusDays(i));
    result.push_back({UtcOfLocal(midnight.PlusSeconds(minutesAfterMidnight * 60.0), offset),
                      UtcOfLocal(midnight, offset),
                      UtcOfLocal(midnight.PlusSeconds(kSecondsPerDay), offset)});
  }
  return result;
}

// Rounds to the nearest minute before adding the offset. For example, 12:34:40 UTC with an offset
// of 3600 rounds to 12:35 and prints as "… 13:35". The output takes characters 0-9 and 11-15 of
// the ISO text.
std::string LocalClockText(Instant instant, int offsetSeconds) {
  const std::string text =
      Instant::FromUnixSeconds(std::round(instant.UnixSeconds() / 60) * 60 + offsetSeconds)
          .IsoText();
  // Guards the substr calls below. An empty result is shown as "--:--" by hhmm in
  // RunEphemerisCommand.
  if (text.size() < 16) return std::string();
  return text.substr(0, 10) + ' ' + text.substr(11, 5);
}

// Returns 0 once the table is printed, or 2 after one line on `err` when an option does not fit.
int RunEphemerisCommand(const std::vector<std::string>& args, Instant now,
                        const ZoneOffset& zoneOffset, std::ostream& out, std::ostream& err) {
  const auto a =
      ReadCommandArguments(args, {"--from", "--days", "--time", "--lat", "--lon", "--zone"},
                           {"--ephemeris", "--csv"}, err);
  if (!a) return 2;
  const std::string zone = a->Has("--zone") ? a->values.at("--zone") : std::string("UTC");
  // An unknown zone is refused here, before `offset` below can fall back to 0 for it.
  if (!zoneOffset(zone, now)) {
    err << "selenara: --zone: expected a tz database name such as Europe/London, got \""
        << MessageExcerpt(zone) << "\"\n";
    return 2;
  }
  const auto offset = [&](Instant t) { return zoneOffset(zone, t).value_or(0); };
  // Shifting `now` by the zone's offset and reading its UTC date gives the local calendar date.
  const CalendarDate today = now.PlusSeconds(offset(now)).UtcDate();
  const auto fromDate = ReadDateOption(*a, "--from", today, err);
  if (!fromDate) return 2;
  // ReadDaySpan refuses a span whose last day would fall after kLastTableDate.
  const auto days = ReadDaySpan(*a, *fromDate, kEphemerisMostDays, kEphemerisDefaultDays, err);
  if (!days) return 2;
  const auto minutes = ReadClockOption(*a, "--time", kEphemerisDefaultMinutes, err);
  if (!minutes) return 2;
  const auto site = ReadSiteOptions(*a, ObserverSite{}, err);
  if (!site) return 2;

  const std::vector<EphemerisRow> rows =
      ComputeEphemerisTable(EphemerisDays(*fromDate, *days, *minutes, offset), *site);
  const auto clock = [&](Instant t) { return LocalClockText(t, offset(t)); };
  // CSV output skips the heading lines and uses the same local clock text for its instants.
  if (a->flags.count("--csv")) {
    out << EphemerisCsv(rows, clock);
    return 0;
  }
  out << "Times in " << zone << "; observer " << FixedNumberText(site->latitudeDeg, 2) << ", "
      << FixedNumberText(site->longitudeDeg, 2) << "\n";
  out << "Date        Time   Colong  Lit %   Age  Lib lat  Lib lon  Limb        Moonrise  "
         "Moonset  Sunset  Sunrise\n";
  // Characters from index 11 are "HH:MM". An event with no instant, or an empty clock text, shows
  // as "--:--".
  const auto hhmm = [&](const std::optional<Instant>& t) {
    const std::string text = t ? clock(*t) : std::string();
    return text.size() > 11 ? text.substr(11) : std::string("--:--");
  };
  for (const EphemerisRow& r : rows) {
    const MoonFigures& m = r.figures;
    std::string limb = r.favouredLimb;
    // Pads the limb name to at least 10 characters so the event columns line up, and keeps longer
    // names whole.
    limb.resize(std::max<std::size_t>(limb.size(), 10), ' ');
    out << clock(r.day.instant) << ' ' << Padded(FixedNumberText(m.colongitudeDeg, 2), 7) << ' '
        << Padded(FixedNumberText(m.illuminatedFraction * 100, 1), 6) << ' '
        << Padded(FixedNumberText(m.ageDays, 1), 5) << ' '
        << Padded(FixedNumberText(m.librationLatDeg, 2), 8) << ' '
        << Padded(FixedNumberText(m.librationLonDeg, 2), 8) << "  " << limb << "  "
        << hhmm(r.moonrise) << "     " << hhmm(r.moonset) << "    " << hhmm(r.sunset) << "   "
        << hhmm(r.sunrise) << '\n';
  }
  return 0;
}
