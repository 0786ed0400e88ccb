#include "tonight/tonight_day.h"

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
  return day;
}
