#include <benchmark/benchmark.h>

#include <cmath>

#include "ephemeris/ephemeris_table.h"
#include "ephemeris/feature_plan.h"
#include "ephemeris/libration_windows.h"
#include "ephemeris/light_events.h"

namespace {

constexpr Instant kFrom = Instant::FromUnixSeconds(1799539200);  // 2027-01-10T00:00:00Z

// Copernicus from a northern and a southern mid-latitude observer.
void BM_PlanFeature(benchmark::State& state) {
  const NamedFeature copernicus{"Copernicus", 9.62, -20.08, 93, -1};
  const ObserverSite site{state.range(1) ? -33.87 : 51.48, state.range(1) ? 151.21 : -0.13};
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        PlanFeature(copernicus, site, kFrom, static_cast<double>(state.range(0))));
  }
}
BENCHMARK(BM_PlanFeature)
    ->Args({60, 0})
    ->Args({60, 1})
    ->Args({400, 0})
    ->Args({400, 1})
    ->Unit(benchmark::kMillisecond);

// A polar feature: the Sun never climbs far over it, so little can be skipped.
void BM_PlanPolarFeature(benchmark::State& state) {
  const NamedFeature nearPole{"", -84.0, 30.0, 40, -1};
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        PlanFeature(nearPole, {51.48, -0.13}, kFrom, static_cast<double>(state.range(0))));
  }
}
BENCHMARK(BM_PlanPolarFeature)->Arg(60)->Arg(400)->Unit(benchmark::kMillisecond);

// A limb feature planned by libration: Mare Orientale, seen only when libration turns it to us.
void BM_PlanLimbFeature(benchmark::State& state) {
  const NamedFeature orientale{"Mare Orientale", -19.9, -94.7, 294, -1, FeatureKind::Mare};
  const ObserverSite site{state.range(1) ? -33.87 : 51.48, state.range(1) ? 151.21 : -0.13};
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        PlanFeature(orientale, site, kFrom, static_cast<double>(state.range(0))));
  }
}
BENCHMARK(BM_PlanLimbFeature)->Args({400, 0})->Args({400, 1})->Unit(benchmark::kMillisecond);

// Every light effect over the days, with when the place sees each.
void BM_LightEvents(benchmark::State& state) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        FindLightEvents(kFrom, static_cast<double>(state.range(0)), {51.48, -0.13}));
  }
}
BENCHMARK(BM_LightEvents)->Arg(30)->Arg(400)->Unit(benchmark::kMillisecond);

// The month's libration list over 120 limb features spread round the limb.
void BM_FavouredLimbFeatures(benchmark::State& state) {
  std::vector<NamedFeature> limb;
  for (int i = 0; i < 120; ++i) {
    const double bearing = i * 3.0 * 3.14159265358979 / 180;
    limb.push_back(
        {"", 84 * std::cos(bearing) * 0.8, 84 * std::sin(bearing), 150, -1, FeatureKind::Crater});
  }
  for (auto _ : state) benchmark::DoNotOptimize(FavouredLimbFeatures(limb, kFrom, 30));
}
BENCHMARK(BM_FavouredLimbFeatures)->Unit(benchmark::kMillisecond);

void BM_EphemerisTable(benchmark::State& state) {
  std::vector<EphemerisDay> days;
  for (int i = 0; i < state.range(0); ++i) {
    const Instant start = kFrom.PlusDays(i);
    days.push_back({start.PlusSeconds(21 * 3600.0), start, start.PlusDays(1)});
  }
  for (auto _ : state) benchmark::DoNotOptimize(ComputeEphemerisTable(days, {51.48, -0.13}));
}
BENCHMARK(BM_EphemerisTable)->Arg(365)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
