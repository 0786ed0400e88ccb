/*
 * Reads the events command's options, finds the light effects over the requested days from 00:00
 * UTC of "--from" at the observer's place, and prints them as JSON or as aligned text. Unlike the
 * ephemeris command, every time here is UTC, and "--from" defaults to today's UTC date. Each event
 * names its effect by an index into LightEffects(), which supplies the name and the feature's
 * position. Faults in any option return 2 before any search runs.
 */
#include "tonight/events_command.h"

#include <cmath>
#include <ostream>

#include "ephemeris/light_events.h"
#include "text/number_text.h"
#include "tonight/command_arguments.h"

namespace {

// A missing instant becomes JSON null, and a present one becomes a quoted ISO string.
std::string JsonInstant(const std::optional<Instant>& instant) {
  return instant ? JsonText(instant->IsoText()) : std::string("null");
}

std::string DegreesText(double value, char positive, char negative) {
  return FixedNumberText(std::fabs(value), 2) + ' ' + (value < 0 ? negative : positive);
}

// Written by hand. A comma goes before every event after the first, so an empty list prints "[]".
void WriteJson(const std::vector<LightEvent>& events, const ObserverSite& site, std::ostream& out) {
  out << "{\"observer\":{\"lat_deg\":" << JsonNumberText(site.latitudeDeg, 4)
      << ",\"lon_deg\":" << JsonNumberText(site.longitudeDeg, 4) << "},\"events\":[";
  for (std::size_t i = 0; i < events.size(); ++i) {
    const LightEvent& e = events[i];
    // `e.effect` indexes LightEffects() for the effect's name and its latitude and longitude.
    const LightEffect& effect = LightEffects()[e.effect];
    out << (i ? "," : "") << "{\"name\":" << JsonText(effect.name)
        << ",\"start\":" << JsonText(e.start.IsoText()) << ",\"end\":" << JsonText(e.end.IsoText())
        << ",\"colongitude_start_deg\":" << JsonNumberText(e.colongitudeStartDeg, 2)
        << ",\"colongitude_end_deg\":" << JsonNumberText(e.colongitudeEndDeg, 2)
        << ",\"visible\":" << (e.visible ? "true" : "false")
        << ",\"visible_from\":" << JsonInstant(e.visibleFrom)
        << ",\"visible_to\":" << JsonInstant(e.visibleTo)
        << ",\"lat_deg\":" << JsonNumberText(effect.latDeg, 1)
        << ",\"lon_deg\":" << JsonNumberText(effect.lonDeg, 1) << '}';
  }
  out << "]}\n";
}

void WriteText(const std::vector<LightEvent>& events, const ObserverSite& site, Instant from,
               int days, std::ostream& out) {
  out << "Light effects seen from " << DegreesText(site.latitudeDeg, 'N', 'S') << "  "
      << DegreesText(site.longitudeDeg, 'E', 'W') << "; " << days << " days from "
      << from.IsoText().substr(0, 10) << " 00:00 UTC\n";
  if (events.empty()) {
    out << "None in these days.\n";
    return;
  }
  out << "Start (UTC)           End (UTC)             Colongitude       Seen (dark sky, Moon "
         "15 deg up)        Effect\n";
  for (const LightEvent& e : events) {
    std::string colongitude = FixedNumberText(e.colongitudeStartDeg, 2) + " -> " +
                              FixedNumberText(e.colongitudeEndDeg, 2);
    // Padded to the column width in the heading. Longer text is kept and shifts the rest of the
    // line.
    colongitude.resize(std::max<std::size_t>(colongitude.size(), 17), ' ');
    // visibleFrom and visibleTo are read only when `visible` is set, and then both must hold a
    // value. substr(11, 5) takes "HH:MM" of the UTC ISO text.
    std::string seen = e.visible ? e.visibleFrom->IsoText().substr(11, 5) + " to " +
                                       e.visibleTo->IsoText().substr(11, 5) + " UTC"
                                 : std::string("no");
    seen.resize(std::max<std::size_t>(seen.size(), 36), ' ');
    out << e.start.IsoText() << "  " << e.end.IsoText() << "  " << colongitude << ' ' << seen << ' '
        << LightEffects()[e.effect].name << '\n';
  }
}

}  // namespace

int RunEventsCommand(const std::vector<std::string>& args, Instant now, std::ostream& out,
                     std::ostream& err) {
  const auto a = ReadCommandArguments(args, {"--from", "--days", "--lat", "--lon"},
                                      {"--events", "--json"}, err);
  if (!a) return 2;
  // The default start is the UTC date of `now`, not a local one.
  const auto fromDate = ReadDateOption(*a, "--from", now.UtcDate(), err);
  if (!fromDate) return 2;
  const auto days = ReadDaySpan(*a, *fromDate, kEventsMostDays, kEventsDefaultDays, err);
  if (!days) return 2;
  const auto site = ReadSiteOptions(*a, ObserverSite{}, err);
  if (!site) return 2;
  // The search starts at 00:00 UTC of the chosen date, which the text heading also states.
  const Instant from = Instant::FromUtc(*fromDate);
  const std::vector<LightEvent> events = FindLightEvents(from, *days, *site);
  if (a->flags.count("--json"))
    WriteJson(events, *site, out);
  else
    WriteText(events, *site, from, *days, out);
  return 0;
}
