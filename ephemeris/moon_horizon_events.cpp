#include <algorithm>
#include <cmath>

#include "ephemeris/moon_geometry.h"
#include "ephemeris/precise_moon.h"
#include "ephemeris/sky_search.h"
#include "text/constants.h"

namespace {
using Constants::kPi;

constexpr double kDeg = kPi / 180;
constexpr double kMoonEquatorialRadiusKm = 1738.1;
constexpr double kHorizonRefractionDeg = 34.0 / 60;  // standard refraction at the horizon
// Samples every 20 minutes: between a sample and a turning point of the altitude lie at most
// 10 minutes, in which the altitude moves less than 3 degrees, so a turning point farther
// than that from the horizon cannot hide a brief rise and set.
constexpr double kSampleStepSeconds = 1200;
constexpr double kGrazeMarginDeg = 3;
constexpr double kRootToleranceSeconds = 0.5;
constexpr double kTurningToleranceSeconds = 2;
constexpr double kLongestSearchSeconds = 400 * 86400.0;  // a year and more; bounds the samples

struct Sample {
  double unix = 0.0;
  double limbDeg = 0.0;  // upper limb above the refracted horizon; > 0 means up
  double hourAngleRad = 0.0;
  double apparentAltitudeDeg = 0.0;
};

// The Moon seen from one place across a search window.
class MoonSky {
 public:
  explicit MoonSky(const ObserverSite& site) : place_(MakeObserverPlace(site)) {}

  Sample At(double unix) {
    const Instant instant = Instant::FromUnixSeconds(unix);
    const double ttDays = instant.TtDaysSinceJ2000();
    const EarthFrame& frame = frames_.At(instant, ttDays);
    const MoonState moon = MoonGeocentric(ttDays);
    const TopocentricMoon topo =
        MoonFromPlace(frame, moon.position, instant.DaysSinceJ2000(), place_);
    Sample s;
    s.unix = unix;
    s.limbDeg = topo.geometricAltitudeDeg +
                std::asin(kMoonEquatorialRadiusKm / topo.distanceKm) / kDeg + kHorizonRefractionDeg;
    s.hourAngleRad = topo.hourAngleRad;
    s.apparentAltitudeDeg = topo.geometricAltitudeDeg + RefractionDeg(topo.geometricAltitudeDeg);
    return s;
  }

 private:
  ObserverPlace place_;
  DailyEarthFrame frames_;
};

// The sample nearest where the value crosses zero between two samples of opposite sign.
template <typename F>
Sample FindRoot(MoonSky& sky, const Sample& a, const Sample& b, F value) {
  return SkySearch::FindCrossing(sky, a, b, value, kRootToleranceSeconds);
}

double LimbValue(const Sample& s) {
  return s.limbDeg;
}

HorizonEvent LimbEvent(const Sample& root, bool rising) {
  return {rising ? HorizonEventKind::Rise : HorizonEventKind::Set,
          Instant::FromUnixSeconds(root.unix), root.apparentAltitudeDeg};
}

}  // namespace

std::vector<HorizonEvent> MoonHorizonEvents(Instant from, Instant to, const ObserverSite& site) {
  std::vector<HorizonEvent> events;
  if (!from.IsFinite() || !to.IsFinite() || !(to > from) || !std::isfinite(site.latitudeDeg) ||
      !std::isfinite(site.longitudeDeg)) {
    return events;
  }
  const double fromUnix = from.UnixSeconds();
  const double toUnix = std::min(to.UnixSeconds(), fromUnix + kLongestSearchSeconds);
  MoonSky sky(site);
  // One step beyond each end so that turning points at the ends are bracketed.
  const double start = fromUnix - kSampleStepSeconds;
  const int count = static_cast<int>(std::ceil((toUnix - start) / kSampleStepSeconds)) + 2;
  std::vector<Sample> samples;
  samples.reserve(count);
  for (int i = 0; i < count; ++i) samples.push_back(sky.At(start + i * kSampleStepSeconds));

  for (int i = 0; i + 1 < count; ++i) {
    const Sample& a = samples[i];
    const Sample& b = samples[i + 1];
    if ((a.limbDeg > 0) != (b.limbDeg > 0)) {
      events.push_back(LimbEvent(FindRoot(sky, a, b, LimbValue), b.limbDeg > 0));
    }
    // Upper meridian passage: the hour angle turns from east (negative) to west through zero.
    if (a.hourAngleRad < 0 && b.hourAngleRad >= 0 && b.hourAngleRad - a.hourAngleRad < kPi) {
      const Sample transit = FindRoot(sky, a, b, [](const Sample& s) { return s.hourAngleRad; });
      events.push_back({HorizonEventKind::Transit, Instant::FromUnixSeconds(transit.unix),
                        transit.apparentAltitudeDeg});
    }
  }
  // A turning point near the horizon between samples of one sign may hide a brief appearance
  // (or disappearance): find the turning point and look across it.
  for (int i = 1; i + 1 < count; ++i) {
    const Sample& a = samples[i - 1];
    const Sample& b = samples[i];
    const Sample& c = samples[i + 1];
    const bool up = b.limbDeg > 0;
    if ((a.limbDeg > 0) != up || (c.limbDeg > 0) != up) continue;
    const bool maximum = b.limbDeg > a.limbDeg && b.limbDeg >= c.limbDeg;
    const bool minimum = b.limbDeg < a.limbDeg && b.limbDeg <= c.limbDeg;
    if (!(maximum && !up) && !(minimum && up)) continue;
    if (std::fabs(b.limbDeg) > kGrazeMarginDeg) continue;
    const Sample turning =
        SkySearch::FindTurning(sky, a.unix, c.unix, maximum, LimbValue, kTurningToleranceSeconds);
    if ((turning.limbDeg > 0) == up) continue;
    events.push_back(LimbEvent(FindRoot(sky, a, turning, LimbValue), maximum));
    events.push_back(LimbEvent(FindRoot(sky, turning, c, LimbValue), !maximum));
  }
  events.erase(std::remove_if(events.begin(), events.end(),
                              [&](const HorizonEvent& e) {
                                return e.instant.UnixSeconds() < fromUnix ||
                                       e.instant.UnixSeconds() >= toUnix;
                              }),
               events.end());
  std::sort(events.begin(), events.end(),
            [](const HorizonEvent& x, const HorizonEvent& y) { return x.instant < y.instant; });
  return events;
}

std::optional<Instant> NextMoonEvent(HorizonEventKind kind, Instant from, const ObserverSite& site,
                                     double searchDays) {
  for (const HorizonEvent& e : MoonHorizonEvents(from, from.PlusDays(searchDays), site)) {
    if (e.kind == kind) return e.instant;
  }
  return std::nullopt;
}
