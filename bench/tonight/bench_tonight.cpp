#include <benchmark/benchmark.h>

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>

#include "app/main_window.h"
#include "app/tonight_controls.h"
#include "bench/support/widget_bench_main.h"
#include "ephemeris/terminator_ranking.h"
#include "features/moon_projection.h"
#include "map/disc_view.h"
#include "map/globe_pictures.h"
#include "map/map_pictures.h"
#include "map/relief_renderer.h"
#include "map/scaled_disc.h"
#include "map/shipped_feature_table.h"
#include "state/global.h"
#include "tonight/moon_picture.h"
#include "tonight/sunlight_shading.h"
#include "tonight/tonight_day.h"
#include "tonight/tonight_instant.h"
#include "tonight/tonight_moon_view.h"
#include "tonight/tonight_window.h"
#include "widgets/clock.h"
#include "widgets/messages.h"
#include "widgets/program_folder.h"

namespace {
// 2024-03-18T00:00Z, near first quarter, and a day of sub-solar longitudes around it.
constexpr Instant kInstant = Instant::FromUnixSeconds(1710720000.0);
constexpr double kSubsolarStepDeg = 0.5;

DiscView TonightView(int size = TonightMoonView::kSizePixels) {
  DiscView view;
  view.centreX = view.centreY = size / 2.0;
  view.radiusPixels = size / 2.0 - 4;
  view.subObserverLatDeg = -6.2;
  view.subObserverLonDeg = 7.1;
  view.axisPositionAngleDeg = 359;
  return view;
}

// Argument 1: with shadows.
void BM_RelightWholeDisc(benchmark::State& state) {
  const QImage disc = MapPictures::WholeDisc().convertToFormat(QImage::Format_RGB32);
  ReliefRenderer renderer;
  renderer.Prepare(*GlobePictures::Surface(), disc.width(), disc.height(),
                   SunlightShading::WholeDiscMap());
  QImage out(disc.size(), QImage::Format_RGB32);
  double subsolar = 0;
  for (auto _ : state) {
    subsolar += kSubsolarStepDeg;
    renderer.ShadePicture({0.5, subsolar, SunlightShading::kNightLevel, false, state.range(0) != 0},
                          reinterpret_cast<const std::uint32_t*>(disc.constBits()),
                          disc.bytesPerLine() / 4, reinterpret_cast<std::uint32_t*>(out.bits()),
                          out.bytesPerLine() / 4);
    benchmark::DoNotOptimize(out.constBits());
  }
}
BENCHMARK(BM_RelightWholeDisc)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Arguments: picture size (pixels), with shadows.
void BM_RelightTonightPicture(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const DiscView view = TonightView(size);
  ReliefRenderer renderer;
  renderer.Prepare(*GlobePictures::Surface(), size, size, view.Orthographic());
  QImage out(size, size, QImage::Format_RGB32);
  double subsolar = 0;
  for (auto _ : state) {
    subsolar += kSubsolarStepDeg;
    renderer.RenderGlobe({0.5, subsolar, EarthshineLevel(0.3), false, state.range(1) != 0},
                         reinterpret_cast<std::uint32_t*>(out.bits()), out.bytesPerLine() / 4);
    benchmark::DoNotOptimize(out.constBits());
  }
}
// 1448 and 2048: about the pixels of the telescope view filling a 1920 x 1080 and a 3840 x 2160
// screen.
BENCHMARK(BM_RelightTonightPicture)
    ->Args({TonightMoonView::kSizePixels, 0})
    ->Args({TonightMoonView::kSizePixels, 1})
    ->Args({1024, 1})
    ->Args({1448, 1})
    ->Args({2048, 1})
    ->Unit(benchmark::kMillisecond);

// Rebuilding the per-pixel tables: only when libration or orientation moves the view.
// Argument: picture size (pixels).
void BM_PrepareTonightPicture(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  DiscView view = TonightView(size);
  ReliefRenderer renderer;
  for (auto _ : state) {
    view.subObserverLonDeg += 0.2;
    renderer.Prepare(*GlobePictures::Surface(), size, size, view.Orthographic());
  }
}
BENCHMARK(BM_PrepareTonightPicture)
    ->Arg(TonightMoonView::kSizePixels)
    ->Arg(1024)
    ->Arg(1448)
    ->Arg(2048)
    ->Unit(benchmark::kMillisecond);

// Zoomed in this far, about the terminator near Copernicus, for the pan and zoom steps.
constexpr double kStepZoom = 3.0;
constexpr double kDragStepPixels = 6;

DiscView ZoomedView(int size, double zoom) {
  DiscView view = TonightView(size);
  view.radiusPixels *= zoom;
  // Copernicus (9.6 N, 20.1 W) brought to the picture's centre.
  const DiscView::ScreenPoint at = view.ToScreen(9.6, -20.1);
  view.centreX += size / 2.0 - at.x;
  view.centreY += size / 2.0 - at.y;
  return view;
}

// The Sun just risen over Copernicus for a view with libration (-6.2, 7.1).
constexpr ReliefRenderer::Lighting kCopernicusSunrise{1.2, 66.0, 0.0, false, true};

// One drag step of a zoomed picture with shadows, as Tonight's picture takes it: the tables and
// the light move, the uncovered strip is worked out, and the picture is written.
// Argument: picture size (pixels).
void BM_PanStep(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  DiscView view = ZoomedView(size, kStepZoom);
  ReliefRenderer renderer;
  renderer.Prepare(*GlobePictures::Surface(), size, size, view.Orthographic());
  QImage out(size, size, QImage::Format_RGB32);
  const auto render = [&] {
    renderer.RenderGlobe(kCopernicusSunrise, reinterpret_cast<std::uint32_t*>(out.bits()),
                         out.bytesPerLine() / 4);
  };
  render();
  double direction = 1;
  for (auto _ : state) {
    direction = -direction;  // to and fro: the same ground, no drift off the disc
    view.centreX += direction * kDragStepPixels;
    view.centreY += direction * kDragStepPixels;
    const int step = static_cast<int>(direction * kDragStepPixels);
    if (!renderer.Shift(step, step, view.Orthographic())) {
      state.SkipWithError("not a whole-pixel shift");
      break;
    }
    render();
    benchmark::DoNotOptimize(out.constBits());
  }
}
BENCHMARK(BM_PanStep)->Arg(TonightMoonView::kSizePixels)->Arg(1024)->Unit(benchmark::kMillisecond);

// What a zoom step shows at once: the last exact picture resampled to the new scale about a
// point off the centre, with a small whole-disc picture behind it (the names scale along).
// Argument: picture size (pixels).
void BM_ZoomPreview(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const DiscView view = ZoomedView(size, kStepZoom);
  ReliefRenderer renderer;
  renderer.Prepare(*GlobePictures::Surface(), size, size, view.Orthographic());
  QImage sharp(size, size, QImage::Format_RGB32);
  renderer.RenderGlobe(kCopernicusSunrise, reinterpret_cast<std::uint32_t*>(sharp.bits()),
                       sharp.bytesPerLine() / 4);
  const int wholeSize = size / 4;
  DiscView wholeView = TonightView(wholeSize);
  wholeView.radiusPixels = (size / 2.0 - 4) / 4;
  ReliefRenderer wholeRenderer;
  wholeRenderer.Prepare(*GlobePictures::Surface(), wholeSize, wholeSize, wholeView.Orthographic());
  QImage whole(wholeSize, wholeSize, QImage::Format_RGB32);
  wholeRenderer.RenderGlobe(kCopernicusSunrise, reinterpret_cast<std::uint32_t*>(whole.bits()),
                            whole.bytesPerLine() / 4);
  const auto frame = [](const QImage& image, const DiscView& v) {
    return DiscFrame{reinterpret_cast<const std::uint32_t*>(image.constBits()),
                     image.width(),
                     image.height(),
                     image.bytesPerLine() / 4,
                     v.centreX,
                     v.centreY,
                     v.radiusPixels};
  };
  const double anchorX = size * 0.3, anchorY = size * 0.6;
  QImage out(size, size, QImage::Format_RGB32);
  bool zoomIn = false;
  for (auto _ : state) {
    zoomIn = !zoomIn;
    const double scale = zoomIn ? TonightMoonView::kZoomStep : 1 / TonightMoonView::kZoomStep;
    DiscView shown = view;
    shown.radiusPixels *= scale;
    shown.centreX = anchorX + (view.centreX - anchorX) * scale;
    shown.centreY = anchorY + (view.centreY - anchorY) * scale;
    DrawScaledDisc(frame(sharp, view), frame(whole, wholeView),
                   {shown.centreX, shown.centreY, shown.radiusPixels},
                   reinterpret_cast<std::uint32_t*>(out.bits()), size, size,
                   out.bytesPerLine() / 4);
    benchmark::DoNotOptimize(out.constBits());
  }
}
BENCHMARK(BM_ZoomPreview)
    ->Arg(TonightMoonView::kSizePixels)
    ->Arg(1024)
    ->Unit(benchmark::kMillisecond);

// A wheel notch in Tonight's own picture, in and out in turn, before the wheel rests.
void BM_ZoomPreviewInView(benchmark::State& state) {
  ResetGlobal();
  ProgramFolder::Set(SELENARA_SOURCE_DIR);
  const FeatureCatalog catalog =
      LoadFeatureCatalog(SELENARA_SOURCE_DIR, ShippedFeatureTable::Load().rows);
  const std::vector<NamedFeature>& sites = catalog.features;
  TonightMoonView view;
  view.SetSites(&sites);
  view.Show(ComputeMoonFigures(kInstant, {50, 10}), DiscOrientation::NorthUp, 0);
  const QPointF anchor(TonightMoonView::kSizePixels * 0.3, TonightMoonView::kSizePixels * 0.6);
  view.ZoomAt(kStepZoom, anchor);
  view.Refine();
  bool zoomIn = false;
  for (auto _ : state) {
    zoomIn = !zoomIn;
    view.ZoomAt(
        view.Zoom() * (zoomIn ? TonightMoonView::kZoomStep : 1 / TonightMoonView::kZoomStep),
        anchor);
    benchmark::DoNotOptimize(view.Picture().constBits());
  }
}
BENCHMARK(BM_ZoomPreviewInView)->Unit(benchmark::kMillisecond);

// The exact picture after a zoom step (once the wheel rests): new tables, new light, the
// picture. Argument: picture size (pixels).
void BM_ZoomStep(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const DiscView in = ZoomedView(size, kStepZoom * TonightMoonView::kZoomStep);
  const DiscView out = ZoomedView(size, kStepZoom);
  ReliefRenderer renderer;
  QImage picture(size, size, QImage::Format_RGB32);
  bool zoomIn = false;
  for (auto _ : state) {
    zoomIn = !zoomIn;
    renderer.Prepare(*GlobePictures::Surface(), size, size, (zoomIn ? in : out).Orthographic());
    renderer.RenderGlobe(kCopernicusSunrise, reinterpret_cast<std::uint32_t*>(picture.bits()),
                         picture.bytesPerLine() / 4);
    benchmark::DoNotOptimize(picture.constBits());
  }
}
BENCHMARK(BM_ZoomStep)->Arg(TonightMoonView::kSizePixels)->Arg(1024)->Unit(benchmark::kMillisecond);

// `selenara --render` at 1024 pixels, start-up and writing included.
void BM_RenderCommand(benchmark::State& state) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("moon.png"));
  for (auto _ : state) {
    QProcess process;
    process.start(QStringLiteral(SELENARA_BINARY),
                  {"--render", path, "--at", "2024-03-19T10:00:00Z", "--size", "1024"});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
      state.SkipWithError("selenara --render failed");
      break;
    }
  }
}
BENCHMARK(BM_RenderCommand)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TonightDay(benchmark::State& state) {
  ResetGlobal();
  ProgramFolder::Set(SELENARA_SOURCE_DIR);
  const FeatureCatalog catalog =
      LoadFeatureCatalog(SELENARA_SOURCE_DIR, ShippedFeatureTable::Load().rows);
  const std::vector<NamedFeature>& sites = catalog.features;
  Instant t = kInstant;
  for (auto _ : state) {
    t = t.PlusSeconds(60);
    benchmark::DoNotOptimize(
        ComputeTonightDay(t, {50, 10}, sites, {t.PlusSeconds(-43200), t.PlusSeconds(43200)}));
  }
  state.counters["sites"] = static_cast<double>(sites.size());
}
BENCHMARK(BM_TonightDay)->Unit(benchmark::kMillisecond);

