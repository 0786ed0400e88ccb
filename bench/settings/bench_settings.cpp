// What start-up reads of the settings file: opening it, every value the main window restores
// (the place with its real clock, the switches, the window's place) and the place's zone
// offset for today. Aim: under 2 ms.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "settings/remembered_place.h"
#include "settings/settings_store.h"
#include "state/global.h"

namespace {

// A file as a user's would be after a few runs: every key the program writes.
QString WriteFullFile(const QTemporaryDir& folder) {
  const QString path = folder.filePath(QStringLiteral("Selenara/Selenara.ini"));
  SettingsStore store(path);
  RememberPlace(store, RememberedPlace{"-33.87", "+151.22", "-11", "Sydney", "Australia/Sydney"});
  for (const char* key :
       {"Options/tenDegreeLines", "Options/remoteControlOnly", "Options/northernPhaseView",
        "View/nightVision", "View/sunlight", "Tonight/asInTheSky", "Windows/mainMaximised",
        "Windows/tonightMaximised", "Windows/databaseMaximised"}) {
    store.SetFlag(QString::fromLatin1(key), true);
  }
  store.SetInteger(QStringLiteral("Tonight/orientation"), 2);
  for (const char* key : {"Windows/main", "Windows/tonight", "Windows/database"})
    store.SetRectangle(QString::fromLatin1(key), QRect(120, 80, 1024, 768));
  return path;
}

void ReadAsAtStartUp(const QString& path, benchmark::State& state) {
  const CalendarDate today{2026, 12, 13};
  for (auto _ : state) {
    SettingsStore store(path);
    ObserverLocation observer;
    if (const std::optional<RememberedPlace> place = ReadRememberedPlace(store))
      RestorePlace(observer, *place, today);
    bool any = false;
    for (const char* key :
         {"Options/tenDegreeLines", "Options/remoteControlOnly", "Options/northernPhaseView",
          "View/nightVision", "View/sunlight", "Windows/mainMaximised"}) {
      any = store.Flag(QString::fromLatin1(key)).value_or(false) || any;
    }
    benchmark::DoNotOptimize(store.Rectangle(QStringLiteral("Windows/main")));
    benchmark::DoNotOptimize(any);
    benchmark::DoNotOptimize(observer.ObsTimeZone);
  }
}

void BM_ReadFullSettingsFile(benchmark::State& state) {
  const QTemporaryDir folder;
  const QString path = WriteFullFile(folder);
  ReadAsAtStartUp(path, state);
}
BENCHMARK(BM_ReadFullSettingsFile)->Unit(benchmark::kMicrosecond);

// A new user: no file at all.
void BM_ReadNoSettingsFile(benchmark::State& state) {
  const QTemporaryDir folder;
  ReadAsAtStartUp(folder.filePath(QStringLiteral("Selenara/Selenara.ini")), state);
}
BENCHMARK(BM_ReadNoSettingsFile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
