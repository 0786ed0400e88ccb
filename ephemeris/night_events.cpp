#include "ephemeris/night_events.h"

#include <algorithm>
#include <cmath>

#include "ephemeris/moon_geometry.h"
#include "ephemeris/sky_search.h"
#include "text/constants.h"

namespace {
using Constants::kPi;
using Constants::kSecondsPerDay;

constexpr double kDeg = kPi / 180;
constexpr double kNoonSeconds = 12 * 3600;
constexpr double kSecondsPerDegreeOfLongitude = 240;  // the Earth turns a degree in 4 minutes
constexpr double kSunRadiusKm = 695700;               // IAU 2015 nominal
constexpr double kHorizonRefractionDeg = 34.0 / 60;   // standard refraction at the horizon
constexpr double kCivilDeg = -6, kNauticalDeg = -12, kAstronomicalDeg = -18;
// The Sun's altitude moves at most 15 degrees an hour; ten-minute samples with every turning
// point found exactly bracket each crossing on its own.
constexpr double kSampleStepSeconds = 600;
constexpr double kRootToleranceSeconds = 0.5;
constexpr double kTurningToleranceSeconds = 2;
// Semi-diameter of the Moon near the horizon, degrees; decides up or down without events.
constexpr double kMoonSemiDiameterDeg = 0.26;

struct SunSample {
  double unix = 0.0;
  double centreDeg = 0.0;  // true altitude of the centre
  double limbDeg = 0.0;    // upper limb above the refracted horizon
};

class SunSky {
 public:
  explicit SunSky(const ObserverSite& site) : place_(MakeObserverPlace(site)) {}

  SunSample At(double unix) {
    const Instant instant = Instant::FromUnixSeconds(unix);
    const double ttDays = instant.TtDaysSinceJ2000();
    const EarthFrame& frame = frames_.At(instant, ttDays);
    // The Earth's swing about the Earth-Moon barycentre moves the Sun by 6": well under a second
    // of time here, so the search does without the lunar series.
    const Vector3 sun = SunGeocentric(ttDays, Vector3{});
    const TopocentricMoon topo = MoonFromPlace(frame, sun, instant.DaysSinceJ2000(), place_);
    SunSample s;
    s.unix = unix;
    s.centreDeg = topo.geometricAltitudeDeg;
    s.limbDeg = topo.geometricAltitudeDeg + std::asin(kSunRadiusKm / topo.distanceKm) / kDeg +
                kHorizonRefractionDeg;
    return s;
  }

