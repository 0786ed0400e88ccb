/*
 * Finds the limb features that libration turns toward the Earth while the Sun lights them, and the
 * spans when that holds. IsLimbFeature picks the candidates near the disc's edge.
 * FavouredLimbFeatures samples the geocentric sub-Earth and sub-solar points on one three-hour
 * grid, which all candidates share, and tests each candidate against it with Favour. The ends of
 * each span are then settled by halving between neighbouring samples. Finally the favoured
 * features are trimmed to the most notable and ordered by their first span.
 */
#include "ephemeris/libration_windows.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "ephemeris/moon_geometry.h"
#include "features/feature_light.h"
#include "text/constants.h"

namespace {
using Constants::kMoonRadiusKm;
using Constants::kPi;
using Constants::kSecondsPerDay;

constexpr double kDeg = kPi / 180;
// Libration moves the sub-Earth point under 4 degrees a day and the Sun 12.2 degrees a day over
// the Moon: three hours between samples, the ends settled by halving.
constexpr double kStepSeconds = 3 * 3600;
// A big feature's near edge counts, up to this far from its centre (as in the planner).
constexpr double kLargestEdgeArcDeg = 5.0;

// Selenographic latitude and longitude in degrees: the sub-Earth point, then the sub-solar point.
struct Geocentric {
  double subEarthLat, subEarthLon, subSolarLat, subSolarLon;
};

// Computes everything afresh for each instant, with no cached frame. The shared grid and every
// halving step both call it.
Geocentric At(double unix) {
  const Instant instant = Instant::FromUnixSeconds(unix);
  const double ttDays = instant.TtDaysSinceJ2000();
  const MoonState moon = MoonGeocentric(ttDays);
  const Vector3 sun = SunGeocentric(ttDays, moon.position);
  const MoonOrientation orientation = MoonOrientationAt(ttDays);
  const Vector3 moonToEarth{-moon.position.x, -moon.position.y, -moon.position.z};
  const Selenographic earth = SelenographicOf(orientation, moonToEarth);
  const Selenographic solar = SelenographicOf(orientation, Minus(sun, moon.position));
  return {earth.latRad / kDeg, earth.lonRad / kDeg, solar.latRad / kDeg, solar.lonRad / kDeg};
}

// site indexes the caller's sites vector, so a result can name its feature. edgeDeg is the
// feature's radius in selenographic degrees, capped at kLargestEdgeArcDeg.
struct Candidate {
  std::size_t site;
  double meanArcDeg, edgeDeg;
  FeatureLight light;
};

// How far the feature is turned toward us, or a negative number when it is not favoured or not
// lit in its band.
double Favour(const Candidate& c, const NamedFeature& f, const Geocentric& g,
              const PlanConditions& conditions) {
  const double arc = ArcDeg(f.latDeg, f.lonDeg, g.subEarthLat, g.subEarthLon);
  const double gain = c.meanArcDeg - arc;
  const double sun = SunAltitudeAtSiteDeg(f.latDeg, f.lonDeg, g.subSolarLat, g.subSolarLon);
  // Lit means within the feature's own interest band from LightOf. The optional feature-sun bounds
  // in conditions play no part here.
  const bool lit = sun >= c.light.interestLowDeg && sun <= c.light.interestHighDeg;
  // Example: meanArc 82 and arc 76 give a gain of 6, which is at least 5. An edge of 3 leaves 73,
  // which is within 85, so the feature counts as turned and 6 is returned.
  const bool turned = gain >= conditions.leastLibrationGainDeg &&
                      arc - c.edgeDeg <= conditions.largestLibratedArcDeg;
  return lit && turned ? gain : -1;
}

}  // namespace

bool IsLimbFeature(const NamedFeature& f) {
  if (f.observerKind == FeatureKind::LandingSite || f.diameterKm < kLibrationListSmallestKm ||
      std::fabs(f.latDeg) > kLibrationListPolarLatitudeDeg)
    return false;
  const double meanArc = MeanCentreArcDeg(f);
  return meanArc >= kLimbFeatureMeanArcDeg && meanArc <= kLibrationListFarthestArcDeg;
}

