#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ephemeris/precise_moon.h"
#include "features/named_feature.h"

// Named places on the Moon and what tonight's light and libration do to them. The list is the
// feature catalogue's; this part only reads it.

// Altitude of the Sun's centre above the local horizon of a point on a smooth sphere.
double SunAltitudeAtSiteDeg(double latDeg, double lonDeg, double subsolarLatDeg,
                            double subsolarLonDeg);

enum class TerminatorSide { Sunrise, Sunset };

struct TerminatorEntry {
  std::size_t siteIndex;
  double sunAltitudeDeg;
  TerminatorSide side;
  double score;         // larger is more striking
  bool atBest = false;  // the Sun within the feature's best band (LightOf)
};

// Sun altitudes at which a feature counts as on the terminator: from just below the horizon
// (peaks and rims still catch the light) to where shadows are still long.
constexpr double kTerminatorLowestSunDeg = -1.0;
constexpr double kTerminatorHighestSunDeg = 12.0;
// Big showpieces stay worth a look to about here (their LightOf band says how far).
constexpr double kTerminatorWidestSunDeg = 20.0;

// Arc between two places on a sphere (latitude, longitude in degrees), degrees.
double ArcDeg(double lat1, double lon1, double lat2, double lon2);

// True when a place on the Moon faces the Earth for that libration.
bool FacesTheEarth(double latDeg, double lonDeg, const MoonFigures& m);

// Sites that face the Earth with a local sun altitude in [-1, +12] degrees, or up to the top of
// their LightOf band where that is higher (big showpieces), most striking first: bigger and
// nearer the low sun that gives the longest shadows. The far side is left out: nobody can see it.
std::vector<TerminatorEntry> FeaturesOnTerminator(const std::vector<NamedFeature>& sites,
                                                  const MoonFigures& m);

// The limb that libration tilts toward the Earth. Directions are selenographic, IAU sense:
// north toward Plato, east toward Mare Crisium (on the sky's west side, to the right, for a
// northern observer with the naked eye), whatever the observer's instrument does to the view.
struct LimbFavour {
  std::string limb;         // "north", "north-east", "east", ... or "" with no libration
  double amountDeg;         // total libration, degrees of selenographic arc
  double positionAngleDeg;  // of the favoured limb point on the sky, north through east
  // Large features near the mean limb on that side that libration turns toward us, the largest
  // first.
  std::vector<std::size_t> sitesBroughtIntoView;
};

LimbFavour FavouredLimb(const std::vector<NamedFeature>& sites, const MoonFigures& m);
