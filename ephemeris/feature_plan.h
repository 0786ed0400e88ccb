#pragma once

#include <vector>

#include "ephemeris/lunar_sites.h"
#include "ephemeris/precise_moon.h"

// When a feature can be seen well from a place: the spans when, there, the sky is dark, the
// Moon stands high enough, the Sun at the feature is low enough for long shadows but up, and
// libration keeps the feature away from the limb.

struct PlanConditions {
  double darkSunDeg = -6.0;          // the Sun's centre below this at the observer (civil dusk)
  double lowestMoonDeg = 15.0;       // the Moon's centre at least this high (refraction included)
  double lowestFeatureSunDeg = 1.0;  // the Sun at the feature between these: relief in shadow
  double highestFeatureSunDeg = 12.0;
  double largestLimbArcDeg = 80.0;  // the feature this close to the sub-Earth point at most
  double shortestMinutes = 20.0;    // shorter spans are left out
};

struct PlanWindow {
  Instant start;
  Instant end;
  TerminatorSide side = TerminatorSide::Sunrise;
  double featureSunStartDeg = 0.0;  // the Sun's altitude at the feature
  double featureSunEndDeg = 0.0;
  double moonAltitudeMaxDeg = 0.0;
  double colongitudeStartDeg = 0.0;
};

// The plan's whole span is [from, from + days). Windows are in time order,
// clipped to the span, their ends settled to within kPlanEdgeSeconds. Nothing for non-finite
// input or a span that is not positive.
constexpr double kPlanEdgeSeconds = 30.0;
constexpr double kPlanLongestDays = 400.0;

std::vector<PlanWindow> PlanFeature(const NamedFeature& feature, const ObserverSite& site,
                                    Instant from, double days,
                                    const PlanConditions& conditions = {});

// The four figures the plan tests at one instant.
struct PlanSample {
  double observerSunDeg = 0.0;  // geometric, centre
  double moonAltitudeDeg = 0.0;
  double featureSunDeg = 0.0;
  double limbArcDeg = 0.0;  // from the geocentric sub-Earth point
  double subsolarLonDeg = 0.0;
  double colongitudeDeg = 0.0;
};

PlanSample SamplePlan(const NamedFeature& feature, const ObserverSite& site, Instant instant);
