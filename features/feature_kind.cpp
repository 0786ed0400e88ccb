#include "features/feature_kind.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

struct KindWord {
  const char* word;
  FeatureKind kind;
};

// Title words of the feature table and kind words of the gazetteer files.
constexpr std::array<KindWord, 31> kKindWords = {{
    {"Crater", FeatureKind::Crater},
    {"Basin", FeatureKind::Basin},
    {"Mare", FeatureKind::Mare},
    {"Region", FeatureKind::Mare},
    {"Oceanus", FeatureKind::Ocean},
    {"Lacus", FeatureKind::Lake},
    {"Palus", FeatureKind::Marsh},
    {"Sinus", FeatureKind::Bay},
    {"Mountains", FeatureKind::MountainRange},
    {"Montes", FeatureKind::MountainRange},
    {"Mountain range", FeatureKind::MountainRange},
    {"Mount", FeatureKind::Mountain},
    {"Mons", FeatureKind::Mountain},
    {"Mountain", FeatureKind::Mountain},
    {"Promontorium", FeatureKind::Cape},
    {"Promontorium (cape)", FeatureKind::Cape},
    {"Valley", FeatureKind::Valley},
    {"Vallis", FeatureKind::Valley},
    {"Rima", FeatureKind::Rille},
    {"Rimae", FeatureKind::Rille},
    {"Rille", FeatureKind::Rille},
    {"Rilles", FeatureKind::Rille},
    {"Rupes", FeatureKind::Scarp},
    {"Scarp", FeatureKind::Scarp},
    {"Dorsa", FeatureKind::Ridge},
    {"Wrinkle ridge", FeatureKind::Ridge},
    {"Wrinkle ridges", FeatureKind::Ridge},
    {"Catena", FeatureKind::CraterChain},
    {"Crater chain", FeatureKind::CraterChain},
    {"Plain", FeatureKind::Plain},
    {"Albedo feature", FeatureKind::AlbedoFeature},
}};

}  // namespace

FeatureKind FeatureKindOf(const std::string& kind, const std::string& kindWord) {
  if (kindWord == "Landing-site name") return FeatureKind::LandingSite;
  for (const KindWord& entry : kKindWords) {
    if (kindWord == entry.word) return entry.kind;
  }
  if (kind == "Crater") return FeatureKind::Crater;
  if (kind == "Mare") return FeatureKind::Mare;
  if (kind == "Mountain") return FeatureKind::Mountain;
  return FeatureKind::Other;
}

const char* FeatureKindName(FeatureKind kind) {
  switch (kind) {
    case FeatureKind::Crater:
      return "crater";
    case FeatureKind::Basin:
      return "basin";
    case FeatureKind::Mare:
      return "mare";
    case FeatureKind::Ocean:
      return "ocean";
    case FeatureKind::Lake:
      return "lake";
    case FeatureKind::Marsh:
      return "marsh";
    case FeatureKind::Bay:
      return "bay";
    case FeatureKind::MountainRange:
      return "mountain range";
    case FeatureKind::Mountain:
      return "mountain";
    case FeatureKind::Cape:
      return "cape";
    case FeatureKind::Valley:
      return "valley";
    case FeatureKind::Rille:
      return "rille";
    case FeatureKind::Scarp:
      return "scarp";
    case FeatureKind::Ridge:
      return "ridge";
    case FeatureKind::CraterChain:
      return "crater chain";
    case FeatureKind::Plain:
      return "plain";
    case FeatureKind::AlbedoFeature:
      return "albedo feature";
    case FeatureKind::LandingSite:
      return "landing site";
    case FeatureKind::Other:
      break;
  }
  return "other";
}

bool IsMareOrBasin(FeatureKind kind) {
  switch (kind) {
    case FeatureKind::Basin:
    case FeatureKind::Mare:
    case FeatureKind::Ocean:
    case FeatureKind::Lake:
    case FeatureKind::Marsh:
    case FeatureKind::Bay:
      return true;
    default:
      return false;
  }
}

namespace {

constexpr double kRadPerDeg = 3.14159265358979323846 / 180.0;

// Rim-to-floor depth of a fresh crater from its diameter (Pike 1977, lunar craters): simple bowls
// below 15 km are about a fifth as deep as wide, complex craters flatten with size.
constexpr double kSimpleCraterLimitKm = 15.0;
double CraterDepthKm(double diameterKm) {
  return diameterKm < kSimpleCraterLimitKm ? 0.196 * std::pow(diameterKm, 1.010)
                                           : 1.044 * std::pow(diameterKm, 0.301);
}

}  // namespace

FeatureLight LightByKind(FeatureKind kind, double diameterKm) {
  // Each band: where shadows still carry the relief of that kind, from what it is built of.
  switch (kind) {
    case FeatureKind::Crater: {
      if (!(diameterKm > 0)) return {1, 1, 8, 12};
      // The Sun at which the rim's shadow reaches the middle of the floor: below half of it the
      // floor is one black pool, above twice it the shadow is a sliver along the wall. Shallow
      // walled plains are at their best in the first few degrees, deep small craters later.
      const double halfFloorDeg =
          std::atan(2 * CraterDepthKm(diameterKm) / diameterKm) / kRadPerDeg;
      return {1, std::clamp(0.4 * halfFloorDeg, 1.0, 3.0), std::clamp(2 * halfFloorDeg, 5.0, 12.0),
              12};
    }
    case FeatureKind::Scarp:
      // A cliff a few hundred metres high with a gentle face: a shadow line only in grazing light.
      return {1, 1, 5, 12};
    case FeatureKind::Ridge:
      // Wrinkle ridges rise a few hundred metres over kilometres: gone above a few degrees.
      return {1, 1, 4, 12};
    case FeatureKind::Rille:
    case FeatureKind::CraterChain:
      // Narrow troughs: their floors fill with shadow at first light and they fade once the Sun
      // clears their walls.
      return {1, 2, 8, 12};
    case FeatureKind::Valley:
    case FeatureKind::Cape:
      return {1, 2, 9, 12};
    case FeatureKind::MountainRange:
      // Kilometres high: long shadows across the plain below for days.
      return {1, 2, 10, 12};
    case FeatureKind::Mountain:
      // Lone peaks: their spire shadows are longest in the first degrees.
      return {1, 1, 7, 12};
    case FeatureKind::Basin:
    case FeatureKind::Mare:
    case FeatureKind::Ocean:
    case FeatureKind::Lake:
    case FeatureKind::Marsh:
    case FeatureKind::Bay:
    case FeatureKind::Plain:
      // Flat lava: only the shores and the low ridges on it show, and only in low light.
      return {1, 1, 6, 12};
    case FeatureKind::AlbedoFeature:
      // Seen by brightness, not relief: it shows once the Sun stands high and shadows are gone.
      return {15, 25, 60, 90};
    case FeatureKind::LandingSite:
    case FeatureKind::Other:
      break;
  }
  return {};
}
