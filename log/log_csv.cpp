/*
 * Converts log entries to and from comma-separated text in the fixed column order of
 * LogCsvColumns. Writing fills one cell per Column value: features and their Sun altitudes share
 * two cells, joined by "; " in the same order, and unset or non-finite values become empty cells.
 * Reading checks UTF-8, the CSV syntax, the header, then every record cell by cell, stopping at
 * the first problem with the file's name and line and no entries. The figure columns are never
 * read back; WorkOutFigures recomputes them for each entry from its start and site.
 */
#include "log/log_csv.h"

#include <cmath>

#include "instruments/instrument_profiles.h"
#include "log/csv_table.h"
#include "log/entry_figures.h"
#include "log/valid_utf8.h"
#include "text/message_excerpt.h"
#include "text/number_text.h"

namespace {

// Each value indexes a cell, so the order must match the names in LogCsvColumns. kColumnCount is
// the number of columns, 18.
enum Column {
  kStart,
  kEnd,
  kFeatures,
  kLatitude,
  kLongitude,
  kInstrument,
  kEyepiece,
  kMagnification,
  kSeeing,
  kTransparency,
  kNotes,
  kColongitude,
  kIlluminated,
  kAge,
  kLibrationLat,
  kLibrationLon,
  kMoonAltitude,
  kFeatureSun,
  kColumnCount
};

constexpr char kListSeparator[] = "; ";
constexpr char kBarlowSeparator[] = " + ";

// A non-finite value writes an empty cell, which a reader takes as a value not given.
std::string Number(double value, int decimals) {
  return std::isfinite(value) ? FixedNumberText(value, decimals) : std::string();
}

// Zero or below means not given and writes an empty cell, so a seeing of 0 gives "".
std::string Whole(int value) {
  return value > 0 ? std::to_string(value) : std::string();
}

// Always at least one part: "" gives {""}, "a; b" gives {"a", "b"}, and a trailing separator adds
// an empty last part.
std::vector<std::string> Split(std::string_view text, std::string_view separator) {
  std::vector<std::string> parts;
  for (;;) {
    const std::size_t at = text.find(separator);
    parts.emplace_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + separator.size());
  }
}

// Cell text shown in a message is cut by MessageExcerpt and put in quotes.
std::string Quoted(std::string_view text) {
  return "\"" + MessageExcerpt(text) + "\"";
}

}  // namespace

const std::vector<std::string>& LogCsvColumns() {
  static const std::vector<std::string> kColumns = {"start_utc",
                                                    "end_utc",
                                                    "features",
                                                    "site_lat_deg",
                                                    "site_lon_deg",
                                                    "instrument",
                                                    "eyepiece",
                                                    "magnification",
                                                    "seeing",
                                                    "transparency",
                                                    "notes",
                                                    "colongitude_deg",
                                                    "illuminated_fraction",
                                                    "age_days",
                                                    "libration_lat_deg",
                                                    "libration_lon_deg",
                                                    "moon_altitude_deg",
                                                    "feature_sun_altitude_deg"};
  return kColumns;
}

std::string LogCsvRecord(const LogEntry& e, const LoggedFeatures& features,
                         const EntryInstrumentNames& instruments) {
  std::vector<std::string> cells(kColumnCount);
  cells[kStart] = e.start.IsoText();
  cells[kEnd] = e.end ? e.end->IsoText() : std::string();
  // Names and altitudes are built together, so the i-th altitude belongs to the i-th feature in
  // their two cells.
  std::string names, altitudes;
  for (std::size_t i = 0; i < e.features.size(); ++i) {
    if (i > 0) {
      names += kListSeparator;
      altitudes += kListSeparator;
    }
    names += features.FileName(e.features[i]);
    altitudes += Number(e.features[i].sunAltitudeDeg, 2);
  }
  // Free-text cells pass through GuardedText; numeric cells, including the altitudes, are written
  // as they are.
  cells[kFeatures] = GuardedText(names);
  cells[kLatitude] = PlainNumberText(e.site.latitudeDeg);
  cells[kLongitude] = PlainNumberText(e.site.longitudeDeg);
  cells[kInstrument] = GuardedText(instruments.telescope);
  cells[kEyepiece] = GuardedText(instruments.eyepiece);
  // A magnification of 0 means none was given and writes an empty cell; 112.5 writes "112.5".
  cells[kMagnification] = e.magnification > 0 ? Number(e.magnification, 1) : std::string();
  cells[kSeeing] = Whole(e.seeing);
  cells[kTransparency] = Whole(e.transparency);
  cells[kNotes] = GuardedText(e.notes);
  cells[kColongitude] = Number(e.figures.colongitudeDeg, 3);
  cells[kIlluminated] = Number(e.figures.illuminatedFraction, 4);
  cells[kAge] = Number(e.figures.ageDays, 3);
  cells[kLibrationLat] = Number(e.figures.librationLatDeg, 3);
  cells[kLibrationLon] = Number(e.figures.librationLonDeg, 3);
  cells[kMoonAltitude] = Number(e.figures.moonAltitudeDeg, 2);
  cells[kFeatureSun] = altitudes;
  return CsvRecord(cells);
}

