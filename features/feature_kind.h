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

// The Sun's altitudes over a feature that show it, degrees: the band worth a look, and within it
// the band where it is at its best.
struct FeatureLight {
  double interestLowDeg = 1.0;
  double bestLowDeg = 1.0;
  double bestHighDeg = 8.0;
  double interestHighDeg = 12.0;

  bool IsBest(double sunDeg) const { return sunDeg >= bestLowDeg && sunDeg <= bestHighDeg; }
};

// The light a feature of that kind and size wants when no guide says otherwise; 0 for a size
// not known.
FeatureLight LightByKind(FeatureKind kind, double diameterKm);
