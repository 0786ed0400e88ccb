#include "ephemeris/feature_plan.h"

#include <algorithm>
#include <cmath>

#include "ephemeris/moon_geometry.h"
#include "features/feature_light.h"
#include "text/constants.h"
#include "text/number_text.h"

namespace {
using Constants::kMoonRadiusKm;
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
// The Sun at the feature is followed through a window at this step to measure its best part;
// it moves half a degree an hour, evenly enough to interpolate in between.
constexpr double kBestStepSeconds = 2 * 3600;
// A big feature's near edge counts for the libration rule, up to this far from its centre.
constexpr double kLargestEdgeArcDeg = 5.0;
// A window's worth for the ranking: its minutes in the best band, less for a Moon low in the sky
// (full worth from this altitude); the rest of it only parts windows without a best minute.
constexpr double kOutsideBestWorth = 0.02;
constexpr double kMoonFullWorthDeg = 45.0;

double Wrap180(double deg) {
  return std::remainder(deg, 360.0);
}

double Wrap360(double deg) {
  const double wrapped = std::fmod(deg, 360.0);
  return wrapped < 0 ? wrapped + 360 : wrapped;
}

}  // namespace

PlanSampler::PlanSampler(const NamedFeature& feature, const ObserverSite& site)
    : feature_(feature), place_(MakeObserverPlace(site)) {}

PlanSample PlanSampler::At(double unixSeconds) {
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
  s.subEarthLatDeg = subEarth.latRad / kDeg;
  s.subEarthLonDeg = subEarth.lonRad / kDeg;
  s.limbArcDeg = ArcDeg(feature_.latDeg, feature_.lonDeg, s.subEarthLatDeg, s.subEarthLonDeg);
  return s;
}

double PlanSampler::MoonAltitudeAt(double unixSeconds) {
  const Instant instant = Instant::FromUnixSeconds(unixSeconds);
  const double ttDays = instant.TtDaysSinceJ2000();
  return MoonAltitude(frames_.At(instant, ttDays), instant, MoonGeocentric(ttDays).position);
}

double PlanSampler::MoonAltitude(const EarthFrame& frame, Instant instant,
                                 const Vector3& moon) const {
  const double geometric =
      MoonFromPlace(frame, moon, instant.DaysSinceJ2000(), place_).geometricAltitudeDeg;
  return geometric + RefractionDeg(geometric);
}

