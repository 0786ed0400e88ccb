/*
 * Loads the three tab-separated tables behind the feature catalog and cross-checks them. ReadTsv
 * splits each file into fields, and ReadPinned parses the pinned rectangles. Load reads the listed
 * rows into a map by number, then walks the source rows in order, attaching a gazetteer position,
 * an optional listed row and an optional pinned rectangle to each. The first inconsistency stops
 * loading with a message in *error, and every pinned rectangle must be claimed by some source row.
 */
#include "tools/imagery/feature_catalog.h"

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <utility>

std::optional<std::vector<std::vector<std::string>>> ReadTsv(const std::string& path,
                                                             std::string* error) {
  // Binary mode keeps a '\r' from CRLF line endings at the end of the last field.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = path + ": cannot open";
    return std::nullopt;
  }
  std::vector<std::vector<std::string>> rows;
  std::string line;
  while (std::getline(in, line)) {
    // Only a '#' in the first column marks a comment.
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::string::size_type start = 0;
    for (;;) {
      // Consecutive tabs give empty fields, and a trailing tab gives an empty last field: "a\t\tb"
      // yields {"a", "", "b"}.
      const auto tab = line.find('\t', start);
      fields.push_back(
          line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    rows.push_back(fields);
  }
  return rows;
}

namespace {
// A whole number filling the whole field.
std::optional<int> WholeNumber(const std::string& field) {
  try {
    size_t used = 0;
    // std::stoi skips leading blanks and accepts a sign, so " 12" passes, but "12 " fails because
    // used is 2 of 3. Both exceptions it throws derive from std::logic_error.
    const int value = std::stoi(field, &used);
    if (used == field.size()) return value;
  } catch (const std::logic_error&) {
  }
  return std::nullopt;
}

// The pinned rectangles keyed by row number, each with its name for the cross-check.
std::optional<std::map<int, std::pair<std::string, PinnedRectangle>>> ReadPinned(
    const std::string& path, std::string* error) {
  constexpr size_t kPinnedColumns = 6;  // No, Name, Left, Right, Top, Bottom
  const auto lines = ReadTsv(path, error);
  if (!lines) return std::nullopt;
  std::map<int, std::pair<std::string, PinnedRectangle>> pinned;
  for (size_t i = 0; i < lines->size(); ++i) {
    const auto& f = (*lines)[i];
    // Row numbers count data rows only, since comment and empty lines are already gone.
    const std::string where = path + ": row " + std::to_string(i + 1);
    if (f.size() != kPinnedColumns) {
      *error = where + ": expected 6 fields";
      return std::nullopt;
    }
    constexpr size_t kNumberFields[] = {0, 2, 3, 4, 5};  // No, Left, Right, Top, Bottom
    int numbers[std::size(kNumberFields)] = {};
    for (size_t k = 0; k < std::size(kNumberFields); ++k) {
      const auto value = WholeNumber(f[kNumberFields[k]]);
      if (!value) {
        *error = where + ": \"" + f[kNumberFields[k]] + "\" is not a whole number";
        return std::nullopt;
      }
      numbers[k] = *value;
    }
    // numbers[0] is the row number, used as the key. The rest follow the column order Left, Right,
    // Top, Bottom.
    const PinnedRectangle box{numbers[1], numbers[2], numbers[3], numbers[4]};
    if (!(box.left < box.right && box.top < box.bottom)) {
      *error = where + ": empty rectangle";
      return std::nullopt;
    }
    // emplace refuses a second rectangle for the same row number.
    if (!pinned.emplace(numbers[0], std::make_pair(f[1], box)).second) {
      *error = where + ": row " + f[0] + " pinned twice";
      return std::nullopt;
    }
  }
  return pinned;
}
}  // namespace

std::optional<FeatureCatalog> FeatureCatalog::Load(const std::string& sourcesPath,
                                                   const std::string& listedPath,
                                                   const std::string& pinnedPath,
                                                   const Gazetteer& gazetteer, std::string* error) {
  constexpr size_t kSourceColumns = 6;   // No, Name, Gazetteer, Kind, TitleName, Measure
  constexpr size_t kSizedColumns = 7;    // ... and the stated size, km
  constexpr size_t kListedColumns = 12;  // No and the eleven table columns
  const auto sources = ReadTsv(sourcesPath, error);
  if (!sources) return std::nullopt;
  const auto listed = ReadTsv(listedPath, error);
  if (!listed) return std::nullopt;
  auto pinned = ReadPinned(pinnedPath, error);
  if (!pinned) return std::nullopt;

  std::map<int, MapEntry> listedRows;
  for (size_t i = 0; i < listed->size(); ++i) {
    const auto& f = (*listed)[i];
    if (f.size() != kListedColumns) {
      *error = listedPath + ": row " + std::to_string(i + 1) + ": expected 12 fields";
      return std::nullopt;
    }
    // f[0] is the number, f[1] the name, f[2] to f[5] the four bounds, and the remaining six
    // fields are the texts.
    MapEntry row{f[1],
                 std::stoi(f[2]),
                 std::stoi(f[3]),
                 std::stoi(f[4]),
                 std::stoi(f[5]),
                 f[6],
                 f[7],
                 f[8],
                 f[9],
                 f[10],
                 f[11]};
    // A repeated number replaces the earlier row.
    listedRows[std::stoi(f[0])] = row;
  }

  FeatureCatalog catalog;
  for (size_t i = 0; i < sources->size(); ++i) {
    const auto& f = (*sources)[i];
    const std::string where = sourcesPath + ": row " + std::to_string(i + 1);
    if (f.size() != kSourceColumns && f.size() != kSizedColumns) {
      *error = where + ": expected 6 or 7 fields";
      return std::nullopt;
    }
    CatalogFeature feature;
    feature.number = std::stoi(f[0]);
    // Source rows must be numbered 1, 2, 3 … in file order, so a feature's number is also its
    // index plus one.
    if (feature.number != static_cast<int>(i) + 1) {
      *error = where + ": rows out of order";
      return std::nullopt;
    }
    feature.name = f[1];
    const auto entry = gazetteer.Find(f[2]);
    if (!entry) {
      *error = where + ": \"" + f[2] + "\" is not in the gazetteer";
      return std::nullopt;
    }
    feature.position = *entry;
    feature.kind = f[3];
    feature.titleName = f[4];
    feature.measure = f[5];
    if (f.size() == kSizedColumns) {
      const auto size = WholeNumber(f[6]);
      if (!size || *size <= 0) {
        *error = where + ": \"" + f[6] + "\" is not a size in km";
        return std::nullopt;
      }
      feature.statedSizeKm = *size;
    }
    const auto it = listedRows.find(feature.number);
    if (it != listedRows.end()) {
      // Names must match exactly, so a row number shifted in one file is caught.
      if (it->second.Name != feature.name) {
        *error = where + ": name differs from " + listedPath;
        return std::nullopt;
      }
      feature.listed = it->second;
    }
    const auto pin = pinned->find(feature.number);
    if (pin != pinned->end()) {
      if (pin->second.first != feature.name) {
        *error = where + ": name differs from " + pinnedPath;
        return std::nullopt;
      }
      if (feature.listed) {
        *error = where + ": both listed and pinned";
        return std::nullopt;
      }
      feature.pinned = pin->second.second;
      // Removing each claimed rectangle leaves only unclaimed ones for the check after the loop.
      pinned->erase(pin);
    }
    catalog.features_.push_back(feature);
  }
  if (!pinned->empty()) {
    *error = pinnedPath + ": row " + std::to_string(pinned->begin()->first) + " is not in " +
             sourcesPath;
    return std::nullopt;
  }
  return catalog;
}
