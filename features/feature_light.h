#pragma once

#include "features/feature_kind.h"
#include "features/named_feature.h"

// The Sun's altitudes that show a feature: a guide's band for a showpiece, else its kind's and
// size's. Big showpieces keep their interest well past the low Sun that shows the rest.
FeatureLight LightOf(const NamedFeature& feature);

// Guide weight and size from which a showpiece is big enough to stay worth a look to about 20
// degrees of Sun.
constexpr int kBigShowpieceWeight = 8;
constexpr double kBigShowpieceKm = 50.0;
constexpr double kBigShowpieceHighestSunDeg = 20.0;

// A feature this far from the mean centre of the disc is seen only when libration turns it
// toward us.
constexpr double kLimbFeatureMeanArcDeg = 75.0;

// Arc from the mean centre of the disc (0, 0) to the feature, degrees.
double MeanCentreArcDeg(const NamedFeature& feature);