// The ranked terminator list alone, as the window and the report make it for each instant.
void BM_RankTerminator(benchmark::State& state) {
  ResetGlobal();
  const FeatureCatalog catalog =
      LoadFeatureCatalog(SELENARA_SOURCE_DIR, ShippedFeatureTable::Load().rows);
  const std::vector<NamedFeature>& sites = catalog.features;
  MoonFigures m = ComputeMoonFigures(kInstant, {50, 10});
  std::size_t ranked = 0;
  for (auto _ : state) {
    m.subsolarLonDeg += kSubsolarStepDeg;  // a new terminator every pass
    const TerminatorRanking ranking = RankTerminator(sites, m);
    ranked = ranking.features.size();
    benchmark::DoNotOptimize(ranking.features.data());
  }
  state.counters["sites"] = static_cast<double>(sites.size());
  state.counters["ranked"] = static_cast<double>(ranked);
}
BENCHMARK(BM_RankTerminator)->Unit(benchmark::kMicrosecond);

// One minute step of the open window: figures, events, curve, lists and the picture.
void BM_TonightWindowMinuteStep(benchmark::State& state) {
  ResetGlobal();
  ProgramFolder::Set(SELENARA_SOURCE_DIR);
  Clock::SetNowForTesting(
      QDateTime::fromSecsSinceEpoch(static_cast<qint64>(kInstant.UnixSeconds()), Qt::UTC));
  Messages::SetSinkForTesting([](const QString&) {});
  auto viewer = std::make_unique<MainWindow>();
  TonightControls* controls = viewer->findChild<TonightControls*>();
  controls->OpenTonight();
  for (auto _ : state) controls->Instant().StepMinutes(1);
  state.counters["terminator"] =
      static_cast<double>(controls->Window()->Day().summary.terminator.size());
}
BENCHMARK(BM_TonightWindowMinuteStep)->Unit(benchmark::kMillisecond);
}  // namespace

int main(int argc, char** argv) {
  return RunWidgetBenchmarks(argc, argv);
}
