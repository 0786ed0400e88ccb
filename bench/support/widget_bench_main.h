#pragma once

#include <benchmark/benchmark.h>

#include <QApplication>

// main() for benchmarks that build real windows: the run happens inside a QApplication, drawn
// offscreen unless QT_QPA_PLATFORM names a real display.
inline int RunWidgetBenchmarks(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
