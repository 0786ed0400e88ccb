/*
 * Runs the `--plan` command: it reads the arguments, finds the feature in the catalogue, works out
 * the observing windows over the span and writes them as a calendar, as JSON or as a text table. A
 * name counts as found only when the matcher's first match is exact; otherwise up to three
 * suggestions are collected and topped up by edit distance over folded names. Each failure writes
 * one error line to `err` and returns 2, and success returns 0. When no window is found, the text
 * output explains why, while JSON shows an empty list.
 */
#include "tonight/plan_command.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "ephemeris/plan_calendar.h"
#include "features/feature_matcher.h"
#include "features/search_text.h"
#include "text/message_excerpt.h"
#include "text/number_text.h"
#include "time/instant.h"
#include "tonight/command_arguments.h"

namespace {

constexpr int kClosestNames = 3;

// Letters to add, drop or change to turn one text into the other.
std::size_t EditDistance(const std::string& a, const std::string& b) {
  // A single-row Levenshtein distance: after pass i, row[j] is the distance between a's first i
  // bytes and b's first j, and `diagonal` holds the previous row's row[j-1]. "kitten" and
  // "sitting" give 3. Bytes are compared, so a multi-byte letter counts once for each byte.
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      // These are the three choices, dropping, adding or changing a letter; a change costs nothing
      // when the letters match.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
      diagonal = above;
    }
  }
  // An empty `a` leaves the first row, so the result is b's length.
  return row[b.size()];
}

const char* SideName(TerminatorSide side) {
  return side == TerminatorSide::Sunrise ? "sunrise" : "sunset";
}

// Two decimals and a hemisphere letter: -12.5 with 'N','S' gives "12.50 S". Zero takes the
// positive letter.
std::string DegreesText(double value, char positive, char negative) {
  return FixedNumberText(std::fabs(value), 2) + ' ' + (value < 0 ? negative : positive);
}

void WriteJson(const NamedFeature& f, const ObserverSite& site,
               const std::vector<PlanWindow>& windows, std::ostream& out) {
  out << "{\"feature\":{\"name\":" << JsonText(f.name)
      << ",\"lat_deg\":" << JsonNumberText(f.latDeg, 3)
      << ",\"lon_deg\":" << JsonNumberText(f.lonDeg, 3)
      << ",\"diameter_km\":" << JsonNumberText(f.diameterKm, 1)
      << "},\"observer\":{\"lat_deg\":" << JsonNumberText(site.latitudeDeg, 4)
      << ",\"lon_deg\":" << JsonNumberText(site.longitudeDeg, 4) << "},\"windows\":[";
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const PlanWindow& w = windows[i];
    // Every window but the first is preceded by a comma, which keeps the array valid JSON.
    out << (i ? "," : "") << "{\"start\":" << JsonText(w.start.IsoText())
        << ",\"end\":" << JsonText(w.end.IsoText()) << ",\"side\":" << JsonText(SideName(w.side))
        << ",\"sun_altitude_start_deg\":" << JsonNumberText(w.featureSunStartDeg, 2)
        << ",\"sun_altitude_end_deg\":" << JsonNumberText(w.featureSunEndDeg, 2)
        << ",\"moon_altitude_max_deg\":" << JsonNumberText(w.moonAltitudeMaxDeg, 2)
        << ",\"colongitude_start_deg\":" << JsonNumberText(w.colongitudeStartDeg, 2)
        << ",\"libration_lat_deg\":" << JsonNumberText(w.librationLatDeg, 2)
        << ",\"libration_lon_deg\":" << JsonNumberText(w.librationLonDeg, 2)
        << ",\"turned_toward_us_deg\":" << JsonNumberText(w.turnedTowardUsDeg, 2)
        << ",\"by_libration\":" << (w.byLibration ? "true" : "false")
        << ",\"best_minutes\":" << JsonNumberText(w.bestMinutes, 0)
        << ",\"at_best\":" << (w.AtBest() ? "true" : "false") << ",\"rank\":" << w.rank << '}';
  }
  out << "]}\n";
}

void WriteText(const NamedFeature& f, const ObserverSite& site, Instant from, int days,
               const std::vector<PlanWindow>& windows, const std::string& noWindow,
               std::ostream& out) {
  out << f.name << "  " << DegreesText(f.latDeg, 'N', 'S') << "  "
      << DegreesText(f.lonDeg, 'E', 'W');
  if (f.diameterKm > 0) out << "  " << FixedNumberText(f.diameterKm, 0) << " km";
  out << "\nObserver " << DegreesText(site.latitudeDeg, 'N', 'S') << "  "
      << DegreesText(site.longitudeDeg, 'E', 'W') << "; " << days << " days from "
      << from.IsoText().substr(0, 10) << " 00:00 UTC\n";
  // With no windows only the reason is written, with no table.
  if (windows.empty()) {
    out << "No window: " << noWindow << ".\n";
    return;
  }
  // Each cell below is padded to its column's width but never cut, so a longer value pushes the
  // later columns to the right.
  out << "Start (UTC)           End (UTC)             Side      Sun at feature   Moon max  "
         "Colongitude  Libration      At best   Rank\n";
  for (const PlanWindow& w : windows) {
    std::string sun = FixedNumberText(w.featureSunStartDeg, 1) + " -> " +
                      FixedNumberText(w.featureSunEndDeg, 1) + " deg";
    sun.resize(std::max<std::size_t>(sun.size(), 16), ' ');
    std::string moon = FixedNumberText(w.moonAltitudeMaxDeg, 1) + " deg";
    moon.resize(std::max<std::size_t>(moon.size(), 9), ' ');
    std::string colongitude = FixedNumberText(w.colongitudeStartDeg, 2);
    colongitude.resize(std::max<std::size_t>(colongitude.size(), 12), ' ');
    // Non-negative librations get an explicit plus; a trailing star marks a window that exists
    // thanks to libration.
    std::string libration = (w.librationLatDeg < 0 ? "" : "+") +
                            FixedNumberText(w.librationLatDeg, 1) +
                            (w.librationLonDeg < 0 ? " " : " +") +
                            FixedNumberText(w.librationLonDeg, 1) + (w.byLibration ? " *" : "");
    libration.resize(std::max<std::size_t>(libration.size(), 14), ' ');
    std::string best = FixedNumberText(w.bestMinutes, 0) + " min" + (w.AtBest() ? " *" : "");
    best.resize(std::max<std::size_t>(best.size(), 9), ' ');
    out << w.start.IsoText() << "  " << w.end.IsoText() << "  "
        << (w.side == TerminatorSide::Sunrise ? "sunrise " : "sunset  ") << "  " << sun << ' '
        << moon << ' ' << colongitude << ' ' << libration << ' ' << best << ' ' << w.rank << '\n';
  }
}

}  // namespace