std::string LogCsvText(const std::vector<LogEntry>& entries, const LoggedFeatures& features,
                       const InstrumentNamer& instruments) {
  std::string text = CsvRecord(LogCsvColumns());
  for (const LogEntry& e : entries)
    text += LogCsvRecord(e, features, instruments ? instruments(e) : EntryInstrumentNames{});
  return text;
}

EyepieceCell SplitEyepieceCell(const std::string& cell,
                               const std::function<bool(const std::string&)>& isBarlow) {
  // rfind makes only the last " + " count. In "Plossl 10 + 2x + 3x", only "3x" is offered to
  // isBarlow, and if accepted the eyepiece is "Plossl 10 + 2x". An empty tail, a refused tail or
  // no isBarlow keeps the whole cell as the eyepiece.
  const std::size_t at = cell.rfind(kBarlowSeparator);
  if (at != std::string::npos && isBarlow) {
    const std::string barlow = cell.substr(at + std::string_view(kBarlowSeparator).size());
    if (!barlow.empty() && isBarlow(barlow)) return {cell.substr(0, at), barlow};
  }
  return {cell, {}};
}

LogCsvImport ReadLogCsv(std::string_view text, const std::string& fileName,
                        const LoggedFeatures& features, const std::string& zoneId) {
  LogCsvImport result;
  // Clearing entries already read makes any error leave nothing to add. `return fail(...)` hands
  // back a copy of the result with the message.
  const auto fail = [&](std::size_t line, const std::string& what) {
    result.entries.clear();
    result.error = fileName + " line " + std::to_string(line) + ": " + what;
    return result;
  };
  if (!IsValidUtf8(text)) {
    // Name the line of the first bad byte.
    std::size_t line = 1, good = 0;
    for (std::size_t end = 0; end <= text.size(); ++end) {
      if (end == text.size() || text[end] == '\n') {
        if (!IsValidUtf8(text.substr(good, end - good))) break;
        good = end + 1;
        ++line;
      }
    }
    return fail(line, "the text is not UTF-8");
  }
  const CsvRead read = ReadCsv(text);
  // A CSV syntax error carries its own line text and is only prefixed with the file name; no
  // entries have been read yet.
  if (!read.error.empty()) {
    result.error = fileName + " " + read.error;
    return result;
  }
  if (read.records.empty()) return fail(1, "the file is empty; a log file starts with its header");
  // The header must equal the column names exactly, in order and with no extra cells.
  if (read.records.front().cells != LogCsvColumns())
    return fail(read.records.front().line,
                "the header is not that of a log file (start_utc,end_utc,features,...)");

  // r starts at 1 to skip the header. Messages use record.line, the line the reader gave the
  // record.
  for (std::size_t r = 1; r < read.records.size(); ++r) {
    const CsvRecordRead& record = read.records[r];
    const std::vector<std::string>& cells = record.cells;
    if (cells.size() != kColumnCount)
      return fail(record.line, std::to_string(cells.size()) + " cells where a log record has " +
                                   std::to_string(kColumnCount));
    ImportedEntry imported;
    imported.line = record.line;
    LogEntry& e = imported.entry;
    e.zoneId = zoneId;
    const std::optional<Instant> start = Instant::FromIsoText(cells[kStart]);
    if (!start)
      return fail(record.line,
                  "start_utc " + Quoted(cells[kStart]) + " is not YYYY-MM-DDTHH:MM:SSZ");
    e.start = *start;
    if (!cells[kEnd].empty()) {
      const std::optional<Instant> end = Instant::FromIsoText(cells[kEnd]);
      if (!end)
        return fail(record.line, "end_utc " + Quoted(cells[kEnd]) + " is not YYYY-MM-DDTHH:MM:SSZ");
      e.end = *end;
    }
    // Both bounds are inclusive: 90 and -180 pass, while 90.5 and an unparsable cell fail.
    const std::optional<double> lat = ParseDecimalNumber(cells[kLatitude]);
    const std::optional<double> lon = ParseDecimalNumber(cells[kLongitude]);
    if (!lat || std::fabs(*lat) > 90.0)
      return fail(record.line,
                  "site_lat_deg " + Quoted(cells[kLatitude]) + " is not a latitude from -90 to 90");
    if (!lon || std::fabs(*lon) > 180.0)
      return fail(record.line, "site_lon_deg " + Quoted(cells[kLongitude]) +
                                   " is not a longitude from -180 to 180");
    e.site = {*lat, *lon};

    const std::string names = TextFromCell(cells[kFeatures]);
    if (names.empty()) return fail(record.line, "no feature is named");
    std::vector<const NamedFeature*> located;
    // A name is first looked up in the catalogue. Failing that, it must start with kKeyPrefix
    // followed by text LooksLikeFeatureKey accepts; a name without the prefix gives an empty key
    // for that check.
    for (const std::string& name : Split(names, kListSeparator)) {
      if (const std::optional<std::size_t> index = features.Find(name)) {
        e.features.push_back(features.Logged(*index));
        located.push_back(&features.Features()[*index]);
        continue;
      }
      const std::string_view prefix = LoggedFeatures::kKeyPrefix;
      const std::string key =
          name.substr(0, prefix.size()) == prefix ? name.substr(prefix.size()) : std::string();
      if (!LooksLikeFeatureKey(key))
        return fail(record.line, "no feature is called " + Quoted(name));
      // A feature of an older catalogue: kept by its key.
      e.features.push_back({key, key, kNotWorkedOut});
      // `located` runs parallel to e.features. A null entry tells WorkOutFigures that this feature
      // has no catalogue entry.
      located.push_back(nullptr);
    }

    imported.telescope = TextFromCell(cells[kInstrument]);
    imported.eyepiece = TextFromCell(cells[kEyepiece]);
    // The limit leaves room for two instrument names and the three characters of " + ". Tabs,
    // carriage returns and newlines are refused in either cell.
    for (const std::string* name : {&imported.telescope, &imported.eyepiece}) {
      // The eyepiece cell may hold an eyepiece's and a Barlow's name.
      if (name->size() > 2 * kLongestInstrumentName + 3 ||
          name->find_first_of("\r\n\t") != std::string::npos)
        return fail(record.line,
                    "the instrument " + Quoted(*name) + " is too long or holds a line break");
    }
    if (!cells[kMagnification].empty()) {
      const std::optional<double> m = ParseDecimalNumber(cells[kMagnification]);
      // Written as !(*m > 0) so that 0, negatives and any non-number the parser yields all fail.
      if (!m || !(*m > 0))
        return fail(record.line,
                    "magnification " + Quoted(cells[kMagnification]) + " is not a positive number");
      e.magnification = *m;
    }
    // Seeing takes digits "1" to "5" or the numerals "I" to "V". Index s - 1 stays within the five
    // numerals only while kWorstSeeing is at most 5.
    static const char* const kNumerals[] = {"I", "II", "III", "IV", "V"};
    if (!cells[kSeeing].empty()) {
      for (int s = 1; s <= kWorstSeeing; ++s) {
        if (cells[kSeeing] == std::to_string(s) || cells[kSeeing] == kNumerals[s - 1]) e.seeing = s;
      }
      // A cell such as "6" or "ii" matches nothing and leaves seeing unset, which this check
      // refuses.
      if (e.seeing == kSeeingNotGiven)
        return fail(record.line, "seeing " + Quoted(cells[kSeeing]) + " is not 1 to 5 (I to V)");
    }
    if (!cells[kTransparency].empty()) {
      // Transparency takes digits alone, and a cell matching none is refused the same way.
      for (int t = 1; t <= kBestTransparency; ++t) {
        if (cells[kTransparency] == std::to_string(t)) e.transparency = t;
      }
      if (e.transparency == kSeeingNotGiven)
        return fail(record.line, "transparency " + Quoted(cells[kTransparency]) + " is not 1 to 5");
    }
    e.notes = TextFromCell(cells[kNotes]);
    // The whole entry is checked once its cells pass, which catches things like an end before the
    // start or a feature named twice.
    if (const std::string problem = EntryProblem(e); !problem.empty())
      return fail(record.line, problem);
    // Figures are worked out only for a sound entry, from its start, its site and the parallel
    // `located` list.
    WorkOutFigures(e, located);
    result.entries.push_back(std::move(imported));
  }
  return result;
}
