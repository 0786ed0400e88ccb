#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <random>

#include "app/main_window.h"
#include "bench/support/widget_bench_main.h"
#include "map/globe_pictures.h"
#include "map/map_canvas.h"
#include "map/map_pictures.h"
#include "map/map_selection.h"
#include "map/overlay_painter.h"
#include "map/sharp_disc.h"
#include "map/shipped_feature_table.h"
#include "tests/support/fresh_program.h"

namespace {
// Points spread over the canvas, the same for every run.
std::vector<std::pair<double, double>> CursorPath() {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> x(0, 425);
  std::uniform_real_distribution<double> y(0, 407);
  std::vector<std::pair<double, double>> points(4096);
  for (auto& point : points) point = {x(random), y(random)};
  return points;
}

struct Window {
  Window() {
    StartFreshProgram(SELENARA_SOURCE_DIR, QDate(2024, 3, 5), &messages);
    viewer = std::make_unique<MainWindow>();
    panel = &viewer->Map();
  }
  QStringList messages;  // what the program would have shown; not looked at
  std::unique_ptr<MainWindow> viewer;
  MapSelection* panel = nullptr;
};

void BM_LastFeatureAt(benchmark::State& state) {
  const std::vector<MapEntry>& rows = ShippedFeatureTable::Load().rows;
  const auto points = CursorPath();
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& [x, y] = points[i++ % points.size()];
    benchmark::DoNotOptimize(LastFeatureAt(rows, x, y));
  }
}
BENCHMARK(BM_LastFeatureAt);

void BM_HoverPerMouseMove(benchmark::State& state) {
  Window window;
  const auto points = CursorPath();
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& [x, y] = points[i++ % points.size()];
    window.panel->Hover(x, y);
  }
}
BENCHMARK(BM_HoverPerMouseMove);

template <typename Draw>
void DrawOverlay(benchmark::State& state, Draw draw) {
  MapCanvas canvas;
  for (auto _ : state) {
    state.PauseTiming();
    canvas.SetPicture(QImage());
    state.ResumeTiming();
    draw(canvas);
  }
}

void BM_Labels(benchmark::State& state) {
  DrawOverlay(state, [](MapCanvas& canvas) { OverlayPainter::PrintLabels(canvas); });
}
BENCHMARK(BM_Labels);

void BM_Images(benchmark::State& state) {
  const std::vector<MapEntry>& rows = ShippedFeatureTable::Load().rows;
  DrawOverlay(state, [&rows](MapCanvas& canvas) { OverlayPainter::DrawImageBoxes(canvas, rows); });
}
BENCHMARK(BM_Images);

void BM_Chart(benchmark::State& state) {
  const bool tenDegreeLines = state.range(0) == 1;
  DrawOverlay(state, [tenDegreeLines](MapCanvas& canvas) {
    OverlayPainter::DrawChart(canvas, OverlayTables::ChartVariant::Chart, tenDegreeLines);
  });
}
BENCHMARK(BM_Chart)->Arg(0)->Arg(1);

void BM_Sites(benchmark::State& state) {
  DrawOverlay(state, [](MapCanvas& canvas) { OverlayPainter::DrawSites(canvas); });
}
BENCHMARK(BM_Sites);

void BM_LoadRegionalMap(benchmark::State& state) {
  if (!QFileInfo::exists(QStringLiteral(SELENARA_SOURCE_DIR "/maps/map001.bmp"))) {
    state.SkipWithError("maps/map001.bmp is missing");
    return;
  }
  Window window;
  int number = 0;
  for (auto _ : state) benchmark::DoNotOptimize(window.panel->LoadRegionalMap(number++ % 12 + 1));
}
BENCHMARK(BM_LoadRegionalMap)->Unit(benchmark::kMillisecond);

// From the mouse-up on Tycho to the close-up shown with its regional map; Clear between.
void BM_SelectionToCloseUp(benchmark::State& state) {
  Window window;
  for (auto _ : state) {
    window.panel->MouseUp(245, 48);
    state.PauseTiming();
    if (!window.panel->CloseUp()) {
      state.SkipWithError("no close-up window opened");
      break;
    }
    window.viewer->clearButton->click();
    QCoreApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SelectionToCloseUp)->Unit(benchmark::kMillisecond);

// The whole disc drawn from the globe's albedo at a size in per cent (the first time a size is
// chosen; the canvas keeps the picture after that).
void BM_EnlargedDisc(benchmark::State& state) {
  const GlobeSurface* surface = GlobePictures::Surface();
  if (!surface) {
    state.SkipWithError("the globe pictures cannot be read");
    return;
  }
  const QImage disc = MapPictures::WholeDisc();
  const double factor = state.range(0) / 100.0;
  for (auto _ : state) benchmark::DoNotOptimize(SharpDisc::Enlarged(disc, *surface, factor));
}
BENCHMARK(BM_EnlargedDisc)->Arg(150)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

// Its larger part: the albedo sampled through the projection at every pixel.
void BM_AlbedoPicture(benchmark::State& state) {
  const GlobeSurface* surface = GlobePictures::Surface();
  if (!surface) {
    state.SkipWithError("the globe pictures cannot be read");
    return;
  }
  const QSize disc = MapPictures::WholeDisc().size();
  const double factor = state.range(0) / 100.0;
  for (auto _ : state) benchmark::DoNotOptimize(SharpDisc::AlbedoPicture(*surface, disc, factor));
}
BENCHMARK(BM_AlbedoPicture)->Arg(200)->Unit(benchmark::kMillisecond);

// Size 200 % chosen for the first time on a fresh window, with the Chart drawn: the form laid
// out again, the sharp disc made, the overlay drawn again.
void BM_FirstSwitchTo200Percent(benchmark::State& state) {
  GlobePictures::Surface();  // read once per run, as the program does
  for (auto _ : state) {
    state.PauseTiming();
    Window window;
    window.viewer->chartOption->click();
    state.ResumeTiming();
    window.viewer->SetFormScale(2.0, true);
    state.PauseTiming();
    window.viewer.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstSwitchTo200Percent)->Unit(benchmark::kMillisecond);

// Back to 200 % after 100 %: the sharp disc comes from the canvas's keeping.
void BM_SwitchBackTo200Percent(benchmark::State& state) {
  Window window;
  window.viewer->chartOption->click();
  window.viewer->SetFormScale(2.0, true);
  for (auto _ : state) {
    state.PauseTiming();
    window.viewer->SetFormScale(1.0, true);
    state.ResumeTiming();
    window.viewer->SetFormScale(2.0, true);
  }
}
BENCHMARK(BM_SwitchBackTo200Percent)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
  return RunWidgetBenchmarks(argc, argv);
}
