/*
 * Runs the command-line side of the observing log: printing the log as a report or as CSV,
 * importing a CSV file into the store, and listing programmes or one programme's progress with
 * each item's next good window. Each entry point reads its options with ReadCommandArguments,
 * returns 0, 1 or 2 as the exit status, and opens the log's store for reading only when the log
 * file already exists. Load fills a LoadedLog with either the sightings alone or the entries and
 * the three instrument lists. For one named programme, NextWindows spreads the window searches
 * over up to four threads, each writing only its own slots of the result.
 */
#include "log/log_commands.h"

#include <QDir>
#include <QFileInfo>
#include <QTimeZone>
#include <algorithm>
#include <ostream>
#include <thread>

#include "features/search_text.h"
#include "log/instrument_index.h"
#include "log/log_csv.h"
#include "log/log_report.h"
#include "log/log_store.h"
#include "log/logged_features.h"
#include "log/programme.h"
#include "log/programme_plan.h"
#include "text/file_bytes.h"
#include "text/message_excerpt.h"
#include "text/number_text.h"
#include "tonight/command_arguments.h"

namespace {

constexpr int kDone = 0;
constexpr int kFailed = 1;
constexpr int kBadArguments = 2;
// A log file to import larger than this is not one; it is refused before it is read.
constexpr std::size_t kLargestImportBytes = 256u << 20;

// Seconds east of UTC in the named zone at that instant, so daylight saving in force at the time
// is counted. An id Qt does not know gives 0, and the time is shown as UTC.
int ZoneOffset(const std::string& zoneId, Instant instant) {
  const QTimeZone zone(QByteArray::fromStdString(zoneId));
  if (!zone.isValid()) return 0;
  return zone.offsetFromUtc(
      QDateTime::fromSecsSinceEpoch(static_cast<qint64>(instant.UnixSeconds()), QTimeZone::utc()));
}

std::string Text(const QString& text) {
  return text.toStdString();
}

// The store's entries and instruments; false with a line on err when it cannot be read.
struct LoadedLog {
  std::vector<LogEntry> entries;
  InstrumentIndex instruments;
  Sightings sightings;
};

// With sightingsOnly set, only the feature sightings are read and the entries and instruments stay
// empty; otherwise all four lists are read and the sightings stay empty.
bool Load(LogStore& store, LoadedLog& log, bool sightingsOnly, std::ostream& err) {
  QString problem;
  if (sightingsOnly) {
    const auto sightings = store.FeatureSightings(&problem);
    if (!sightings) {
      err << "selenara: " << Text(problem) << '\n';
      return false;
    }
    log.sightings = *sightings;
    return true;
  }
  // All four reads are made before any is checked, and they share one problem string, which is
  // what gets printed when any of them fails.
  auto entries = store.Entries(&problem);
  auto telescopes = store.Telescopes(&problem);
  auto eyepieces = store.Eyepieces(&problem);
  auto barlows = store.Barlows(&problem);
  if (!entries || !telescopes || !eyepieces || !barlows) {
    err << "selenara: " << Text(problem) << '\n';
    return false;
  }
  // The lists are moved in only after all four reads succeeded, so on failure `log` is left as it
  // was.
  log.entries = std::move(*entries);
  log.instruments =
      InstrumentIndex(std::move(*telescopes), std::move(*eyepieces), std::move(*barlows));
  return true;
}

// Nothing is made to answer a question about a log that does not exist yet.
bool LogExists(const QString& path) {
  // QFileInfo::exists follows links and is false for a dangling one, so isSymLink is also checked:
  // such a path still counts as an existing log and is opened.
  return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

std::string Json(const std::string& text) {
  return JsonText(text);
}

// An absent instant becomes JSON null; a present one becomes its quoted ISO text.
std::string JsonInstant(const std::optional<Instant>& instant) {
  return instant ? Json(instant->IsoText()) : std::string("null");
}

// Both names go through SearchText::Fold before comparing, so a name differing only in what Fold
// removes still matches. The first match in file order wins.
const Programme* FindProgramme(const std::vector<Programme>& programmes, const std::string& name) {
  for (const Programme& p : programmes) {
    if (SearchText::Fold(p.name) == SearchText::Fold(name)) return &p;
  }
  return nullptr;
}

// Names in file order, joined by ", ", for the message when a programme is not found. It is empty
// when there are no programmes.
std::string ProgrammeNames(const std::vector<Programme>& programmes) {
  std::string names;
  for (const Programme& p : programmes) names += (names.empty() ? "" : ", ") + p.name;
  return names;
}

// Each item's next window, worked out over the cores: each search is independent.
std::vector<std::optional<PlanWindow>> NextWindows(const Programme& programme,
                                                   const LoggedFeatures& features,
                                                   const ObserverSite& site, Instant from) {
  // One slot per item, in item order. A slot stays empty when the item's key is not in the
  // catalogue.
  std::vector<std::optional<PlanWindow>> windows(programme.items.size());
  // hardware_concurrency may be 0 when unknown. The max keeps at least one thread and the min caps
  // them at four: 8 cores give 4 threads, and 0 gives 1.
  const unsigned threads = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    // Thread t takes items t, t+threads, t+2×threads and so on. With 3 threads and 7 items, thread
    // 0 does 0, 3 and 6, thread 1 does 1 and 4, and thread 2 does 2 and 5. The slots never
    // overlap, so no lock is taken.
    workers.emplace_back([&, t] {
      for (std::size_t i = t; i < programme.items.size(); i += threads) {
        if (const NamedFeature* feature = features.ByKey(programme.items[i].key))
          windows[i] = NextGoodWindow(programme.items[i], *feature, site, from);
      }
    });
  }
  // The workers capture `windows` and the arguments by reference, so all of them must be joined
  // before returning.
  for (std::thread& w : workers) w.join();
  return windows;
}

}  // namespace

