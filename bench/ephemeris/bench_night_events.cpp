#include <benchmark/benchmark.h>

#include "ephemeris/night_events.h"

namespace {

constexpr Instant kStart = Instant::FromUnixSeconds(1704067200);  // 2024-01-01T00:00:00Z
constexpr double kStepSeconds = 86400 * 1.37;  // through the seasons and the Moon's phases

// The night's events for one place: the Sun's eight and the Moon's time up, as the Tonight
// window and the report work them out for each instant.
void BM_NightEvents(benchmark::State& state) {
  const ObserverSite site{state.range(0) / 1.0, 10.0};
  Instant t = kStart;
  for (auto _ : state) {
    t = t.PlusSeconds(kStepSeconds);
    const NightWindow window = NightHolding(t, [](Instant) { return 3600.0; });
    benchmark::DoNotOptimize(ComputeNightEvents(window, site));
  }
}
BENCHMARK(BM_NightEvents)->Arg(0)->Arg(51)->Arg(70)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
