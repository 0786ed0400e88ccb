#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <fstream>
#include <iterator>

#include "database/feature_database_window.h"
#include "features/category_file.h"
#include "widgets/program_folder.h"

namespace {

const std::string kProgramFolder = SELENARA_SOURCE_DIR;
constexpr char kCratersFile[] = "/data/moondata.001";

// A category several times the size of the craters list, for the grid's headroom.
constexpr int kLargeRows = 10000;

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The time to parse the full craters file already in memory.
void BM_ParseCratersFile(benchmark::State& state) {
  const std::string bytes = ReadAll(kProgramFolder + kCratersFile);
  if (bytes.empty()) {
    state.SkipWithError("data/moondata.001 is missing");
    return;
  }
  std::size_t rows = 0;
  for (auto _ : state) {
    const auto parsed = CategoryFile::Parse(bytes);
    rows = parsed.size();
    benchmark::DoNotOptimize(parsed.data());
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ParseCratersFile)->Unit(benchmark::kMicrosecond);

// "Database" as the user sees it: the window made and filled with the craters list.
void BM_OpenDatabaseWindow(benchmark::State& state) {
  ProgramFolder::Set(kProgramFolder);
  if (!QFile::exists(QString::fromStdString(kProgramFolder + kCratersFile))) {
    state.SkipWithError("data/moondata.001 is missing");
    return;
  }
  int rows = 0;
  for (auto _ : state) {
    auto* craters = new FeatureDatabaseWindow;
    rows = craters->featureGrid->rowCount();
    craters->show();
    QApplication::processEvents();
    delete craters;
  }
  state.counters["rows"] = rows;
}
BENCHMARK(BM_OpenDatabaseWindow)->Unit(benchmark::kMillisecond);

// A category button on a list of ten thousand rows, then a scroll to its end.
void BM_LargeCategory(benchmark::State& state) {
  QTemporaryDir folder;
  QDir(folder.path()).mkdir(QStringLiteral("data"));
  {
    std::ofstream out(folder.filePath(QStringLiteral("data/moondata.002")).toStdString(),
                      std::ios::binary);
    for (int i = 0; i < kLargeRows; ++i) {
      out << "Feature " << i
          << "\t-12.5\t+97.1\t13\tA description long enough to be cut at "
             "the column's edge, as many are\r\n";
    }
  }
  ProgramFolder::Set(folder.path().toStdString());
  auto* craters =
      new FeatureDatabaseWindow;  // the craters file is missing here: an empty grid and a notice
  craters->show();
  QApplication::processEvents();
  for (auto _ : state) {
    craters->mareButton->click();
    craters->featureGrid->scrollToBottom();
    QApplication::processEvents();
  }
  state.counters["rows"] = craters->featureGrid->rowCount();
  delete craters;
}
BENCHMARK(BM_LargeCategory)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