// Accepts only the flags --log and --csv. When no log file exists, nothing is opened or created,
// and an empty report or a CSV header alone is printed.
int RunLogCommand(const std::vector<std::string>& args, const LogCommandContext& context,
                  std::ostream& out, std::ostream& err) {
  const auto a = ReadCommandArguments(args, {}, {"--log", "--csv"}, err);
  if (!a) return kBadArguments;
  static const std::vector<NamedFeature> kNone;
  // Without a catalogue, features are looked up in an empty list, and entries show what
  // LoggedFeatures gives for unknown features.
  const LoggedFeatures features(context.features ? *context.features : kNone);
  LoadedLog log;
  if (LogExists(context.logPath)) {
    LogStore store(context.logPath);
    if (!Load(store, log, false, err)) return kFailed;
  }
  // Each entry's instrument names come from the loaded index. The lambda holds `log` by reference
  // and is used only within this call.
  const InstrumentNamer names = [&log](const LogEntry& e) { return log.instruments.NamesOf(e); };
  // --csv picks the CSV form. Otherwise the report is written, and it is given ZoneOffset to show
  // times in each entry's zone.
  if (a->flags.count("--csv"))
    out << LogCsvText(log.entries, features, names);
  else
    out << LogReportText(log.entries, features, names, ZoneOffset);
  return kDone;
}

// The whole file is read and parsed before the store is touched. The store is then asked to import
// every entry in one call, so a failure at either stage adds nothing. Unlike the other commands,
// the store is opened here without checking that the log exists.
int RunLogImportCommand(const std::vector<std::string>& args, const LogCommandContext& context,
                        std::ostream& out, std::ostream& err) {
  const auto a = ReadCommandArguments(args, {"--log-import"}, {}, err);
  if (!a) return kBadArguments;
  const std::string& path = a->values.at("--log-import");
  if (path.empty()) {
    err << "selenara: --log-import needs a file name\n";
    return kBadArguments;
  }
  // The byte limit makes an oversized file fail with status 1 before its contents are held in
  // memory.
  const FileBytes file = ReadFileBytes(path, kLargestImportBytes);
  if (!file.ok) {
    err << "selenara: " << file.error << '\n';
    return kFailed;
  }
  static const std::vector<NamedFeature> kNone;
  const LoggedFeatures features(context.features ? *context.features : kNone);
  // Imported entries get the zone id "UTC" for showing their times.
  LogCsvImport read = ReadLogCsv(file.bytes, path, features, "UTC");
  if (!read.error.empty()) {
    err << "selenara: " << read.error << "; nothing was added\n";
    return kFailed;
  }
  LogStore store(context.logPath);
  QString problem;
  if (!store.ImportEntries(read.entries, &problem)) {
    err << "selenara: " << Text(problem) << " Nothing was added.\n";
    return kFailed;
  }
  // "entry" is used only for exactly one, so an empty import prints "Added 0 entries".
  out << "Added " << read.entries.size() << (read.entries.size() == 1 ? " entry" : " entries")
      << " to " << Text(QDir::toNativeSeparators(context.logPath)) << ".\n";
  return kDone;
}

