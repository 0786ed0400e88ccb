#include "ephemeris/feature_plan.h"

#include <algorithm>
#include <cmath>

#include "ephemeris/moon_geometry.h"
#include "text/constants.h"

namespace {
using Constants::kPi;
using Constants::kSecondsPerDay;

constexpr double kDeg = kPi / 180;
constexpr double kSecondsPerMinute = 60;

// Upper bounds of how fast each figure can change, degrees per minute; a margin divided by its
// rate is time in which that condition cannot change. The Earth turns 0.25 deg/min; the Moon's
// hour angle runs a little slower but its parallax adds a little near the horizon.
constexpr double kObserverSunRate = 0.26;
constexpr double kMoonAltitudeRate = 0.27;
// The sub-solar point moves about 12.2 deg/day over the Moon; 14.4 deg/day leaves room.
constexpr double kFeatureSunRate = 14.4 / 1440;
// Geocentric libration moves the sub-Earth point under 2.5 deg/day.
constexpr double kLimbArcRate = 4.0 / 1440;
// The scan never steps less, so only spans far shorter than the shortest kept can slip by.
constexpr double kLeastStepSeconds = 4 * kSecondsPerMinute;
// The Moon's highest altitude within a window: sampled at this step, refined by a parabola.
constexpr double kMoonMaxStepSeconds = 10 * kSecondsPerMinute;

double Wrap180(double deg) {
  return std::remainder(deg, 360.0);
}

double Wrap360(double deg) {
  const double wrapped = std::fmod(deg, 360.0);
  return wrapped < 0 ? wrapped + 360 : wrapped;
}

class Sampler {
 public:
  Sampler(const NamedFeature& feature, const ObserverSite& site)
      : feature_(feature), place_(MakeObserverPlace(site)) {}

  PlanSample At(double unixSeconds) {
    const Instant instant = Instant::FromUnixSeconds(unixSeconds);
    const double ttDays = instant.TtDaysSinceJ2000();
    const EarthFrame& frame = frames_.At(instant, ttDays);
    const MoonState moon = MoonGeocentric(ttDays);
    const Vector3 sun = SunGeocentric(ttDays, moon.position);
    PlanSample s;
    s.observerSunDeg =
        MoonFromPlace(frame, sun, instant.DaysSinceJ2000(), place_).geometricAltitudeDeg;
    s.moonAltitudeDeg = MoonAltitude(frame, instant, moon.position);

    const MoonOrientation orientation = MoonOrientationAt(ttDays);
    const Vector3 moonToEarth{-moon.position.x, -moon.position.y, -moon.position.z};
    const Selenographic subEarth = SelenographicOf(orientation, moonToEarth);
    const Selenographic subSolar = SelenographicOf(orientation, Minus(sun, moon.position));
    s.subsolarLonDeg = Wrap180(subSolar.lonRad / kDeg);
    s.colongitudeDeg = Wrap360(90 - s.subsolarLonDeg);
    s.featureSunDeg = SunAltitudeAtSiteDeg(feature_.latDeg, feature_.lonDeg, subSolar.latRad / kDeg,
                                           s.subsolarLonDeg);
    s.limbArcDeg =
        ArcDeg(feature_.latDeg, feature_.lonDeg, subEarth.latRad / kDeg, subEarth.lonRad / kDeg);
    return s;
  }

  double MoonAltitudeAt(double unixSeconds) {
    const Instant instant = Instant::FromUnixSeconds(unixSeconds);
    const double ttDays = instant.TtDaysSinceJ2000();
    return MoonAltitude(frames_.At(instant, ttDays), instant, MoonGeocentric(ttDays).position);
  }

 private:
  double MoonAltitude(const EarthFrame& frame, Instant instant, const Vector3& moon) const {
    const double geometric =
        MoonFromPlace(frame, moon, instant.DaysSinceJ2000(), place_).geometricAltitudeDeg;
    return geometric + RefractionDeg(geometric);
  }