std::vector<FavouredLimbFeature> FavouredLimbFeatures(const std::vector<NamedFeature>& sites,
                                                      Instant from, double days,
                                                      const PlanConditions& conditions) {
  std::vector<FavouredLimbFeature> found;
  if (!from.IsFinite() || !std::isfinite(days) || !(days > 0)) return found;
  std::vector<Candidate> candidates;
  std::vector<std::string_view> names;
  for (std::size_t i = 0; i < sites.size(); ++i) {
    const NamedFeature& f = sites[i];
    // Of features sharing a name, only the first is kept. The views in names point into sites,
    // which outlives this loop.
    if (!IsLimbFeature(f) || std::find(names.begin(), names.end(), f.name) != names.end()) continue;
    names.push_back(f.name);
    const double radiusDeg = f.diameterKm / 2 / kMoonRadiusKm / kDeg;
    candidates.push_back(
        {i, MeanCentreArcDeg(f), std::min(radiusDeg, kLargestEdgeArcDeg), LightOf(f)});
  }
  if (candidates.empty()) return found;

  const double fromUnix = from.UnixSeconds();
  const double toUnix = fromUnix + std::min(days, kPlanLongestDays) * kSecondsPerDay;
  // A one-day span gives ceil(86400 / 10800) = 8 steps, so 9 samples.
  const int steps = static_cast<int>(std::ceil((toUnix - fromUnix) / kStepSeconds));
  std::vector<double> times;
  std::vector<Geocentric> samples;
  for (int i = 0; i <= steps; ++i) {
    // The last sample is clamped so the grid ends exactly at toUnix.
    times.push_back(std::min(fromUnix + i * kStepSeconds, toUnix));
    samples.push_back(At(times.back()));
  }
  for (const Candidate& c : candidates) {
    const NamedFeature& f = sites[c.site];
    FavouredLimbFeature feature{c.site, {}};
    const auto favour = [&](double unix) { return Favour(c, f, At(unix), conditions); };
    const auto settle = [&](double outside, double inside) {
      while (std::fabs(inside - outside) > kLibrationEdgeSeconds) {
        const double middle = (inside + outside) / 2;
        (favour(middle) >= 0 ? inside : outside) = middle;
      }
      return (inside + outside) / 2;
    };
    std::optional<LibrationSpan> open;
    for (std::size_t i = 0; i < samples.size(); ++i) {
      const double gain = Favour(c, f, samples[i], conditions);
      if (gain >= 0) {
        if (!open) {
          // A span already favoured at the first sample starts at from itself, with no earlier
          // sample to settle against.
          const double start = i == 0 ? times[0] : settle(times[i - 1], times[i]);
          open = LibrationSpan{
              Instant::FromUnixSeconds(start), {}, Instant::FromUnixSeconds(times[i]), gain};
        }
        // best is the grid sample with the largest gain, not a refined instant.
        if (gain > open->turnedTowardUsDeg) {
          open->turnedTowardUsDeg = gain;
          open->best = Instant::FromUnixSeconds(times[i]);
        }
      } else if (open) {
        // The end lies between this failing sample and the favoured one before it.
        open->end = Instant::FromUnixSeconds(settle(times[i], times[i - 1]));
        feature.spans.push_back(*open);
        open.reset();
      }
    }
    if (open) {
      // A span still open at the last sample is clipped to the span's end.
      open->end = Instant::FromUnixSeconds(times.back());
      feature.spans.push_back(*open);
    }
    if (!feature.spans.empty()) found.push_back(std::move(feature));
  }
  // The most notable first, to keep the list short; then in time order.
  const auto notability = [&](const FavouredLimbFeature& f) {
    const NamedFeature& site = sites[f.site];
    const bool broad =
        IsMareOrBasin(site.observerKind) || site.observerKind == FeatureKind::MountainRange;
    // Example: a 100 km mare with reliefWeight 5 scores 100 × 2 × 1.5 = 300.
    return site.diameterKm * (broad ? 2.0 : 1.0) * (1 + site.reliefWeight / 10.0);
  };
  std::stable_sort(found.begin(), found.end(),
                   [&](const auto& a, const auto& b) { return notability(a) > notability(b); });
  // Trimming after the notability sort keeps the most notable. Every kept feature has at least one
  // span, so the next sort's front() is valid.
  if (found.size() > kLibrationListLongest) found.resize(kLibrationListLongest);
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return a.spans.front().start < b.spans.front().start;
  });
  return found;
}
