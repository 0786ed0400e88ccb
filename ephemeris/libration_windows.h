#pragma once

#include <vector>

#include "ephemeris/feature_plan.h"

// The limb's features that libration turns toward us in the coming days with the Sun over them
// in their band: the "Libration" list. Seen from the Earth's centre; the observer's sky is left
// to the planner.

struct LibrationSpan {
  Instant start, end;
  Instant best;  // when it is turned furthest toward us
  double
      turnedTowardUsDeg;  // then: its arc from the mean centre less that from the sub-Earth point
};

struct FavouredLimbFeature {
  std::size_t site = 0;  // into the sites given
  std::vector<LibrationSpan> spans;
};

// Features this far from the mean centre at least count as the limb's; smaller ones than this
// are not seen there.
constexpr double kLibrationListSmallestKm = 50.0;
constexpr double kLibrationListFarthestArcDeg = 100.0;
// The list names at most this many, the most notable: maria, basins and ranges, then the
// guides' features, then the largest.
constexpr std::size_t kLibrationListLongest = 12;
// Within this of a pole libration hardly changes the view: such features are left out.
constexpr double kLibrationListPolarLatitudeDeg = 80.0;
// Span ends are settled to this.
constexpr double kLibrationEdgeSeconds = 300.0;

// The most notable limb features with a span in [from, from + days), in the order of their
// first span; each name once. Spans as PlanFeature's libration rule and the feature's band of
// Sun (LightOf).
std::vector<FavouredLimbFeature> FavouredLimbFeatures(const std::vector<NamedFeature>& sites,
                                                      Instant from, double days,
                                                      const PlanConditions& conditions = {});

// True for a feature the list considers: big enough, at the limb but not at a pole, not a
// landing-site name.
bool IsLimbFeature(const NamedFeature& feature);
