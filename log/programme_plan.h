#pragma once

#include <optional>

#include "ephemeris/feature_plan.h"
#include "features/named_feature.h"
#include "log/programme.h"

// When an item can next be seen well from a place: the planner's windows (dark sky, the Moon
// high enough, the feature clear of the limb), with the Sun over the feature in the item's
// range for a Sun-altitude item; for a colongitude item, the planner's own best light cut to
// the part of each window in the item's colongitudes.

// How far ahead the next window is sought: two lunations see every phase twice.
constexpr double kProgrammeSearchDays = 60.0;

std::optional<PlanWindow> NextGoodWindow(const ProgrammeItem& item, const NamedFeature& feature,
                                         const ObserverSite& site, Instant from,
                                         double days = kProgrammeSearchDays);