// Without a programme name, every programme is listed with how many of its items are seen; --from,
// --lat and --lon are refused there because they only steer the window search. With a name, each
// item gets its seen state, last sighting and next good window from the given date and site.
int RunProgrammeCommand(const std::vector<std::string>& args, const LogCommandContext& context,
                        std::ostream& out, std::ostream& err) {
  const auto a =
      ReadCommandArguments(args, {"--programme", "--from", "--lat", "--lon"}, {"--json"}, err);
  if (!a) return kBadArguments;
  // The programmes file is read first, so a broken file fails with status 1 even when the
  // arguments would also be wrong.
  const ProgrammesRead read = LoadProgrammes(context.programmesPath);
  if (!read.error.empty()) {
    err << "selenara: " << read.error << '\n';
    return kFailed;
  }
  // An absent or empty --programme value both lead to the listing of all programmes.
  const std::string name = a->Has("--programme") ? a->values.at("--programme") : std::string();
  const bool json = a->flags.count("--json") > 0;
  const Programme* programme = nullptr;
  if (!name.empty()) {
    programme = FindProgramme(read.programmes, name);
    if (!programme) {
      err << "selenara: no programme \"" << MessageExcerpt(name)
          << "\"; the programmes are: " << ProgrammeNames(read.programmes) << '\n';
      return kBadArguments;
    }
  } else if (a->Has("--from") || a->Has("--lat") || a->Has("--lon")) {
    err << "selenara: --from, --lat and --lon go with a programme's name\n";
    return kBadArguments;
  }
  // --from defaults to today's UTC date taken from context.now. The site defaults to a
  // value-initialised ObserverSite.
  const auto fromDate = ReadDateOption(*a, "--from", context.now.UtcDate(), err);
  if (!fromDate) return kBadArguments;
  const auto site = ReadSiteOptions(*a, ObserverSite{}, err);
  if (!site) return kBadArguments;

  LoadedLog log;
  if (LogExists(context.logPath)) {
    LogStore store(context.logPath);
    // Progress needs only the sightings, so Load reads them alone. A missing log counts every item
    // as unseen.
    if (!Load(store, log, true, err)) return kFailed;
  }
  if (!programme) {
    // The JSON listing is written piece by piece, with a comma before every programme but the
    // first.
    if (json) out << "{\"programmes\":[";
    for (std::size_t i = 0; i < read.programmes.size(); ++i) {
      const Programme& p = read.programmes[i];
      const ProgrammeProgress progress = ProgressOf(p, log.sightings);
      if (json) {
        out << (i ? "," : "") << "{\"name\":" << Json(p.name)
            << ",\"description\":" << Json(p.description) << ",\"items\":" << p.items.size()
            << ",\"seen\":" << progress.seen << "}";
      } else {
        out << p.name << ": " << progress.seen << " of " << p.items.size() << " seen. "
            << p.description << '\n';
      }
    }
    if (json) out << "]}\n";
    return kDone;
  }

  static const std::vector<NamedFeature> kNone;
  const LoggedFeatures features(context.features ? *context.features : kNone);
  const ProgrammeProgress progress = ProgressOf(*programme, log.sightings);
  const Instant from = Instant::FromUtc(*fromDate);
  const std::vector<std::optional<PlanWindow>> windows =
      NextWindows(*programme, features, *site, from);
  // The catalogue's name of the feature, or the raw key when the catalogue does not know it.
  const auto nameOf = [&](const ProgrammeItem& item) {
    const NamedFeature* feature = features.ByKey(item.key);
    return feature ? feature->name : item.key;
  };
  if (json) {
    out << "{\"programme\":{\"name\":" << Json(programme->name)
        << ",\"description\":" << Json(programme->description)
        << "},\"observer\":{\"lat_deg\":" << JsonNumberText(site->latitudeDeg, 4)
        << ",\"lon_deg\":" << JsonNumberText(site->longitudeDeg, 4)
        << "},\"from\":" << Json(from.IsoText()) << ",\"seen\":" << progress.seen
        << ",\"total\":" << programme->items.size() << ",\"items\":[";
    // Items, progress.items and windows are read by the same index i, one element per programme
    // item.
    for (std::size_t i = 0; i < programme->items.size(); ++i) {
      const ProgrammeItem& item = programme->items[i];
      const ItemProgress& p = progress.items[i];
      out << (i ? "," : "") << "{\"name\":" << Json(nameOf(item)) << ",\"key\":" << Json(item.key)
          << ",\"seen\":" << (p.seen ? "true" : "false")
          << ",\"last_seen\":" << JsonInstant(p.lastSeen) << ",\"next_window\":";
      if (windows[i]) {
        out << "{\"start\":" << Json(windows[i]->start.IsoText())
            << ",\"end\":" << Json(windows[i]->end.IsoText()) << "}";
      } else {
        out << "null";
      }
      out << ",\"difficulty\":" << item.difficulty << ",\"instrument\":" << Json(item.instrument)
          << ",\"light\":" << Json(LightText(item.light)) << ",\"reason\":" << Json(item.reason)
          << "}";
    }
    out << "]}\n";
    return kDone;
  }
  out << programme->name << ": " << progress.seen << " of " << programme->items.size()
      << " seen. Next windows from " << from.IsoText() << " for "
      << FixedNumberText(site->latitudeDeg, 2) << ", " << FixedNumberText(site->longitudeDeg, 2)
      << " (UTC).\n";
  // Each line shows "[x]" or "[ ]", the name and the item's notes. The last sighting is shown as
  // the first ten characters of its ISO text, its date. Then comes the next window, or the length
  // of the search that found none.
  for (std::size_t i = 0; i < programme->items.size(); ++i) {
    const ProgrammeItem& item = programme->items[i];
    const ItemProgress& p = progress.items[i];
    out << (p.seen ? "[x] " : "[ ] ") << nameOf(item) << "  (" << item.difficulty << ", "
        << item.instrument << ", " << LightText(item.light) << ")";
    if (p.lastSeen) out << "  last seen " << p.lastSeen->IsoText().substr(0, 10);
    if (windows[i])
      out << "  next " << windows[i]->start.IsoText() << " to " << windows[i]->end.IsoText();
    else
      out << "  no window in " << static_cast<int>(kProgrammeSearchDays) << " days";
    out << '\n';
  }
  return kDone;
}
