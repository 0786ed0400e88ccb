// libFuzzer target for the observing log's CSV reader (--log-import, "Import CSV..."). Seed
// with tests/data/log/ (run with a scratch corpus folder first, so new inputs land there).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "log/csv_table.h"
#include "log/log_csv.h"
#include "log/logged_features.h"

namespace {

// A few features are enough for the names; the figures are worked out for what is read.
const std::vector<NamedFeature>& Features() {
  static const std::vector<NamedFeature> kFeatures = {
      {"Copernicus", 9.62, -20.08, 93}, {"Tycho", -43.3, -11.2, 85}, {"Walter", -33.2, 0.6, 134}};
  return kFeatures;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Records written again read back as they were, and so does a guarded cell.
  const CsvRead read = ReadCsv(text);
  for (const CsvRecordRead& record : read.records) {
    const CsvRead again = ReadCsv(CsvRecord(record.cells));
    if (!again.error.empty() || again.records.size() != 1) {
      // A record of one empty cell writes as a blank line, which holds no record.
      if (!(record.cells.size() == 1 && record.cells[0].empty())) std::abort();
      continue;
    }
    if (again.records[0].cells != record.cells) std::abort();
    for (const std::string& cell : record.cells) {
      if (TextFromCell(GuardedText(cell)) != cell) std::abort();
    }
  }
  // A file read as a log writes back to a log that reads the same entries.
  static const LoggedFeatures features(Features());
  const LogCsvImport log = ReadLogCsv(text, "fuzz.csv", features, "UTC");
  if (log.error.empty()) {
    std::vector<LogEntry> entries;
    for (const ImportedEntry& imported : log.entries) entries.push_back(imported.entry);
    const LogCsvImport back =
        ReadLogCsv(LogCsvText(entries, features, {}), "fuzz.csv", features, "UTC");
    if (!back.error.empty() || back.entries.size() != entries.size()) std::abort();
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (back.entries[i].entry.notes != entries[i].notes) std::abort();
    }
  } else if (!log.entries.empty()) {
    std::abort();
  }
  return 0;
}