namespace {

// The conditions with the feature's own figures filled in.
struct Band {
  double darkSunDeg, lowestMoonDeg;
  double sunLowDeg, sunHighDeg;
  double largestArcDeg;
  // Libration: the feature's arc from the mean centre, the least turn toward us and the largest
  // arc of its near edge.
  double meanArcDeg, leastGainDeg, largestEdgeArcDeg, edgeDeg;
};

Band BandOf(const NamedFeature& feature, const PlanConditions& c) {
  const FeatureLight light = LightOf(feature);
  const double radiusDeg =
      feature.diameterKm > 0 ? feature.diameterKm / 2 / kMoonRadiusKm / kDeg : 0;
  return {c.darkSunDeg,
          c.lowestMoonDeg,
          c.lowestFeatureSunDeg.value_or(light.interestLowDeg),
          c.highestFeatureSunDeg.value_or(light.interestHighDeg),
          c.largestLimbArcDeg,
          MeanCentreArcDeg(feature),
          c.leastLibrationGainDeg,
          c.largestLibratedArcDeg,
          std::min(radiusDeg, kLargestEdgeArcDeg)};
}

// Each condition's margin in degrees: positive when it holds.
struct Margins {
  double dark, moon, featureSun, limb;
};

// Facing us: within the plain limb arc, or turned toward us enough with the near edge in view.
double FacingMargin(double limbArcDeg, const Band& b) {
  const double libration = std::min(b.meanArcDeg - limbArcDeg - b.leastGainDeg,
                                    b.largestEdgeArcDeg + b.edgeDeg - limbArcDeg);
  return std::max(b.largestArcDeg - limbArcDeg, libration);
}

Margins MarginsOf(const PlanSample& s, const Band& b) {
  return {b.darkSunDeg - s.observerSunDeg, s.moonAltitudeDeg - b.lowestMoonDeg,
          std::min(s.featureSunDeg - b.sunLowDeg, b.sunHighDeg - s.featureSunDeg),
          FacingMargin(s.limbArcDeg, b)};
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
double SettleEdge(PlanSampler& sampler, const Band& c, double holdsNot, double holds) {
  while (std::fabs(holds - holdsNot) > kPlanEdgeSeconds) {
    const double middle = (holds + holdsNot) / 2;
    if (AllHold(MarginsOf(sampler.At(middle), c)))
      holds = middle;
    else
      holdsNot = middle;
  }
  return (holds + holdsNot) / 2;
}

double HighestMoon(PlanSampler& sampler, double start, double end) {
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

// Seconds in [start, end] with the Sun at the feature in [low, high], the altitude taken as
// straight between samples.
double SecondsInBand(PlanSampler& sampler, double start, double end, double low, double high) {
  const int steps = std::max(2, static_cast<int>(std::ceil((end - start) / kBestStepSeconds)));
  const double step = (end - start) / steps;
  double inside = 0;
  double t0 = start, a0 = sampler.At(start).featureSunDeg;
  for (int i = 1; i <= steps; ++i) {
    const double t1 = start + i * step, a1 = sampler.At(t1).featureSunDeg;
    const double lo = std::min(a0, a1), hi = std::max(a0, a1);
    if (hi - lo < 1e-9) {
      if (a0 >= low && a0 <= high) inside += t1 - t0;
    } else {
      inside += (t1 - t0) * std::max(0.0, std::min(hi, high) - std::max(lo, low)) / (hi - lo);
    }
    t0 = t1;
    a0 = a1;
  }
  return inside;
}

void RankWindows(std::vector<PlanWindow>& windows) {
  std::vector<std::pair<double, std::size_t>> worth;
  for (std::size_t i = 0; i < windows.size(); ++i) {
    const PlanWindow& w = windows[i];
    const double minutes = w.end.SecondsSince(w.start) / kSecondsPerMinute;
    const double moon = 0.5 + 0.5 * std::clamp(w.moonAltitudeMaxDeg / kMoonFullWorthDeg, 0.0, 1.0);
    worth.push_back({w.bestMinutes * moon + kOutsideBestWorth * (minutes - w.bestMinutes), i});
  }
  std::stable_sort(worth.begin(), worth.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (std::size_t place = 0; place < worth.size(); ++place)
    windows[worth[place].second].rank = static_cast<int>(place + 1);
}

}  // namespace

bool PlanWindow::AtBest() const {
  const double minutes = end.SecondsSince(start) / kSecondsPerMinute;
  return bestMinutes >= std::min(kAtBestMinutes, minutes / 2);
}

PlanSample SamplePlan(const NamedFeature& feature, const ObserverSite& site, Instant instant) {
  PlanSampler sampler(feature, site);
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
  PlanSampler sampler(feature, site);
  const Band band = BandOf(feature, conditions);
  const FeatureLight light = LightOf(feature);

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
    w.librationLatDeg = first.subEarthLatDeg;
    w.librationLonDeg = first.subEarthLonDeg;
    w.turnedTowardUsDeg = band.meanArcDeg - first.limbArcDeg;
    w.byLibration = first.limbArcDeg > band.largestArcDeg;
    w.moonAltitudeMaxDeg = HighestMoon(sampler, start, end);
    w.bestMinutes =
        SecondsInBand(sampler, start, end, light.bestLowDeg, light.bestHighDeg) / kSecondsPerMinute;
    windows.push_back(w);
  };

  double t = fromUnix;
  Margins m = MarginsOf(sampler.At(t), band);
  bool inside = AllHold(m);
  double windowStart = fromUnix;
  while (t < toUnix) {
    const double next = std::min(t + SafeStepSeconds(m), toUnix);
    const Margins nextMargins = MarginsOf(sampler.At(next), band);
    const bool nextInside = AllHold(nextMargins);
    if (nextInside != inside) {
      if (nextInside) {
        windowStart = SettleEdge(sampler, band, t, next);
      } else {
        finish(windowStart, SettleEdge(sampler, band, next, t));
      }
      inside = nextInside;
    }
    t = next;
    m = nextMargins;
  }
  if (inside) finish(windowStart, toUnix);
  RankWindows(windows);
  return windows;
}

PlanDiagnosis DiagnosePlan(const NamedFeature& feature, const ObserverSite& site, Instant from,
                           double days, const PlanConditions& conditions) {
  PlanDiagnosis d;
  if (!from.IsFinite() || !std::isfinite(days) || !(days > 0) || !std::isfinite(feature.latDeg) ||
      !std::isfinite(feature.lonDeg) || !std::isfinite(site.latitudeDeg) ||
      !std::isfinite(site.longitudeDeg)) {
    return d;
  }
  PlanSampler sampler(feature, site);
  const Band band = BandOf(feature, conditions);
  const double fromUnix = from.UnixSeconds();
  const double toUnix = fromUnix + std::min(days, kPlanLongestDays) * kSecondsPerDay;
  for (double t = fromUnix; t < toUnix; t += kDiagnosisStepMinutes * kSecondsPerMinute) {
    const Margins m = MarginsOf(sampler.At(t), band);
    d.faces |= m.limb > 0;
    d.featureLit |= m.featureSun > 0;
    d.dark |= m.dark > 0;
    d.moonHigh |= m.moon > 0;
    d.atTheMoon |= m.limb > 0 && m.featureSun > 0;
    d.atTheObserver |= m.dark > 0 && m.moon > 0;
  }
  return d;
}

std::string NoWindowReason(const PlanDiagnosis& d, const NamedFeature& feature,
                           const PlanConditions& conditions) {
  const Band b = BandOf(feature, conditions);
  const auto deg = [](double value) { return FixedNumberText(value, 0) + " deg"; };
  std::vector<std::string> never;
  if (!d.faces)
    never.push_back("it never comes within " + deg(b.largestArcDeg) +
                    " of the point facing the Earth, and libration never turns it " +
                    deg(b.leastGainDeg) + " toward us");
  if (!d.featureLit)
    never.push_back("the Sun never stands " + deg(b.sunLowDeg) + " to " + deg(b.sunHighDeg) +
                    " over it");
  if (!d.dark) never.push_back("the sky never gets dark (the Sun " + deg(-b.darkSunDeg) + " down)");
  if (!d.moonHigh) never.push_back("the Moon never climbs " + deg(b.lowestMoonDeg));
  std::string text;
  for (std::size_t i = 0; i < never.size(); ++i)
    text += (i == 0 ? "" : i + 1 == never.size() ? " and " : ", ") + never[i];
  if (!text.empty()) return text;
  if (!d.atTheMoon)
    return "it never faces us while the Sun stands " + deg(b.sunLowDeg) + " to " +
           deg(b.sunHighDeg) + " over it";
  if (!d.atTheObserver)
    return "the Moon never stands " + deg(b.lowestMoonDeg) + " up in a dark sky";
  return "the dark sky, the Moon " + deg(b.lowestMoonDeg) + " up and the Sun " + deg(b.sunLowDeg) +
         " to " + deg(b.sunHighDeg) + " over the feature never come together for " +
         FixedNumberText(conditions.shortestMinutes, 0) + " minutes";
}
