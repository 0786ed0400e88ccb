#pragma once

#include <array>
#include <string>

#include "features/feature_catalog.h"
#include "map/feature_marker.h"

// The four information-panel lines of a located feature, in the panel's usual forms: kind and
// name, size, latitude, longitude ("Crater  Abbe", "Diam    64 km", "Lat      -57.6",
// "Long    +174.8"), numbers as the database row writes them. A feature the map cannot show
// says why on the size line.
std::array<std::string, 4> LocatedFeatureLines(const NamedFeature& feature,
                                               FeatureMarker::Placement placement);

// The size line's text for a feature the map cannot show.
constexpr const char* kFarSideText = "On the far side";
constexpr const char* kBeyondLimbText = "Beyond the limb";