FeatureLookup LookUpFeature(const FeatureCatalog& catalog, const std::string& name) {
  FeatureLookup lookup;
  // No feature has a name this long, and measuring it against every name would take seconds.
  if (name.size() > kLongestFeatureNameChars) return lookup;
  const FeatureMatcher matcher(catalog);
  const std::vector<FeatureMatcher::Match> matches = matcher.Find(name, kClosestNames);
  // Only an exact first match is accepted; every other kind of match becomes a suggestion.
  if (!matches.empty() && matches.front().rank == FeatureMatcher::Rank::Exact) {
    lookup.feature = matches.front().feature;
    return lookup;
  }
  for (const FeatureMatcher::Match& m : matches)
    lookup.closest.push_back(catalog.features[m.feature].name);
  // Suggestions are topped up only when the matcher gave fewer than three.
  if (lookup.closest.size() < kClosestNames) {
    // A misspelt name starts no word: the nearest spellings fill the list.
    const std::string typed = SearchText::Fold(name);
    std::vector<std::pair<std::size_t, std::size_t>> byDistance;
    for (std::size_t i = 0; i < catalog.features.size(); ++i)
      byDistance.push_back({EditDistance(typed, SearchText::Fold(catalog.features[i].name)), i});
    // The stable sort keeps catalogue order among names at the same distance.
    std::stable_sort(byDistance.begin(), byDistance.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [distance, i] : byDistance) {
      if (lookup.closest.size() >= kClosestNames) break;
      const std::string& candidate = catalog.features[i].name;
      // Names already suggested are skipped, so catalogue entries with the same name appear only
      // once.
      if (std::find(lookup.closest.begin(), lookup.closest.end(), candidate) ==
          lookup.closest.end())
        lookup.closest.push_back(candidate);
    }
  }
  return lookup;
}

int RunPlanCommand(const std::vector<std::string>& args, const FeatureCatalog& catalog, Instant now,
                   std::ostream& out, std::ostream& err) {
  // Options that take values, then bare flags; a null result stops the command with status 2.
  const auto a = ReadCommandArguments(args, {"--plan", "--from", "--days", "--lat", "--lon"},
                                      {"--json", "--ics"}, err);
  if (!a) return 2;
  if (a->flags.count("--json") && a->flags.count("--ics")) {
    err << "selenara: --plan: --json and --ics exclude each other\n";
    return 2;
  }
  // A missing --plan gives an empty name, which fails the check below just as a name that folds to
  // nothing does.
  const std::string& name = a->values.count("--plan") ? a->values.at("--plan") : std::string();
  if (SearchText::Fold(name).empty()) {
    err << "selenara: --plan needs a feature name\n";
    return 2;
  }
  // --from defaults to today's UTC date.
  const auto fromDate = ReadDateOption(*a, "--from", now.UtcDate(), err);
  if (!fromDate) return 2;
  // The span is limited to kPlanMostDays and defaults to kPlanDefaultDays.
  const auto days = ReadDaySpan(*a, *fromDate, kPlanMostDays, kPlanDefaultDays, err);
  if (!days) return 2;
  const auto site = ReadSiteOptions(*a, ObserverSite{}, err);
  if (!site) return 2;

  const FeatureLookup lookup = LookUpFeature(catalog, name);
  if (!lookup.feature) {
    // The typed name goes into the message through MessageExcerpt, followed by "; closest: a, b,
    // c" when there are suggestions.
    err << "selenara: --plan: no feature named \"" << MessageExcerpt(name) << "\"";
    for (std::size_t i = 0; i < lookup.closest.size(); ++i)
      err << (i ? ", " : "; closest: ") << lookup.closest[i];
    err << '\n';
    return 2;
  }
  const NamedFeature& f = catalog.features[*lookup.feature];
  // The span starts at midnight UTC of the --from date, as the text header says.
  const Instant from = Instant::FromUtc(*fromDate);
  const std::vector<PlanWindow> windows = PlanFeature(f, *site, from, *days);
  if (a->flags.count("--ics")) {
    // The calendar is stamped with the current time cut down to whole seconds.
    out << PlanCalendar(f, *site, windows, Instant::FromUnixSeconds(std::floor(now.UnixSeconds())));
  } else if (a->flags.count("--json")) {
    WriteJson(f, *site, windows, out);
  } else {
    // The diagnosis runs only for text output with no windows.
    const std::string noWindow =
        windows.empty() ? NoWindowReason(DiagnosePlan(f, *site, from, *days), f) : std::string();
    WriteText(f, *site, from, *days, windows, noWindow, out);
  }
  return 0;
}
