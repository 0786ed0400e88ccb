#include "tonight/tonight_day.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
}  // namespace

std::vector<LunarSite> LunarSitesFrom(const std::vector<NamedFeature>& features) {
  std::vector<LunarSite> sites;
  sites.reserve(features.size());
  for (const NamedFeature& feature : features)
    sites.push_back(
        {feature.name, feature.latDeg, feature.lonDeg, feature.diameterKm, feature.tableRow});
  return sites;
}

bool FacesTheEarth(double latDeg, double lonDeg, const MoonFigures& m) {
  const double lat = latDeg * kDegToRad, b = m.librationLatDeg * kDegToRad;
  const double dLon = (lonDeg - m.librationLonDeg) * kDegToRad;
  // Cosine of the arc from the sub-Earth point.
  return std::sin(lat) * std::sin(b) + std::cos(lat) * std::cos(b) * std::cos(dLon) > 0;
}

TonightDay ComputeTonightDay(double unixSeconds, const ObserverSite& site,
                             const std::vector<LunarSite>& sites, double dayStart, double dayEnd,
                             double curveStart, double curveEnd) {
  TonightDay day;
  day.summary = ComputeTonight(unixSeconds, site, sites);
  std::vector<TerminatorEntry>& terminator = day.summary.terminator;
  const MoonFigures& m = day.summary.figures;
  terminator.erase(std::remove_if(terminator.begin(), terminator.end(),
                                  [&](const TerminatorEntry& entry) {
                                    const LunarSite& s = sites[entry.siteIndex];
                                    return !FacesTheEarth(s.latDeg, s.lonDeg, m);
                                  }),
                   terminator.end());
  day.dayEvents = MoonHorizonEvents(dayStart, dayEnd, site);
  day.curve.reserve(kTonightCurvePoints);
  for (int i = 0; i < kTonightCurvePoints; ++i) {
    const double t = curveStart + (curveEnd - curveStart) * i / (kTonightCurvePoints - 1);
    day.curve.push_back({t, MoonAltitudeDeg(t, site)});
  }
  return day;
}