 private:
  ObserverPlace place_;
  DailyEarthFrame frames_;
};

struct Crossings {
  std::optional<Instant> down, up;
};

// The last fall through zero before the lowest point and the first rise after it.
template <typename F>
Crossings FindCrossings(SunSky& sky, const std::vector<SunSample>& samples, std::size_t lowest,
                        const NightWindow& window, F value) {
  Crossings found;
  for (std::size_t i = lowest; i > 0; --i) {
    const SunSample& a = samples[i - 1];
    const SunSample& b = samples[i];
    if (value(a) > 0 && value(b) <= 0) {
      const Instant t = Instant::FromUnixSeconds(
          SkySearch::FindCrossing(sky, a, b, value, kRootToleranceSeconds).unix);
      if (t >= window.start && t < window.end) found.down = t;
      break;
    }
  }
  for (std::size_t i = lowest; i + 1 < samples.size(); ++i) {
    const SunSample& a = samples[i];
    const SunSample& b = samples[i + 1];
    if (value(a) <= 0 && value(b) > 0) {
      const Instant t = Instant::FromUnixSeconds(
          SkySearch::FindCrossing(sky, a, b, value, kRootToleranceSeconds).unix);
      if (t >= window.start && t < window.end) found.up = t;
      break;
    }
  }
  return found;
}

void FindSunEvents(NightEvents& night, const ObserverSite& site) {
  const NightWindow& w = night.window;
  SunSky sky(site);
  std::vector<SunSample> samples;
  const double startUnix = w.start.UnixSeconds(), endUnix = w.end.UnixSeconds();
  const int count = static_cast<int>(std::ceil((endUnix - startUnix) / kSampleStepSeconds)) + 1;
  samples.reserve(count + 8);
  for (int i = 0; i < count; ++i)
    samples.push_back(sky.At(std::min(startUnix + i * kSampleStepSeconds, endUnix)));
  // Every turning point between samples, found exactly, so that between neighbours the altitude
  // runs one way and a brief rise or dip near noon or midnight is not stepped over.
  std::vector<SunSample> turnings;
  for (std::size_t i = 1; i + 1 < samples.size(); ++i) {
    const double a = samples[i - 1].centreDeg, b = samples[i].centreDeg,
                 c = samples[i + 1].centreDeg;
    const bool maximum = b > a && b >= c;
    const bool minimum = b < a && b <= c;
    if (maximum || minimum)
      turnings.push_back(SkySearch::FindTurning(
          sky, samples[i - 1].unix, samples[i + 1].unix, maximum,
          [](const SunSample& sample) { return sample.centreDeg; }, kTurningToleranceSeconds));
  }
  for (const SunSample& t : turnings) {
    const auto at = std::lower_bound(samples.begin(), samples.end(), t.unix,
                                     [](const SunSample& s, double unix) { return s.unix < unix; });
    if (at == samples.end() || at->unix != t.unix) samples.insert(at, t);
  }
  const auto lowestAt = std::min_element(
      samples.begin(), samples.end(),
      [](const SunSample& x, const SunSample& y) { return x.centreDeg < y.centreDeg; });
  const auto lowest = static_cast<std::size_t>(lowestAt - samples.begin());

  const Crossings limb =
      FindCrossings(sky, samples, lowest, w, [](const SunSample& s) { return s.limbDeg; });
  night.sunset = limb.down;
  night.sunrise = limb.up;
  const auto twilight = [&](double depthDeg, std::optional<Instant>& dusk,
                            std::optional<Instant>& dawn) {
    const Crossings c = FindCrossings(
        sky, samples, lowest, w, [depthDeg](const SunSample& s) { return s.centreDeg - depthDeg; });
    dusk = c.down;
    dawn = c.up;
  };
  twilight(kCivilDeg, night.civilDusk, night.civilDawn);
  twilight(kNauticalDeg, night.nauticalDusk, night.nauticalDawn);
  twilight(kAstronomicalDeg, night.astronomicalDusk, night.astronomicalDawn);

  if (!night.sunset && !night.sunrise) {
    const bool up = lowestAt->limbDeg > 0;
    night.sun = up ? SunNight::PolarDay : SunNight::PolarNight;
    night.night = up ? TimeSpan{w.start, w.start} : TimeSpan{w.start, w.end};
    return;
  }
  night.night = {night.sunset.value_or(w.start), night.sunrise.value_or(w.end)};
  if (night.night.end < night.night.start) night.night.end = night.night.start;
}

void FindMoonEvents(NightEvents& night, const ObserverSite& site) {
  const NightWindow& w = night.window;
  const Instant from = w.start.PlusSeconds(-kNightMoonMarginSeconds);
  const Instant to = w.end.PlusSeconds(kNightMoonMarginSeconds);
  night.moonEvents = MoonHorizonEvents(from, to, site);

  bool anyInWindow = false;
  std::optional<bool> upAtStart;
  for (const HorizonEvent& e : night.moonEvents) {
    if (e.kind == HorizonEventKind::Transit) continue;
    if (!upAtStart) upAtStart = e.kind == HorizonEventKind::Set;
    if (e.instant >= w.start && e.instant < w.end) anyInWindow = true;
  }
  if (!upAtStart) upAtStart = MoonAltitudeDeg(from, site) + kMoonSemiDiameterDeg > 0;
  if (!anyInWindow) {
    const bool up = MoonAltitudeDeg(w.start, site) + kMoonSemiDiameterDeg > 0;
    night.moonStay = up ? MoonStay::UpThroughout : MoonStay::DownThroughout;
  }

  // The stays above the horizon over the whole search, open-ended where it ends.
  std::vector<MoonVisit> stays;
  bool up = *upAtStart;
  if (up) stays.push_back({});
  for (const HorizonEvent& e : night.moonEvents) {
    if (e.kind == HorizonEventKind::Rise && !up) {
      stays.push_back({e.instant, std::nullopt});
      up = true;
    } else if (e.kind == HorizonEventKind::Set && up) {
      stays.back().set = e.instant;
      up = false;
    }
  }
  const TimeSpan& dark = night.night;
  if (!(dark.end > dark.start)) return;
  for (const MoonVisit& stay : stays) {
    const Instant start = stay.rise ? std::max(*stay.rise, dark.start) : dark.start;
    const Instant end = stay.set ? std::min(*stay.set, dark.end) : dark.end;
    if (end <= start) continue;
    night.moonUp.push_back({start, end});
    night.moonVisits.push_back(stay);
  }
}

}  // namespace

double MeanTimeOffsetSeconds(double longitudeDeg) {
  return longitudeDeg * kSecondsPerDegreeOfLongitude;
}

NightWindow NightHolding(Instant instant,
                         const std::function<double(Instant)>& utcOffsetSecondsAt) {
  if (!instant.IsFinite()) return {instant, instant};
  // Local noon of a local date, the offset taken at that noon (it can differ from now's).
  const auto noonOf = [&](double localDay) {
    const Instant localNoonAsUtc =
        Instant::FromUnixSeconds(localDay * kSecondsPerDay + kNoonSeconds);
    Instant noon = localNoonAsUtc.PlusSeconds(-utcOffsetSecondsAt(instant));
    noon = localNoonAsUtc.PlusSeconds(-utcOffsetSecondsAt(noon));
    return noon;
  };
  const double unixSeconds = instant.UnixSeconds();
  double localDay = std::floor((unixSeconds + utcOffsetSecondsAt(instant)) / kSecondsPerDay);
  if (instant < noonOf(localDay)) localDay -= 1;
  return {noonOf(localDay), noonOf(localDay + 1)};
}

NightEvents ComputeNightEvents(const NightWindow& window, const ObserverSite& site) {
  NightEvents night;
  night.window = window;
  night.night = {window.start, window.start};
  if (!window.start.IsFinite() || !window.end.IsFinite() || !(window.end > window.start) ||
      !std::isfinite(site.latitudeDeg) || !std::isfinite(site.longitudeDeg)) {
    return night;
  }
  // A window longer than two days is no night: keep the work bounded.
  night.window.end = std::min(window.end, window.start.PlusDays(2));
  FindSunEvents(night, site);
  FindMoonEvents(night, site);
  return night;
}
