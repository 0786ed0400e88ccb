#include "tonight/tonight_day.h"

#include "ephemeris/showpieces.h"

std::vector<LunarSite> LunarSitesFrom(const std::vector<NamedFeature>& features) {
  std::vector<LunarSite> sites;
  sites.reserve(features.size());
  for (const NamedFeature& feature : features) {
    LunarSite site{feature.name, feature.latDeg, feature.lonDeg, feature.diameterKm,
                   feature.tableRow};
    site.kind = FeatureKindOf(feature.kind, feature.kindWord);
    // Guides may use the map's name or the gazetteer's spelling.
    const Showpiece* showpiece = FindShowpiece(feature.name);
    for (std::size_t i = 0; !showpiece && i < feature.otherNames.size(); ++i)
      showpiece = FindShowpiece(feature.otherNames[i]);
    if (showpiece) {
      site.reliefWeight = showpiece->reliefWeight;
      site.brightWeight = showpiece->brightWeight;
    }
    sites.push_back(std::move(site));
  }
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
