#include "tonight/tonight_day.h"

#include "ephemeris/sun_altitude.h"
#include "features/showpieces.h"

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
                             const std::vector<LunarSite>& sites, const NightWindow& night) {
  return ComputeTonightDay(ComputeMoonFigures(unixSeconds, site), site, sites, night);
}

TonightDay ComputeTonightDay(const MoonFigures& figures, const ObserverSite& site,
                             const std::vector<LunarSite>& sites, const NightWindow& night) {
  TonightDay day;
  day.summary = ComputeTonight(figures, site, sites, night);
  const NightWindow& w = day.summary.night.window;
  day.curve.reserve(kTonightCurvePoints);
  day.sunCurve.reserve(kTonightCurvePoints);
  std::vector<double> times;
  for (int i = 0; i < kTonightCurvePoints; ++i) {
    times.push_back(w.startUnix + (w.endUnix - w.startUnix) * i / (kTonightCurvePoints - 1));
    day.curve.push_back({times.back(), MoonAltitudeDeg(times.back(), site)});
  }
  const std::vector<double> sun = SunAltitudesDeg(times, site);
  for (int i = 0; i < kTonightCurvePoints; ++i) day.sunCurve.push_back({times[i], sun[i]});
  return day;
}
