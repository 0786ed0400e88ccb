/*
 * Google Benchmark timings for the moon ephemeris computation with its panel texts, for NumberText
 * formatting, and for the full ephemeris derived from date fields. DayOfYear varies the input date
 * on every iteration.
 */
#include <benchmark/benchmark.h>

#include "panel/moon_ephemeris.h"
#include "panel/panel_ephemeris.h"
#include "text/date_fields.h"
#include "text/number_text.h"

namespace {

// Walks the days of 2005 so the work is not folded into a constant.
struct DayOfYear {
  int day = 1;
  int month = 1;
  void Next() {
    // Days stop at 28 so every month gives a valid date; after 28 December the date wraps to 1
    // January.
    if (++day > 28) {
      day = 1;
      month = month % 12 + 1;
    }
  }
};

void BM_ComputeMoonAndTexts(benchmark::State& state) {
  DayOfYear date;
  for (auto _ : state) {
    const MoonForDate moon = ComputeMoon(date.day, date.month, 2005);
    EphemerisLines lines = EphemerisTexts(moon.ageDays, moon.distanceEarthRadii);
    benchmark::DoNotOptimize(lines);
    date.Next();
  }
}
BENCHMARK(BM_ComputeMoonAndTexts);

void BM_NumberText(benchmark::State& state) {
  double x = 0.47;
  for (auto _ : state) {
    std::string text = NumberText(x);
    benchmark::DoNotOptimize(text);
    x += 1.37;
    // The reset keeps x below a million, so the formatted numbers stay of similar length.
    if (x > 1e6) x = 0.47;
  }
}
BENCHMARK(BM_NumberText);

// What one date step computes once the fields are stepped.
void BM_FieldsEphemeris(benchmark::State& state) {
  DayOfYear date;
  for (auto _ : state) {
    const DateFields fields{std::to_string(date.day), std::to_string(date.month), "2005"};
    PanelEphemeris panel = FieldsEphemeris(fields);
    benchmark::DoNotOptimize(panel);
    date.Next();
  }
}
BENCHMARK(BM_FieldsEphemeris);

}  // namespace

BENCHMARK_MAIN();
