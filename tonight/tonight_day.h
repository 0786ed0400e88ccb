#pragma once

#include <vector>

#include "database/feature_catalog.h"
#include "ephemeris/lunar_sites.h"
#include "ephemeris/tonight_report.h"

// Everything the Tonight window shows for one instant, worked out in one go.
struct TonightDay {
  TonightSummary summary;
  std::vector<HorizonEvent> dayEvents;  // rises, transits and sets of the local day
  struct CurvePoint {
    double unixSeconds;
    double altitudeDeg;
  };
  std::vector<CurvePoint> curve;          // the altitude over the plotted span
  std::vector<HorizonEvent> curveEvents;  // rises, transits and sets over the plotted span
};

// Points on the altitude curve: one every quarter of an hour over a day.
constexpr int kTonightCurvePoints = 97;

// The catalog's features as places for the terminator and libration lists, in catalog order.
std::vector<LunarSite> LunarSitesFrom(const std::vector<NamedFeature>& features);

// dayStart/dayEnd bound the local calendar day; curveStart/curveEnd the plotted span.
TonightDay ComputeTonightDay(double unixSeconds, const ObserverSite& site,
                             const std::vector<LunarSite>& sites, double dayStart, double dayEnd,
                             double curveStart, double curveEnd);
