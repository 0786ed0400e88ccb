/*
 * Times one MoonRiseSet call for a fixed Sydney date; DoNotOptimize on input keeps the call from
 * being computed once and reused.
 */
#include <benchmark/benchmark.h>

#include "ephemeris/moon_rise_set.h"

// One "Rise/Set" press: Sydney, 13 September 2005.
static void BM_MoonRiseSet(benchmark::State& state) {
  MoonRiseSetInput input;
  input.Year = 2005;
  input.Month = 9;
  input.Day = 13;
  input.LatitudeDeg = -33.87;
  input.LongitudeDeg = 151.21;
  input.HoursToUniversal = -10;
  for (auto _ : state) {
    benchmark::DoNotOptimize(input);
    benchmark::DoNotOptimize(MoonRiseSet(input));
  }
}
BENCHMARK(BM_MoonRiseSet);

BENCHMARK_MAIN();
