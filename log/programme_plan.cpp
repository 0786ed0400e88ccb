#include "log/programme_plan.h"

#include <cmath>

namespace {

// The colongitude grows about 12.2 degrees a day, never by more than 13: a minute moves it
// less than 0.01 degree, so the cut edges are settled to a minute.
constexpr double kEdgeSeconds = 60.0;

bool InRange(const ProgrammeItem& item, const NamedFeature& feature, const ObserverSite& site,
             double unixSeconds) {
  return item.light.HoldsColongitude(
      SamplePlan(feature, site, Instant::FromUnixSeconds(unixSeconds)).colongitudeDeg);
}

// The edge between `outside` and `inside` to kEdgeSeconds.
double Settle(const ProgrammeItem& item, const NamedFeature& feature, const ObserverSite& site,
              double outside, double inside) {
  while (std::fabs(inside - outside) > kEdgeSeconds) {
    const double middle = (inside + outside) / 2;
    if (InRange(item, feature, site, middle))
      inside = middle;
    else
      outside = middle;
  }
  return inside;
}

// The part of a window whose colongitude lies in the item's range. A window lasts hours and
// the range spans degrees, so the part is one piece: found from a few samples, then settled.
std::optional<PlanWindow> CutToColongitude(const ProgrammeItem& item, const NamedFeature& feature,
                                           const ObserverSite& site, const PlanWindow& window,
                                           double shortestSeconds) {
  const double start = window.start.UnixSeconds();
  const double end = window.end.UnixSeconds();
  constexpr int kSamples = 16;
  std::optional<double> first, last;
  for (int i = 0; i <= kSamples; ++i) {
    const double t = start + (end - start) * i / kSamples;
    if (!InRange(item, feature, site, t)) continue;
    if (!first) first = t;
    last = t;
  }
  if (!first) return std::nullopt;
  const double step = (end - start) / kSamples;
  const double cutStart =
      *first > start ? Settle(item, feature, site, *first - step, *first) : start;
  const double cutEnd = *last < end ? Settle(item, feature, site, *last + step, *last) : end;
  if (cutEnd - cutStart < shortestSeconds) return std::nullopt;
  PlanWindow cut = window;
  cut.start = Instant::FromUnixSeconds(cutStart);
  cut.end = Instant::FromUnixSeconds(cutEnd);
  const PlanSample atStart = SamplePlan(feature, site, cut.start);
  cut.featureSunStartDeg = atStart.featureSunDeg;
  cut.colongitudeStartDeg = atStart.colongitudeDeg;
  cut.featureSunEndDeg = SamplePlan(feature, site, cut.end).featureSunDeg;
  return cut;
}

}  // namespace

std::optional<PlanWindow> NextGoodWindow(const ProgrammeItem& item, const NamedFeature& feature,
                                         const ObserverSite& site, Instant from, double days) {
  PlanConditions conditions;
  if (item.light.kind == ProgrammeLightKind::SunAltitude) {
    conditions.lowestFeatureSunDeg = item.light.fromDeg;
    conditions.highestFeatureSunDeg = item.light.toDeg;
    const std::vector<PlanWindow> windows = PlanFeature(feature, site, from, days, conditions);
    if (windows.empty()) return std::nullopt;
    return windows.front();
  }
  for (const PlanWindow& window : PlanFeature(feature, site, from, days, conditions)) {
    if (std::optional<PlanWindow> cut =
            CutToColongitude(item, feature, site, window, conditions.shortestMinutes * 60))
      return cut;
  }
  return std::nullopt;
}
