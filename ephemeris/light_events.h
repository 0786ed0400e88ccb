#pragma once

#include <optional>
#include <vector>

#include "ephemeris/feature_plan.h"

// Clair-obscur effects observers plan for: for a few hours the first (or last) light on a rim or
// a range draws a shape against the night side. Each begins and ends as the colongitude passes
// two values, so it comes once a lunation at the same phase of the light.

struct LightEffect {
  const char* name;
  double startColongitudeDeg;
  double endColongitudeDeg;
  double latDeg, lonDeg;  // where to look
  const char* what;
};

// Our list, in the order of the colongitude they begin at.
const std::vector<LightEffect>& LightEffects();

struct LightEvent {
  std::size_t effect = 0;  // into LightEffects()
  Instant start, end;
  double colongitudeStartDeg = 0.0;  // at the instants found
  double colongitudeEndDeg = 0.0;
  // Part of it in the observer's dark sky (Sun 6 degrees down) with the Moon 15 degrees up: from
  // the first such instant to the last.
  bool visible = false;
  std::optional<Instant> visibleFrom, visibleTo;
};

// The colongitude is settled to this; it moves half a degree an hour, so a second of time.
constexpr double kColongitudeToleranceDeg = 1e-4;
constexpr double kLongestEventsDays = 400.0;

// Events that overlap [from, from + days), in the order they begin. Nothing for non-finite input.
std::vector<LightEvent> FindLightEvents(Instant from, double days, const ObserverSite& site,
                                        const PlanConditions& conditions = {});

// The first instant at or after `after` when the colongitude reaches the value.
Instant NextColongitude(Instant after, double colongitudeDeg);
