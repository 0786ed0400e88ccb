#include "features/feature_kind.h"

#include <array>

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
