#include "tonight/tonight_day.h"

std::vector<LunarSite> LunarSitesFrom(const std::vector<NamedFeature>& features) {
  std::vector<LunarSite> sites;
  sites.reserve(features.size());
  for (const NamedFeature& feature : features)
    sites.push_back(
        {feature.name, feature.latDeg, feature.lonDeg, feature.diameterKm, feature.tableRow});
  return sites;
}

TonightDay ComputeTonightDay(double unixSeconds, const ObserverSite& site,
                             const std::vector<LunarSite>& sites, double dayStart, double dayEnd,
                             double curveStart, double curveEnd) {
  TonightDay day;
  day.summary = ComputeTonight(unixSeconds, site, sites);
  day.dayEvents = MoonHorizonEvents(dayStart, dayEnd, site);
  day.curve.reserve(kTonightCurvePoints);
  for (int i = 0; i < kTonightCurvePoints; ++i) {
    const double t = curveStart + (curveEnd - curveStart) * i / (kTonightCurvePoints - 1);
    day.curve.push_back({t, MoonAltitudeDeg(t, site)});
  }
  day.curveEvents =
      MoonHorizonEvents(day.curve.front().unixSeconds, day.curve.back().unixSeconds, site);
  return day;
}
