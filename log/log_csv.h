#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "log/log_entry.h"
#include "log/logged_features.h"

// The log as comma-separated values: one header record, then a record an entry, every cell
// in the columns below. Several features share the cell "features", separated by "; ", and
// their Sun altitudes likewise. Instants are "YYYY-MM-DDTHH:MM:SSZ"; numbers have a decimal
// point; seeing is 1 (Antoniadi I) to 5 (V); an empty cell is a value not given.
const std::vector<std::string>& LogCsvColumns();

// The names of an entry's instruments as a file gives them: the telescope, and the eyepiece
// followed by " + " and the Barlow's name when one was used.
struct EntryInstrumentNames {
  std::string telescope;
  std::string eyepiece;
};
using InstrumentNamer = std::function<EntryInstrumentNames(const LogEntry& entry)>;

// The whole file: the header and one record an entry, in the order given.
std::string LogCsvText(const std::vector<LogEntry>& entries, const LoggedFeatures& features,
                       const InstrumentNamer& instruments);
std::string LogCsvRecord(const LogEntry& entry, const LoggedFeatures& features,
                         const EntryInstrumentNames& instruments);

// An entry read from a file, its instruments still by name.
struct ImportedEntry {
  LogEntry entry;
  std::size_t line = 0;
  std::string telescope;
  std::string eyepiece;
};

struct LogCsvImport {
  std::vector<ImportedEntry> entries;
  // Empty when every record is sound; else "FILE line n: what" for the first that is not,
  // and nothing is to be added.
  std::string error;
};

// Reads a file of the columns above (the header must name them, in that order). The figures'
// columns are not read: they are worked out again for each entry's instant and place. Each
// feature is found by name or "key:" and key; a "key:" the catalogue no longer knows is kept
// as it is. Imported entries show their times in `zoneId`.
LogCsvImport ReadLogCsv(std::string_view text, const std::string& fileName,
                        const LoggedFeatures& features, const std::string& zoneId);

// The eyepiece cell split into the eyepiece and a Barlow: at the last " + " when
// `isBarlow` says the text after it names one; otherwise all eyepiece.
struct EyepieceCell {
  std::string eyepiece;
  std::string barlow;
};
EyepieceCell SplitEyepieceCell(const std::string& cell,
                               const std::function<bool(const std::string&)>& isBarlow);
