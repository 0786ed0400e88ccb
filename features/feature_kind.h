#pragma once

#include <string>

// What sort of place a named feature is, as an observer sorts them.
enum class FeatureKind {
  Crater,
  Basin,
  Mare,
  Ocean,
  Lake,
  Marsh,
  Bay,
  MountainRange,
  Mountain,
  Cape,
  Valley,
  Rille,
  Scarp,
  Ridge,
  CraterChain,
  Plain,
  AlbedoFeature,
  LandingSite,
  Other,
};

// From the catalogue's kind ("Crater", "Mare", "Mountain", "Other") and the word its source uses
// ("Rupes", "Montes", "Wrinkle ridges", "Landing-site name"); the word wins when it is known.
FeatureKind FeatureKindOf(const std::string& kind, const std::string& kindWord);

// Lower-case English name for reports: "crater", "mountain range", "landing site".
const char* FeatureKindName(FeatureKind kind);

// Maria, oceans, lakes, marshes, bays and basins: broad plains rather than relief.
bool IsMareOrBasin(FeatureKind kind);
