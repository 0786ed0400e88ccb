#pragma once

#include <string_view>
#include <vector>

// The features observing guides send observers to, with how much each rewards a look. A
// feature may be known under two spellings (the map's "Alpine Valley", the gazetteer's "Vallis
// Alpes"); either finds it.
struct Showpiece {
  const char* name;
  // 10 for the Moon's finest sights in low sun, down to 3 for a fine detail worth a look; 0 when
  // it is no relief sight.
  int reliefWeight;
  // Same scale for a bright ray system or dark albedo feature seen under a high Sun; 0 for none.
  int brightWeight;
  const char* reason;
};

const std::vector<Showpiece>& Showpieces();

// The entry for a name, or nullptr. Exact spelling, as the catalogue writes it.
const Showpiece* FindShowpiece(std::string_view name);

// The Sun's altitudes over a showpiece that show what observers go to it for, where that differs
// from what its kind and size give (degrees; see FeatureLight).
struct ShowpieceLight {
  const char* name;
  double bestLowDeg;
  double bestHighDeg;
  double interestHighDeg;
  const char* reason;
};

const std::vector<ShowpieceLight>& ShowpieceLights();
const ShowpieceLight* FindShowpieceLight(std::string_view name);
