#include "ephemeris/light_events.h"

#include <algorithm>
#include <cmath>

#include "text/constants.h"

namespace {
using Constants::kSecondsPerDay;

constexpr double kSecondsPerMinute = 60;
// The colongitude advances about 12.19 degrees a day (the Moon's turn against the Sun); a
// little less is taken so that a first guess never overshoots by much.
constexpr double kColongitudeDegPerDay = 12.19;
constexpr int kMostNewtonSteps = 20;
// Dark sky and Moon altitude change at most this fast, degrees per minute (as in the planner).
constexpr double kObserverRate = 0.27;
constexpr double kLeastStepSeconds = 4 * kSecondsPerMinute;
constexpr double kEdgeSeconds = 30;

const NamedFeature kNowhere{};

double Wrap360(double deg) {
  const double wrapped = std::fmod(deg, 360.0);
  return wrapped < 0 ? wrapped + 360 : wrapped;
}

double Colongitude(PlanSampler& sky, double unix) {
  return sky.At(unix).colongitudeDeg;
}

// Newton's method on the colongitude from a guess near the crossing.
double SettleColongitude(PlanSampler& sky, double guess, double target) {
  double t = guess;
  for (int i = 0; i < kMostNewtonSteps; ++i) {
    const double off = std::remainder(target - Colongitude(sky, t), 360.0);
    t += off / kColongitudeDegPerDay * kSecondsPerDay;
    if (std::fabs(off) < kColongitudeToleranceDeg) break;
  }
  return t;
}

// The first crossing at or after `after`.
double NextCrossing(PlanSampler& sky, double after, double target) {
  const double ahead = Wrap360(target - Colongitude(sky, after));
  double t = SettleColongitude(sky, after + ahead / kColongitudeDegPerDay * kSecondsPerDay, target);
  // A guess right at the crossing may settle a hair before `after`: then the next one.
  if (t < after - 1)
    t = SettleColongitude(sky, t + 360 / kColongitudeDegPerDay * kSecondsPerDay, target);
  return t;
}

bool Visible(const PlanSample& s, const PlanConditions& c) {
  return s.observerSunDeg < c.darkSunDeg && s.moonAltitudeDeg >= c.lowestMoonDeg;
}

double SafeStep(const PlanSample& s, const PlanConditions& c) {
  const double dark = c.darkSunDeg - s.observerSunDeg;
  const double moon = s.moonAltitudeDeg - c.lowestMoonDeg;
  const double minutes =
      Visible(s, c) ? std::min(dark, moon) / kObserverRate
                    : std::max(dark < 0 ? -dark : 0.0, moon < 0 ? -moon : 0.0) / kObserverRate;
  return std::max(minutes * kSecondsPerMinute, kLeastStepSeconds);
}

double SettleEdge(PlanSampler& sky, const PlanConditions& c, double outside, double inside) {
  while (std::fabs(inside - outside) > kEdgeSeconds) {
    const double middle = (inside + outside) / 2;
    (Visible(sky.At(middle), c) ? inside : outside) = middle;
  }
  return (inside + outside) / 2;
}

// The first and last instants of [start, end] in a dark sky with the Moon up.
void FindVisibility(PlanSampler& sky, const PlanConditions& c, LightEvent& e) {
  const double start = e.start.UnixSeconds(), end = e.end.UnixSeconds();
  double t = start;
  PlanSample s = sky.At(t);
  bool inside = Visible(s, c);
  // NaN until found.
  double first = inside ? start : std::nan(""), last = std::nan("");
  while (t < end) {
    const double next = std::min(t + SafeStep(s, c), end);
    const PlanSample n = sky.At(next);
    const bool nextInside = Visible(n, c);
    if (nextInside != inside) {
      const double edge = nextInside ? SettleEdge(sky, c, t, next) : SettleEdge(sky, c, next, t);
      if (nextInside && std::isnan(first)) first = edge;
      if (!nextInside) last = edge;
    }
    t = next;
    s = n;
    inside = nextInside;
  }
  if (inside) last = end;
  if (last > first) {
    e.visible = true;
    e.visibleFrom = Instant::FromUnixSeconds(first);
    e.visibleTo = Instant::FromUnixSeconds(last);
  }
}

}  // namespace

