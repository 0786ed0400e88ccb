#pragma once

#include <cstddef>
#include <vector>

#include "ephemeris/lunar_sites.h"
#include "ephemeris/precise_moon.h"

// What is worth looking at tonight: the features on the terminator as an observer ranks them.

// Why a feature on the terminator is kept out of the ranked list.
enum class LeftOutReason { NearTheLimb, NearAPole, Small, LandingSite, AlbedoFeature };

struct LeftOutEntry {
  TerminatorEntry entry;
  LeftOutReason reason;
};

struct TerminatorRanking {
  // No part of the terminator lies on the side facing the Earth away from the limb: the Moon is
  // full, and `bright` replaces the lists.
  bool fullMoon = false;
  // Craters, ranges, valleys, scarps, rilles and domes with the Sun up to 12 degrees, the best
  // first, both sides mixed.
  std::vector<TerminatorEntry> features;
  // Big showpieces with the Sun higher, still worth a look: listed after the others.
  std::vector<TerminatorEntry> highSun;
  // Maria and basins on the terminator, the largest first.
  std::vector<TerminatorEntry> maria;
  // Faces the Earth and is on the terminator, but near the limb, too small or a landing-site
  // name; the best first.
  std::vector<LeftOutEntry> leftOut;
  // Bright ray systems and albedo features facing the Earth (full Moon only), the best first.
  std::vector<std::size_t> bright;
};

// Features farther than this from the sub-Earth point are too foreshortened to count.
constexpr double kRankedLimbArcDeg = 80.0;
// Within this of a pole the Sun always grazes and the view is always foreshortened: such
// features sit on the terminator nearly every night and never show well.
constexpr double kRankedPolarLatitudeDeg = 80.0;
// From here toward a pole the Sun never climbs far: a feature sits in low light most nights
// and is always foreshortened, so it ranks lower unless libration turns it toward us.
constexpr double kPolarLoweringFromDeg = 58.0;
constexpr double kPolarLoweringFullDeg = 72.0;
// Craterlets smaller than this hardly show in a small telescope.
constexpr double kRankedSmallestKm = 5.0;
// Rows a list shows before "Show all".
constexpr std::size_t kRankedPerSide = 25;
// Big showpieces in a higher Sun shown after them.
constexpr std::size_t kHighSunPerSide = 5;
// Maria and basins named per side in their own short line.
constexpr std::size_t kMariaPerSide = 4;

TerminatorRanking RankTerminator(const std::vector<NamedFeature>& sites, const MoonFigures& m);

// The first `perSide` entries of each side, in the order given.
std::vector<TerminatorEntry> BestPerSide(const std::vector<TerminatorEntry>& entries,
                                         std::size_t perSide);
