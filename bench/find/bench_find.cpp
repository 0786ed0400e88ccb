#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>

#include "app/main_window.h"
#include "bench/support/widget_bench_main.h"
#include "features/feature_catalog.h"
#include "features/feature_matcher.h"
#include "map/feature_finder.h"
#include "map/map_canvas.h"
#include "map/map_selection.h"
#include "map/shipped_feature_table.h"
#include "tests/support/fresh_program.h"
#include "widgets/messages.h"

namespace {
// What an observer types, key by key, for three names and one that matches nothing.
const char* const kKeystrokes[] = {"s",  "sc",    "sch", "schr", "schro", "schrot",   "schroter",
                                   "m",  "mt",    "mt ", "mt p", "mt pi", "mt piton", "rima a",
                                   "ar", "ariad", "x",   "xy",   "xyz",   "xyzzy"};

const FeatureCatalog& Catalog() {
  static const FeatureCatalog kCatalog =
      LoadFeatureCatalog(SELENARA_SOURCE_DIR, ShippedFeatureTable::Load().rows);
  return kCatalog;
}

std::size_t HeapInUse() {
  return mallinfo2().uordblks;
}

struct Window {
  Window() {
    StartFreshProgram(SELENARA_SOURCE_DIR, QDate(2024, 3, 5), &messages);
    viewer = std::make_unique<MainWindow>();
    viewer->show();
    panel = &viewer->Map();
    finder = viewer->findChild<FeatureFinder*>();
  }
  QStringList messages;  // what the program would have shown; not looked at
  std::unique_ptr<MainWindow> viewer;
  MapSelection* panel = nullptr;
  FeatureFinder* finder = nullptr;
};

// Reading the four category files and joining them with the table: the first use's cost.
void BM_LoadCatalogAndIndex(benchmark::State& state) {
  const std::vector<MapEntry>& table = ShippedFeatureTable::Load().rows;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::size_t before = HeapInUse();
    auto catalog = std::make_unique<FeatureCatalog>(LoadFeatureCatalog(SELENARA_SOURCE_DIR, table));
    auto matcher = std::make_unique<FeatureMatcher>(*catalog);
    bytes = HeapInUse() - before;
    benchmark::DoNotOptimize(matcher.get());
  }
  state.counters["names"] = double(Catalog().features.size());
  state.counters["heap_kB"] = double(bytes) / 1024.0;
}
BENCHMARK(BM_LoadCatalogAndIndex)->Unit(benchmark::kMillisecond);

// A category file with a 20 MB line, read into the catalog and its error made into the text a
// box shows: the cost the first use of the find box or Tonight pays. Argument 0: a line without
// tabs; 1: a valid row with a 20 MB name.
void BM_CatalogWithMegabyteRow(benchmark::State& state) {
  QTemporaryDir folder;
  QDir(folder.path()).mkpath(QStringLiteral("data"));
  for (int n = 1; n <= kCatalogCategoryFiles; ++n) {
    const QString name = QStringLiteral("/data/moondata.00%1").arg(n);
    QFile shipped(QStringLiteral(SELENARA_SOURCE_DIR) + name);
    QFile copy(folder.path() + name);
    if (!shipped.open(QIODevice::ReadOnly) || !copy.open(QIODevice::WriteOnly)) {
      state.SkipWithError("cannot copy the category files");
      return;
    }
    copy.write(shipped.readAll());
    if (n == 1) {
      const QByteArray huge(20 << 20, state.range(0) == 0 ? 'x' : 'n');
      copy.write("\r\n" + huge + (state.range(0) == 0 ? "" : "\t+10.0\t+10.0\t5\tx\r\n"));
    }
  }
  const std::vector<MapEntry>& table = ShippedFeatureTable::Load().rows;
  qsizetype shown = 0;
  for (auto _ : state) {
    const FeatureCatalog catalog = LoadFeatureCatalog(folder.path().toStdString(), table);
    QString text;
    for (const std::string& error : catalog.errors) text += QString::fromStdString(error) + '\n';
    shown = Messages::Shown(text).size();
  }
  state.counters["message_chars"] = double(shown);
}
BENCHMARK(BM_CatalogWithMegabyteRow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The matcher alone, per keystroke.
void BM_MatchPerKeystroke(benchmark::State& state) {
  const FeatureMatcher matcher(Catalog());
  std::size_t i = 0;
  for (auto _ : state) {
    const char* typed = kKeystrokes[i++ % std::size(kKeystrokes)];
    benchmark::DoNotOptimize(matcher.Find(typed, FeatureFinder::kOffered));
  }
}
BENCHMARK(BM_MatchPerKeystroke)->Unit(benchmark::kMicrosecond);

// A keystroke as the box handles it: match, fill the list, show the popup.
void BM_CompletionPerKeystroke(benchmark::State& state) {
  Window window;
  window.finder->Offer("warm");  // names read before the first measured key
  std::size_t i = 0;
  for (auto _ : state) {
    window.finder->Offer(QString::fromLatin1(kKeystrokes[i++ % std::size(kKeystrokes)]));
  }
}
BENCHMARK(BM_CompletionPerKeystroke)->Unit(benchmark::kMicrosecond);

// Locating a feature that is no table row and painting the canvas with its mark.
void BM_LocateAndDrawMarker(benchmark::State& state) {
  Window window;
  const FeatureCatalog& catalog = window.panel->Catalog();
  std::vector<const NamedFeature*> features;
  for (const char* name : {"Sinus Medii", "Abbot", "Mare Anguis", "Rima Hyginus"}) {
    for (const NamedFeature& feature : catalog.features) {
      if (feature.name == name) features.push_back(&feature);
    }
  }
  std::size_t i = 0;
  for (auto _ : state) {
    window.panel->LocateFeature(*features[i++ % features.size()]);
    window.viewer->mapCanvas->repaint();  // paints now, not at the next event loop turn
  }
}
BENCHMARK(BM_LocateAndDrawMarker)->Unit(benchmark::kMicrosecond);
}  // namespace

int main(int argc, char** argv) {
  return RunWidgetBenchmarks(argc, argv);
}
