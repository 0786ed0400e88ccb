#pragma once

#include <array>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "ephemeris/lunar_sites.h"
#include "ephemeris/night_events.h"
#include "ephemeris/precise_moon.h"
#include "ephemeris/terminator_ranking.h"

// `selenara --tonight [--at YYYY-MM-DDTHH:MM:SSZ] [--lat DEG] [--lon DEG] [--json]`: the Moon's
// figures, its next rise, transit and set, the next phases and the features on the terminator,
// printed as text or as one JSON object, without opening a window.

// Everything the report shows for one instant and place.
struct TonightSummary {
  MoonFigures figures;
  std::optional<Instant> nextRise, nextTransit, nextSet;  // within the search
  std::array<Instant, 4> nextPhases{};                    // indexed by LunarPhase
  // Ranked features on the terminator, the best first; the rest of the ranking beside them.
  std::vector<TerminatorEntry> terminator;
  std::vector<TerminatorEntry> terminatorHighSun;  // big showpieces with the Sun higher
  std::vector<TerminatorEntry> terminatorMaria;
  std::vector<LeftOutEntry> terminatorLeftOut;
  bool fullMoon = false;
  std::vector<std::size_t> brightFeatures;  // at full Moon
  LimbFavour limb;
  NightEvents night;  // the night that holds the instant
};

// Days searched ahead for the next rise, transit and set.
constexpr double kTonightEventSearchDays = 2.0;

// Years over which the lunar series was checked against a full theory (worst error 18
// arcseconds); elsewhere its error is unknown and Delta T is an estimate, so the report says so.
constexpr int kCheckedFromYear = 1950;
constexpr int kCheckedToYear = 2100;

// The one-line caution for an instant outside those years; nothing inside them.
std::optional<std::string> PrecisionNote(Instant instant);

// The night runs from noon to noon of the given window, by default the window of the night an
// observer plans at the instant (from sunrise on, the coming night) by the local mean time of
// the site's longitude (the command line knows no zone).
TonightSummary ComputeTonight(Instant instant, const ObserverSite& site,
                              const std::vector<NamedFeature>& sites,
                              std::optional<NightWindow> nightWindow = std::nullopt);
// The same from the precise Moon already worked out for the site at its instant.
TonightSummary ComputeTonight(const MoonFigures& figures, const ObserverSite& site,
                              const std::vector<NamedFeature>& sites,
                              std::optional<NightWindow> nightWindow = std::nullopt);

// True when the arguments ask for the report (they contain "--tonight").
bool WantsTonightReport(const std::vector<std::string>& args);

// `args` are the command-line arguments after the program name. Returns the exit status: 0 when
// printed, 2 for bad arguments with a one-line message naming the argument on `err`.
int RunTonightReport(const std::vector<std::string>& args, const std::vector<NamedFeature>& sites,
                     Instant now, std::ostream& out, std::ostream& err);