  const NamedFeature& feature_;
  ObserverPlace place_;
  DailyEarthFrame frames_;
};

// Each condition's margin in degrees: positive when it holds.
struct Margins {
  double dark, moon, featureSun, limb;
};

Margins MarginsOf(const PlanSample& s, const PlanConditions& c) {
  return {
      c.darkSunDeg - s.observerSunDeg, s.moonAltitudeDeg - c.lowestMoonDeg,
      std::min(s.featureSunDeg - c.lowestFeatureSunDeg, c.highestFeatureSunDeg - s.featureSunDeg),
      c.largestLimbArcDeg - s.limbArcDeg};
}

bool AllHold(const Margins& m) {
  return m.dark > 0 && m.moon > 0 && m.featureSun > 0 && m.limb > 0;
}

// Seconds during which the state (all conditions holding or not) surely stays as it is.
double SafeStepSeconds(const Margins& m) {
  const double dark = std::fabs(m.dark) / kObserverSunRate;
  const double moon = std::fabs(m.moon) / kMoonAltitudeRate;
  const double featureSun = std::fabs(m.featureSun) / kFeatureSunRate;
  const double limb = std::fabs(m.limb) / kLimbArcRate;
  double minutes;
  if (AllHold(m)) {
    // Any one failing ends the window.
    minutes = std::min({dark, moon, featureSun, limb});
  } else {
    // Every failing condition must come true first.
    minutes = 0;
    if (m.dark <= 0) minutes = std::max(minutes, dark);
    if (m.moon <= 0) minutes = std::max(minutes, moon);
    if (m.featureSun <= 0) minutes = std::max(minutes, featureSun);
    if (m.limb <= 0) minutes = std::max(minutes, limb);
  }
  return std::max(minutes * kSecondsPerMinute, kLeastStepSeconds);
}

// The instant within (outside, inside] where the state turns, to kPlanEdgeSeconds.
double SettleEdge(Sampler& sampler, const PlanConditions& c, double holdsNot, double holds) {
  while (std::fabs(holds - holdsNot) > kPlanEdgeSeconds) {
    const double middle = (holds + holdsNot) / 2;
    if (AllHold(MarginsOf(sampler.At(middle), c)))
      holds = middle;
    else
      holdsNot = middle;
  }
  return (holds + holdsNot) / 2;
}

double HighestMoon(Sampler& sampler, double start, double end) {
  const int steps = std::max(1, static_cast<int>(std::ceil((end - start) / kMoonMaxStepSeconds)));
  const double step = (end - start) / steps;
  std::vector<double> altitude(steps + 1);
  for (int i = 0; i <= steps; ++i) altitude[i] = sampler.MoonAltitudeAt(start + i * step);
  const auto top = std::max_element(altitude.begin(), altitude.end());
  const std::size_t i = static_cast<std::size_t>(top - altitude.begin());
  double best = *top;
  if (i > 0 && i + 1 < altitude.size()) {
    // Vertex of the parabola through the three samples about the top.
    const double a = altitude[i - 1], b = altitude[i], d = altitude[i + 1];
    const double curvature = a - 2 * b + d;
    if (curvature < 0) best = b - (d - a) * (d - a) / (8 * curvature);
  }
  return best;
}

}  // namespace

PlanSample SamplePlan(const NamedFeature& feature, const ObserverSite& site, Instant instant) {
  Sampler sampler(feature, site);
  return sampler.At(instant.UnixSeconds());
}

std::vector<PlanWindow> PlanFeature(const NamedFeature& feature, const ObserverSite& site,
                                    Instant from, double days, const PlanConditions& conditions) {
  std::vector<PlanWindow> windows;
  const double fromUnix = from.UnixSeconds();
  if (!from.IsFinite() || !std::isfinite(days) || !(days > 0) || !std::isfinite(feature.latDeg) ||
      !std::isfinite(feature.lonDeg) || !std::isfinite(site.latitudeDeg) ||
      !std::isfinite(site.longitudeDeg)) {
    return windows;
  }
  const double toUnix = fromUnix + std::min(days, kPlanLongestDays) * kSecondsPerDay;
  Sampler sampler(feature, site);

  auto finish = [&](double start, double end) {
    if (end - start < conditions.shortestMinutes * kSecondsPerMinute) return;
    const PlanSample first = sampler.At(start);
    const PlanSample last = sampler.At(end);
    PlanWindow w;
    w.start = Instant::FromUnixSeconds(start);
    w.end = Instant::FromUnixSeconds(end);
    // The Sun moves west over the Moon: with the Sun to its east a feature is in its morning.
    w.side = std::sin((first.subsolarLonDeg - feature.lonDeg) * kDeg) > 0 ? TerminatorSide::Sunrise
                                                                          : TerminatorSide::Sunset;
    w.featureSunStartDeg = first.featureSunDeg;
    w.featureSunEndDeg = last.featureSunDeg;
    w.colongitudeStartDeg = first.colongitudeDeg;
    w.moonAltitudeMaxDeg = HighestMoon(sampler, start, end);
    windows.push_back(w);
  };

  double t = fromUnix;
  Margins m = MarginsOf(sampler.At(t), conditions);
  bool inside = AllHold(m);
  double windowStart = fromUnix;
  while (t < toUnix) {
    const double next = std::min(t + SafeStepSeconds(m), toUnix);
    const Margins nextMargins = MarginsOf(sampler.At(next), conditions);
    const bool nextInside = AllHold(nextMargins);
    if (nextInside != inside) {
      if (nextInside) {
        windowStart = SettleEdge(sampler, conditions, t, next);
      } else {
        finish(windowStart, SettleEdge(sampler, conditions, next, t));
      }
      inside = nextInside;
    }
    t = next;
    m = nextMargins;
  }
  if (inside) finish(windowStart, toUnix);
  return windows;
}
