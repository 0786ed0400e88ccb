/*
 * Times the Moon routines one call per iteration, and each benchmark moves its input a step
 * between calls so that successive calls do not repeat one case. The instant-driven benchmarks
 * start at kStart and advance by kStepSeconds. The two feature benchmarks build ManySites once and
 * compute MoonFigures once at kStart for London. After that they shift only one figure each pass,
 * so they time the scan over the sites without the cost of new figures.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "ephemeris/lunar_sites.h"
#include "ephemeris/precise_moon.h"
#include "text/constants.h"

namespace {

constexpr Instant kStart = Instant::FromUnixSeconds(1704067200);  // 2024-01-01T00:00:00Z
// Not a whole number of hours, so successive calls fall at different minutes; 24 steps carry the
// time forward about one day plus 41 s.
constexpr double kStepSeconds = 3601.7;                           // walks through phases and hours
constexpr int kSiteCount = 2000;  // about as many named features as the data files hold
const ObserverSite kLondon{51.5, -0.13};

// Sites spread over the near side with sizes from 1 to 300 km.
std::vector<NamedFeature> ManySites() {
  std::vector<NamedFeature> sites;
  for (int i = 0; i < kSiteCount; ++i) {
    // The sine of the latitude sweeps -1..1 in golden-ratio steps, which spreads sites evenly in
    // area rather than crowding the poles; i = 1 gives u = -0.382 and lat ≈ -22.5°.
    const double lat = std::asin(std::fmod(i * 0.618034, 2.0) - 1) * 180 / Constants::kPi;
    // Longitude stays within -90..90, the near side; i = 5 gives fmod(188.5, 180) - 90 = -81.5.
    const double lon = std::fmod(i * 37.7, 180.0) - 90;
    // The size 1 + (i * 7919) % 300 always lies in 1..300 km.
    sites.push_back({"Site " + std::to_string(i), lat, lon, 1.0 + (i * 7919) % 300, -1});
  }
  return sites;
}

void BM_ComputeMoonFigures(benchmark::State& state) {
  Instant t = kStart;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ComputeMoonFigures(t, kLondon));
    t = t.PlusSeconds(kStepSeconds);
  }
}
BENCHMARK(BM_ComputeMoonFigures)->Unit(benchmark::kMicrosecond);

void BM_MoonAltitude(benchmark::State& state) {
  Instant t = kStart;
  for (auto _ : state) {
    benchmark::DoNotOptimize(MoonAltitudeDeg(t, kLondon));
    t = t.PlusSeconds(kStepSeconds);
  }
}
BENCHMARK(BM_MoonAltitude)->Unit(benchmark::kMicrosecond);

void BM_NextLunarPhase(benchmark::State& state) {
  Instant t = kStart;
  for (auto _ : state) {
    benchmark::DoNotOptimize(NextLunarPhase(t, LunarPhase::Full));
    t = t.PlusSeconds(kStepSeconds);
  }
}
BENCHMARK(BM_NextLunarPhase)->Unit(benchmark::kMicrosecond);

// Every rise, transit and set over the two days the report searches, at 69 degrees north.
void BM_MoonHorizonEventsTwoDays(benchmark::State& state) {
  Instant t = kStart;
  for (auto _ : state) {
    benchmark::DoNotOptimize(MoonHorizonEvents(t, t.PlusDays(2), ObserverSite{69.6, 19.0}));
    t = t.PlusSeconds(kStepSeconds);
  }
}
BENCHMARK(BM_MoonHorizonEventsTwoDays)->Unit(benchmark::kMillisecond);

void BM_FeaturesOnTerminator(benchmark::State& state) {
  const std::vector<NamedFeature> sites = ManySites();
  MoonFigures m = ComputeMoonFigures(kStart, kLondon);
  for (auto _ : state) {
    benchmark::DoNotOptimize(FeaturesOnTerminator(sites, m));
    // Moving the subsolar longitude half a degree per pass walks the terminator across the sites;
    // std::remainder keeps it within -180..180.
    m.subsolarLonDeg = std::remainder(m.subsolarLonDeg - 0.5, 360.0);
  }
}
BENCHMARK(BM_FeaturesOnTerminator)->Unit(benchmark::kMicrosecond);

void BM_FavouredLimb(benchmark::State& state) {
  const std::vector<NamedFeature> sites = ManySites();
  MoonFigures m = ComputeMoonFigures(kStart, kLondon);
  for (auto _ : state) {
    benchmark::DoNotOptimize(FavouredLimb(sites, m));
    // Dividing the remainder by 16 keeps the libration within -8..8 degrees, wrapping at the ends.
    m.librationLonDeg = std::remainder(m.librationLonDeg + 0.1, 16.0);
  }
}
BENCHMARK(BM_FavouredLimb)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
