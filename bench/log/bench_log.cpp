/*
 * Benchmarks the log against one shared file of ten thousand generated entries, which
 * TenThousandEntries builds on first use; each benchmark then opens it through a LogBook or
 * LogStore. Context gives the book the catalog features, a fixed Greenwich place and a clock
 * frozen at kFirst. The benchmarks time opening and showing the log, and filtering by feature text
 * or by programme and dates, both on the filter index and through the window. They also time
 * working out programme progress, either from the file or from entries already loaded. main sets
 * up the QApplication and a throwaway settings path before any benchmark runs.
 */
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>
#include <random>

#include "features/feature_catalog.h"
#include "log/entry_filter.h"
#include "log/log_book.h"
#include "log/log_store.h"
#include "log/log_window.h"
#include "log/programme.h"
#include "map/shipped_feature_table.h"
#include "settings/settings_store.h"

namespace {

// BM_OpenTenThousandEntries fails the run if the book comes back with any other count.
constexpr int kEntries = 10000;
constexpr Instant kFirst = Instant::FromUnixSeconds(1577836800);  // 2020-01-01T00:00:00Z

// Loaded once per process and shared, so Context's feature list and the entry generator index the
// same features.
const FeatureCatalog& Catalog() {
  static const FeatureCatalog kCatalog =
      LoadFeatureCatalog(SELENARA_SOURCE_DIR, ShippedFeatureTable::Load().rows);
  return kCatalog;
}

LogContext Context(const QString& path) {
  LogContext context;
  // Returns a reference into the static catalog, so the vector outlives every LogBook.
  context.features = []() -> const std::vector<NamedFeature>& { return Catalog().features; };
  context.place = [] { return LogPlace{{51.48, 0.0}, "Greenwich", QTimeZone("Europe/London")}; };
  // A fixed now keeps each run's results the same whenever it runs.
  context.now = [] { return kFirst; };
  context.logPath = path;
  context.programmesPath = QStringLiteral(SELENARA_SOURCE_DIR "/data/programmes.txt");
  return context;
}

// A log of ten thousand nights: a few years of an active observer's entries, one to three
// features each (half from the programmes), notes of a few lines, three instruments.
const QString& TenThousandEntries() {
  // Static, so the folder and the file in it live until the process exits; the lambda below runs
  // once, on the first call.
  static QTemporaryDir folder;
  static const QString path = [] {
    const QString file = folder.filePath(QStringLiteral("log.sqlite"));
    LogStore store(file);
    store.Open();
    QString problem;
    // Saved before the entries are built, because each entry reads scopes[i % 3].id after
    // SaveTelescope has had the telescope by non-const reference.
    Telescope scopes[] = {{0, "Dob 200/1200", 200, 1200, TelescopeKind::Newtonian},
                          {0, "ED80", 80, 600, TelescopeKind::Refractor, true},
                          {0, "10x50", 50, 0, TelescopeKind::Binoculars, false, 10, 6.5}};
    for (Telescope& t : scopes) store.SaveTelescope(t, &problem);
    const LoggedFeatures features(Catalog().features);
    const ProgrammesRead programmes = LoadProgrammes(SELENARA_SOURCE_DIR "/data/programmes.txt");
    // The fixed seed makes the generated log the same on every run.
    std::mt19937 random(7);
    std::vector<ImportedEntry> entries(kEntries);
    for (int i = 0; i < kEntries; ++i) {
      LogEntry& e = entries[i].entry;
      // Entries start 9000 s (2.5 h) apart, plus up to an hour of jitter; entry 10 starts 90000 to
      // 93599 s after kFirst, so the ten thousand span about 2.85 years.
      e.start = kFirst.PlusSeconds(i * 9000.0 + random() % 3600);
      e.end = e.start.PlusSeconds(1800);
      e.site = {51.48, 0.0};
      e.placeName = "Greenwich";
      e.zoneId = "Europe/London";
      e.telescopeId = scopes[i % 3].id;
      // random() % 5 gives 0..4, so seeing and transparency run from 1 to 5.
      e.seeing = 1 + random() % 5;
      e.transparency = 1 + random() % 5;
      e.notes =
          "Seeing steady after midnight; the shadows on the floor long and sharp.\n"
          "Notes on a second line, with \"quotes\", commas and more.";
      const int count = 1 + random() % 3;
      for (int f = 0; f < count; ++f) {
        // Half of the picks come from the first programme's items, looked up by key; the rest may
        // be any catalog index.
        if (random() % 2 == 0) {
          const std::vector<ProgrammeItem>& items = programmes.programmes[0].items;
          const std::string& key = items[random() % items.size()].key;
          e.features.push_back(features.Logged(*features.IndexOfKey(key)));
        } else {
          e.features.push_back(features.Logged(random() % Catalog().features.size()));
        }
        e.features.back().sunAltitudeDeg = 5.0;
      }
      e.figures = {10.0, 0.5, 8.0, 1.0, -2.0, 40.0};
    }
    store.ImportEntries(entries, &problem);
    return file;
  }();
  return path;
}

// What the log window does when it first shows: open the file, read every entry and the
// instruments, fold the names for the filter.
void BM_OpenTenThousandEntries(benchmark::State& state) {
  const QString& path = TenThousandEntries();
  for (auto _ : state) {
    LogBook book(Context(path));
    // A default EntryFilter is applied, so the first filtering is timed together with the opening.
    benchmark::DoNotOptimize(book.FilterIndex().Filter({}).size());
    // Checked inside the loop, so a partial log is reported instead of being timed as fast.
    if (book.Entries().size() != kEntries) state.SkipWithError("entries missing");
  }
}
BENCHMARK(BM_OpenTenThousandEntries)->Unit(benchmark::kMillisecond);

// The same through the window: shown, its table filled.
void BM_ShowTheLogWindow(benchmark::State& state) {
  const QString& path = TenThousandEntries();
  for (auto _ : state) {
    LogBook book(Context(path));
    LogWindow window(book);
    window.show();
    // Lets the shown window handle its pending events, so the table is filled before its row count
    // is read.
    QApplication::processEvents();
    benchmark::DoNotOptimize(window.Table()->model()->rowCount());
  }
}
BENCHMARK(BM_ShowTheLogWindow)->Unit(benchmark::kMillisecond);

// Typing into the filter: each key filters the whole log again.
void BM_FilterByFeature(benchmark::State& state) {
  // The book is opened once outside the loop, so only the filtering is timed.
  LogBook book(Context(TenThousandEntries()));
  const EntryFilterIndex& index = book.FilterIndex();
  const char* const keys[] = {"c", "co", "cop", "cope", "coper"};
  std::size_t key = 0;
  for (auto _ : state) {
    EntryFilter filter;
    // The keys cycle through five prefixes, so each pass filters on a different length.
    filter.featureText = keys[key++ % 5];
    benchmark::DoNotOptimize(index.Filter(filter).size());
  }
}
BENCHMARK(BM_FilterByFeature)->Unit(benchmark::kMillisecond);

// A programme and a date range together.
void BM_FilterByProgrammeAndDates(benchmark::State& state) {
  LogBook book(Context(TenThousandEntries()));
  const EntryFilterIndex& index = book.FilterIndex();
  EntryFilter filter;
  // A 600-day range that starts 300 days in; at one entry per 2.5 h it holds about 5760 entries.
  filter.from = kFirst.PlusDays(300);
  filter.until = kFirst.PlusDays(900);
  // emplace switches the optional key set on, empty, before the programme's keys go in.
  filter.featureKeys.emplace();
  for (const ProgrammeItem& item : book.Programmes().programmes[0].items)
    filter.featureKeys->insert(item.key);
  for (auto _ : state) benchmark::DoNotOptimize(index.Filter(filter).size());
}
BENCHMARK(BM_FilterByProgrammeAndDates)->Unit(benchmark::kMillisecond);

// The filter through the window: the table filled again for each key.
void BM_FilterTheWindow(benchmark::State& state) {
  LogBook book(Context(TenThousandEntries()));
  LogWindow window(book);
  window.show();
  QApplication::processEvents();
  const char* const keys[] = {"c", "co", "cop", "cope", "coper"};
  std::size_t key = 0;
  for (auto _ : state) {
    window.SetFeatureFilter(QString::fromLatin1(keys[key++ % 5]));
    // Processing events after each key lets the table refill inside the timed pass.
    QApplication::processEvents();
  }
}
BENCHMARK(BM_FilterTheWindow)->Unit(benchmark::kMillisecond);

// Progress of the hundred from the log's sightings, read from the file as --programme does.
void BM_ProgrammeProgressFromTheFile(benchmark::State& state) {
  LogStore store(TenThousandEntries());
  store.Open();
  const ProgrammesRead read = LoadProgrammes(SELENARA_SOURCE_DIR "/data/programmes.txt");
  for (auto _ : state) {
    QString problem;
    // Read from the store on every pass, so the file read is timed along with the tally.
    const auto sightings = store.FeatureSightings(&problem);
    benchmark::DoNotOptimize(ProgressOf(read.programmes[0], *sightings).seen);
  }
}
BENCHMARK(BM_ProgrammeProgressFromTheFile)->Unit(benchmark::kMillisecond);

// The same from the entries the window already holds.
void BM_ProgrammeProgressInTheWindow(benchmark::State& state) {
  LogBook book(Context(TenThousandEntries()));
  // Called once before timing, so the entries are in hand and the loop times only ProgressOf over
  // book.Seen().
  book.Entries();
  const Programme& hundred = book.Programmes().programmes[0];
  for (auto _ : state) benchmark::DoNotOptimize(ProgressOf(hundred, book.Seen()).seen);
}
BENCHMARK(BM_ProgrammeProgressInTheWindow)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Set before QApplication is built, so windows are drawn offscreen without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir settings;
  // Points the settings at a temporary file, so runs never touch the user's own; the folder lives
  // until main returns.
  SettingsStore::SetProgramPathForTesting(settings.filePath(QStringLiteral("Selenara.ini")));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
