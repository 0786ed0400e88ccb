#include "features/feature_light.h"

#include <algorithm>
#include <cmath>

#include "features/showpieces.h"

namespace {

constexpr double kRadPerDeg = 3.14159265358979323846 / 180.0;

// A mare or basin at the limb is seen by its dark floor once it is lit at all: foreshortening
// hides its relief whatever the Sun, so it is worth a look until the Sun stands well up.
constexpr double kLimbMareBestLowDeg = 3.0;
constexpr double kLimbMareBestHighDeg = 25.0;
constexpr double kLimbMareHighestSunDeg = 35.0;

const ShowpieceLight* GuideLight(const NamedFeature& feature) {
  const ShowpieceLight* light = FindShowpieceLight(feature.name);
  for (std::size_t i = 0; !light && i < feature.otherNames.size(); ++i)
    light = FindShowpieceLight(feature.otherNames[i]);
  return light;
}

}  // namespace

double MeanCentreArcDeg(const NamedFeature& feature) {
  const double c = std::cos(feature.latDeg * kRadPerDeg) * std::cos(feature.lonDeg * kRadPerDeg);
  return std::acos(std::clamp(c, -1.0, 1.0)) / kRadPerDeg;
}

FeatureLight LightOf(const NamedFeature& feature) {
  if (const ShowpieceLight* guide = GuideLight(feature))
    return {1, guide->bestLowDeg, guide->bestHighDeg, guide->interestHighDeg};
  FeatureLight light = LightByKind(feature.observerKind, feature.diameterKm);
  const bool big =
      feature.reliefWeight >= kBigShowpieceWeight &&
      (feature.diameterKm >= kBigShowpieceKm || feature.observerKind == FeatureKind::MountainRange);
  if (big) light.interestHighDeg = std::max(light.interestHighDeg, kBigShowpieceHighestSunDeg);
  if (IsMareOrBasin(feature.observerKind) && feature.reliefWeight == 0 &&
      MeanCentreArcDeg(feature) >= kLimbFeatureMeanArcDeg) {
    light = {1, kLimbMareBestLowDeg, kLimbMareBestHighDeg, kLimbMareHighestSunDeg};
  }
  return light;
}
