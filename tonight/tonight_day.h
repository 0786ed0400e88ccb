#pragma once

#include <functional>
#include <vector>

#include "ephemeris/lunar_sites.h"
#include "ephemeris/night_events.h"
#include "features/feature_catalog.h"
#include "tonight/tonight_report.h"

// Everything the Tonight window shows for one instant, worked out in one go.
struct TonightDay {
  TonightSummary summary;  // summary.night is the night that holds the instant, noon to noon
  struct CurvePoint {
    Instant instant;
    double altitudeDeg;
  };
  std::vector<CurvePoint> curve;     // the Moon's apparent altitude over the night's window
  std::vector<CurvePoint> sunCurve;  // the Sun's true altitude at the same instants
};

// The night an observer plans at an instant, shown in its noon-to-noon window (local noon by
// `utcOffsetSecondsAt`): a night runs from the sunrise before it to the sunrise that ends it, so
// from sunrise on the coming night is shown, before it the night still under way. Where the Sun
// neither rises nor sets (polar day and night) the window holding the instant.
NightWindow TonightNightWindow(Instant instant, const ObserverSite& site,
                               const std::function<double(Instant)>& utcOffsetSecondsAt);

// Points on the altitude curves: one every quarter of an hour over a day.
constexpr int kTonightCurvePoints = 97;

// `night` is the window (local noon to noon in the place's clock) that holds the instant.
TonightDay ComputeTonightDay(Instant instant, const ObserverSite& site,
                             const std::vector<NamedFeature>& sites, const NightWindow& night);
// The same from the precise Moon already worked out for the site at its instant.
TonightDay ComputeTonightDay(const MoonFigures& figures, const ObserverSite& site,
                             const std::vector<NamedFeature>& sites, const NightWindow& night);