// clang-format off
const std::vector<LightEffect>& LightEffects() {
  // Colongitudes where observers see each begin and fade; where guides give only the night,
  // from the heights and places involved (a rim 1.5 km up catches the Sun about 2.5 degrees
  // before the ground at its foot; a shadow of a gentle slope lasts until the Sun passes it).
  static const std::vector<LightEffect> kEffects = {
      {"Cassini's bright ring", 353.5, 356.5, 40.2, 4.6,
       "Cassini's rim lit as a ring over the still dark Imbrium lava (rim 1.2 km up, sunrise over the floor at 355.4)"},
      {"Lunar X", 358.0, 0.5, -25.0, 1.5,
       "the lit rims of Blanchinus, La Caille and Purbach cross as an X in the dark"},
      {"Lunar V", 358.3, 0.8, 7.8, 1.3,
       "the lit rims by Ukert draw a V beside the dark floor"},
      {"Mons Piton's spire shadow", 2.0, 7.0, 40.6, -1.1,
       "the lone peak's shadow reaches far over Imbrium while the Sun there is 1 to 5 deg up"},
      {"Straight Wall, dark line at sunrise", 8.0, 15.5, -21.7, -7.7,
       "the fault's face toward the rising Sun lies in shadow until the Sun climbs past its slope of about 7 deg"},
      {"Plato's spire shadows", 11.0, 15.0, 51.6, -9.4,
       "the rim peaks' shadows cross the dark floor while the Sun there is 1 to 4 deg up"},
      {"Sunrise on Eratosthenes and Copernicus", 17.0, 23.0, 12.0, -16.0,
       "Copernicus's rim catches the first light round a black floor, Eratosthenes full of shadow beside it"},
      {"Golden Handle", 32.0, 36.0, 47.0, -34.0,
       "the Jura peaks lit in an arc round Sinus Iridum, whose floor still lies in shadow"},
      {"Straight Wall, bright line at sunset", 177.0, 187.5, -21.7, -7.7,
       "the fault's face toward the setting Sun shines as a bright line while the plain dims"},
  };
  return kEffects;
}
// clang-format on

Instant NextColongitude(Instant after, double colongitudeDeg) {
  PlanSampler sky(kNowhere, ObserverSite{});
  return Instant::FromUnixSeconds(NextCrossing(sky, after.UnixSeconds(), colongitudeDeg));
}

std::vector<LightEvent> FindLightEvents(Instant from, double days, const ObserverSite& site,
                                        const PlanConditions& conditions) {
  std::vector<LightEvent> events;
  if (!from.IsFinite() || !std::isfinite(days) || !(days > 0) || !std::isfinite(site.latitudeDeg) ||
      !std::isfinite(site.longitudeDeg)) {
    return events;
  }
  const double fromUnix = from.UnixSeconds();
  const double toUnix = fromUnix + std::min(days, kLongestEventsDays) * kSecondsPerDay;
  PlanSampler sky(kNowhere, site);
  const std::vector<LightEffect>& effects = LightEffects();
  for (std::size_t i = 0; i < effects.size(); ++i) {
    const LightEffect& effect = effects[i];
    const double lengthDeg = Wrap360(effect.endColongitudeDeg - effect.startColongitudeDeg);
    // An event already under way at `from` began at most its length before.
    double t = fromUnix - (lengthDeg + 1) / kColongitudeDegPerDay * kSecondsPerDay;
    for (;;) {
      const double start = NextCrossing(sky, t, effect.startColongitudeDeg);
      if (start >= toUnix) break;
      const double end = NextCrossing(sky, start, effect.endColongitudeDeg);
      t = end + 1;
      if (end <= fromUnix) continue;
      LightEvent e;
      e.effect = i;
      e.start = Instant::FromUnixSeconds(start);
      e.end = Instant::FromUnixSeconds(end);
      e.colongitudeStartDeg = Colongitude(sky, start);
      e.colongitudeEndDeg = Colongitude(sky, end);
      FindVisibility(sky, conditions, e);
      events.push_back(e);
    }
  }
  std::stable_sort(events.begin(), events.end(),
                   [](const LightEvent& a, const LightEvent& b) { return a.start < b.start; });
  return events;
}
