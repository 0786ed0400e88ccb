/*
 * Chooses the noon-to-noon window to plan for at an instant, then computes the Tonight summary for
 * it along with Moon and Sun altitude curves sampled at the same evenly spaced instants across the
 * window.
 */
#include "tonight/tonight_day.h"

#include "ephemeris/sun_altitude.h"

// Before the window's midpoint the night under way is kept. After the midpoint, the window moves
// to the next one only once that night's sunrise has passed. For example, at 03:00 with sunrise at
// 06:10 the current window stays, and at 07:00 the window starting at holding.end is used. Without
// a sunrise, or with one before the midpoint, the holding window stays.
NightWindow TonightNightWindow(Instant instant, const ObserverSite& site,
                               const std::function<double(Instant)>& utcOffsetSecondsAt) {
  const NightWindow holding = NightHolding(instant, utcOffsetSecondsAt);
  if (!instant.IsFinite()) return holding;
  const Instant midnight = holding.start.PlusSeconds(holding.end.SecondsSince(holding.start) / 2);
  if (instant < midnight) return holding;
  // The sunrise that ends this window's night comes after its local midnight.
  const std::optional<Instant> sunrise = ComputeNightEvents(holding, site).sunrise;
  if (!sunrise || *sunrise < midnight || instant < *sunrise) return holding;
  return NightHolding(holding.end, utcOffsetSecondsAt);
}

TonightDay ComputeTonightDay(Instant instant, const ObserverSite& site,
                             const std::vector<NamedFeature>& sites, const NightWindow& night) {
  return ComputeTonightDay(ComputeMoonFigures(instant, site), site, sites, night);
}

// Samples over the window in the computed summary, not over the night argument. The Sun's
// altitudes are worked out in one batch call over the collected times.
TonightDay ComputeTonightDay(const MoonFigures& figures, const ObserverSite& site,
                             const std::vector<NamedFeature>& sites, const NightWindow& night) {
  TonightDay day;
  day.summary = ComputeTonight(figures, site, sites, night);
  const NightWindow& w = day.summary.night.window;
  day.curve.reserve(kTonightCurvePoints);
  day.sunCurve.reserve(kTonightCurvePoints);
  std::vector<Instant> times;
  // Dividing by 96 puts i = 0 at the start and i = 96 at the end; a 24-hour window gives points 15
  // minutes apart.
  for (int i = 0; i < kTonightCurvePoints; ++i) {
    times.push_back(
        w.start.PlusSeconds(w.end.SecondsSince(w.start) * i / (kTonightCurvePoints - 1)));
    day.curve.push_back({times.back(), MoonAltitudeDeg(times.back(), site)});
  }
  const std::vector<double> sun = SunAltitudesDeg(times, site);
  for (int i = 0; i < kTonightCurvePoints; ++i) day.sunCurve.push_back({times[i], sun[i]});
  return day;
}
