#include "features/feature_catalog.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <utility>

#include "features/category_file.h"
#include "features/feature_kind.h"
#include "features/moon_projection.h"
#include "features/search_text.h"
#include "features/showpieces.h"
#include "text/latin1.h"
#include "text/message_excerpt.h"

namespace {

struct CategorySource {
  const char* path;  // relative to the program folder, as the database window opens it
  const char* kind;
};
constexpr CategorySource kCategories[kCatalogCategoryFiles] = {
    {"\\data\\moondata.001", "Crater"},
    {"\\data\\moondata.002", "Mare"},
    {"\\data\\moondata.003", "Mountain"},
    {"\\data\\moondata.004", "Other"},
};

// Cells of a category row.
enum Cell { kName = 0, kLatitude = 1, kLongitude = 2, kDiameter = 3, kDescription = 4 };

// How far a category row's position may stand from the latitudes and longitudes a table row's
// panel lines give and still be the same feature, degrees: the two sources differ by up to a
// degree and a half for a large or long feature, while features that merely share a name stand
// tens of degrees apart.
constexpr double kSamePlaceDeg = 1.5;

// A description that starts "Rille: ..." names the kind; longer heads are prose, not a kind.
constexpr std::size_t kLongestKindWord = 24;

// Table names whose gazetteer spelling differs by more than case and punctuation.
struct GazetteerName {
  const char* tableName;
  const char* gazetteerName;
};
constexpr GazetteerName kGazetteerNames[] = {
    {"Apennine Mts", "Montes Apenninus"},
    {"Caucasus Mts", "Montes Caucasus"},
    {"Mt Piton", "Mons Piton"},
    {"Alpine Valley", "Vallis Alpes"},
    {"Ariadaeus Rima", "Rima Ariadaeus"},
    {"Mons Gruithuisen", "Mons Gruithuisen Gamma"},
    {"Hadley Rille", "Rima Hadley"},
    {"Rima Hippalus", "Rimae Hippalus"},
    {"Nectaris Basin", "Mare Nectaris"},
    {"Schroter Valley", "Vallis Schroteri"},
    {"Rumker", "Mons Rumker"},
    {"Walter", "Walther"},
};

// The kind a table row's title word names.
struct TitleWord {
  const char* word;
  const char* kind;
};
constexpr TitleWord kTitleWords[] = {
    {"Crater", "Crater"},      {"Basin", "Crater"},   {"Mare", "Mare"},     {"Sinus", "Mare"},
    {"Lacus", "Mare"},         {"Palus", "Mare"},     {"Oceanus", "Mare"},  {"Region", "Mare"},
    {"Mountains", "Mountain"}, {"Mount", "Mountain"}, {"Mons", "Mountain"}, {"Montes", "Mountain"},
    {"Rima", "Other"},         {"Rille", "Other"},    {"Valley", "Other"},  {"Vallis", "Other"},
    {"Rupes", "Other"},        {"Dorsa", "Other"},    {"Catena", "Other"},
};

std::string Trim(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// A signed decimal number filling the whole text ("+26.2", "-7", "13"); nothing otherwise.
std::optional<double> Number(std::string text) {
  text = Trim(text);
  if (!text.empty() && text[0] == '+') text.erase(0, 1);
  if (text.empty() || text[0] == '+') return std::nullopt;
  double value = 0.0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

// A number of a panel line: its value and half a unit of its last written digit.
struct PanelNumber {
  double value;
  double halfUnit;
};

// The signed numbers in a panel line, as "Lat      +05 to +28" gives +5 and +28.
std::vector<PanelNumber> NumbersIn(const std::string& line) {
  std::vector<PanelNumber> numbers;
  std::size_t i = 0;
  while (i < line.size()) {
    const std::size_t start = line.find_first_of("+-0123456789", i);
    if (start == std::string::npos) break;
    std::size_t end = line.find_first_not_of("0123456789.", start + 1);
    if (end == std::string::npos) end = line.size();
    const std::string text = line.substr(start, end - start);
    if (const std::optional<double> value = Number(text)) {
      const std::size_t point = text.find('.');
      const std::size_t decimals = point == std::string::npos ? 0 : text.size() - point - 1;
      numbers.push_back({*value, 0.5 * std::pow(10.0, -static_cast<double>(decimals))});
    }
    i = end;
  }
  return numbers;
}

// The middle of the range a panel line gives; nothing when it gives no number.
std::optional<double> Middle(const std::string& line) {
  const std::vector<PanelNumber> numbers = NumbersIn(line);
  if (numbers.empty()) return std::nullopt;
  return (numbers.front().value + numbers.back().value) / 2.0;
}

// The degrees a panel line covers: from its smallest number to its largest, each widened by
// half a unit of its last digit, as "-46" stands for anything from -46.5 to -45.5. Nothing
// when the line gives no number.
std::optional<std::pair<double, double>> Span(const std::string& line) {
  std::optional<std::pair<double, double>> span;
  for (const PanelNumber& number : NumbersIn(line)) {
    const double low = number.value - number.halfUnit;
    const double high = number.value + number.halfUnit;
    if (!span) span.emplace(low, high);
    span->first = std::min(span->first, low);
    span->second = std::max(span->second, high);
  }
  return span;
}

// Degrees from a value to a span, 0 inside it; longitudes go round the globe.
double DegreesOutside(double value, std::pair<double, double> span, bool wraps) {
  if (value >= span.first && value <= span.second) return 0.0;
  double distance = std::min(std::fabs(value - span.first), std::fabs(value - span.second));
  if (wraps) {
    for (const double end : {span.first, span.second}) {
      distance = std::min(distance, 360.0 - std::fmod(std::fabs(value - end), 360.0));
    }
  }
  return distance;
}

// Whether a category row's position is where a table row puts its feature: inside the row's
// rectangle on the map, or close to the latitude and longitude its panel lines give.
bool SamePlace(const MapEntry& row, double latDeg, double lonDeg) {
  const MoonProjection::MapPoint point = MoonProjection::Project(latDeg, lonDeg);
  if (point.visible && point.x >= row.Left && point.x <= row.Right && point.y >= row.Top &&
      point.y <= row.Bottom) {
    return true;
  }
  const std::optional<std::pair<double, double>> lat = Span(row.LatitudeLine);
  const std::optional<std::pair<double, double>> lon = Span(row.LongitudeLine);
  return lat && lon && DegreesOutside(latDeg, *lat, false) <= kSamePlaceDeg &&
         DegreesOutside(lonDeg, *lon, true) <= kSamePlaceDeg;
}

// A category cell as an error message quotes it: short, escaped, in UTF-8.
std::string Quoted(const std::string& latin1) {
  // One character more than an excerpt shows is enough for it to mark the cut.
  return "\"" + MessageExcerpt(Latin1ToUtf8(latin1.substr(0, kMessageExcerptChars + 1))) + "\"";
}

// Kilometres from a size line that measures the whole feature ("Diam    87 km",
// "Extent   600 km"); 0 for a height in metres or a line without a number.
double SizeKm(const std::string& line) {
  if (line.find("km") == std::string::npos) return 0.0;
  const std::vector<PanelNumber> numbers = NumbersIn(line);
  return numbers.empty() || numbers.front().value < 0 ? 0.0 : numbers.front().value;
}

std::string FirstWord(const std::string& text) {
  const std::string trimmed = Trim(text);
  return trimmed.substr(0, trimmed.find(' '));
}

const char* KindOfTitleWord(const std::string& word) {
  for (const TitleWord& entry : kTitleWords) {
    if (word == entry.word) return entry.kind;
  }
  return nullptr;
}

std::string KindWordOfDescription(const std::string& description, const char* fallback) {
  const std::size_t colon = description.find(':');
  if (colon == std::string::npos || colon == 0 || colon > kLongestKindWord) return fallback;
  if (description.find(',') < colon) return fallback;  // "Fournier, Georges: ..." is a person
  return Trim(description.substr(0, colon));
}

NamedFeature FromTableRow(const MapEntry& row, int index) {
  NamedFeature feature;
  feature.name = row.Name;
  feature.tableRow = index;
  feature.map = row;
  const std::string title = Trim(row.TitleLine);
  const std::string word = FirstWord(title);
  // A bare title ("Longomontanus") names no kind; a matching category row supplies it.
  if (title != row.Name || KindOfTitleWord(word)) {
    feature.kindWord = word;
    if (const char* kind = KindOfTitleWord(word)) feature.kind = kind;
  }
  feature.latDeg = Middle(row.LatitudeLine).value_or(0.0);
  feature.lonDeg = Middle(row.LongitudeLine).value_or(0.0);
  feature.diameterKm = SizeKm(row.SizeLine);
  for (const GazetteerName& other : kGazetteerNames) {
    if (row.Name == other.tableName) feature.otherNames.push_back(other.gazetteerName);
  }
  return feature;
}

// Which table entry a category row repeats: of the entries with that name or gazetteer
// spelling that stand where the row does, the one whose title is the row's name ("Montes
// Apenninus"), else the first. A namesake elsewhere on the Moon is another feature.
std::optional<std::size_t> RepeatedTableEntry(
    const std::multimap<std::string, std::size_t>& tableKeys,
    const std::vector<NamedFeature>& features, const std::string& key, double latDeg,
    double lonDeg) {
  const auto [first, last] = tableKeys.equal_range(key);
  std::optional<std::size_t> found;
  for (auto it = first; it != last; ++it) {
    const MapEntry& row = *features[it->second].map;
    if (!SamePlace(row, latDeg, lonDeg)) continue;
    if (SearchText::Fold(row.TitleLine) == key) return it->second;
    if (!found) found = it->second;
  }
  return found;
}

// The kind an observer sorts it under and how much guides make of it; guides may use the
// map's name or the gazetteer's spelling.
void WorkOutObserverFigures(NamedFeature& feature) {
  feature.observerKind = FeatureKindOf(feature.kind, feature.kindWord);
  const Showpiece* showpiece = FindShowpiece(feature.name);
  for (std::size_t i = 0; !showpiece && i < feature.otherNames.size(); ++i)
    showpiece = FindShowpiece(feature.otherNames[i]);
  if (showpiece) {
    feature.reliefWeight = showpiece->reliefWeight;
    feature.brightWeight = showpiece->brightWeight;
  }
}

}  // namespace

const char* CatalogCategoryPath(int categoryFile) {
  if (categoryFile < 1 || categoryFile > kCatalogCategoryFiles) return nullptr;
  return kCategories[categoryFile - 1].path;
}

std::optional<std::size_t> FeatureCatalog::FindCategoryRow(int categoryFile, int row) const {
  for (std::size_t i = 0; i < features.size(); ++i) {
    if (features[i].categoryFile == categoryFile && features[i].categoryRow == row) return i;
  }
  return std::nullopt;
}

FeatureCatalog LoadFeatureCatalog(const std::string& programFolder,
                                  const std::vector<MapEntry>& tableRows) {
  FeatureCatalog catalog;
  std::multimap<std::string, std::size_t> tableKeys;  // folded name or spelling -> entry
  for (std::size_t i = 0; i < tableRows.size(); ++i) {
    NamedFeature feature = FromTableRow(tableRows[i], static_cast<int>(i));
    tableKeys.emplace(SearchText::Fold(feature.name), i);
    for (const std::string& other : feature.otherNames) {
      tableKeys.emplace(SearchText::Fold(other), i);
    }
    catalog.features.push_back(std::move(feature));
  }

  for (int file = 1; file <= kCatalogCategoryFiles; ++file) {
    const CategorySource& source = kCategories[file - 1];
    // Only the relative part is in table form; the folder keeps its own characters.
    std::string relative = source.path;
    for (char& c : relative) {
      if (c == '\\') c = '/';
    }
    const std::string path = programFolder + relative;
    const CategoryFile::Result read = CategoryFile::Read(path);
    if (!read.ok()) {
      catalog.errors.push_back(read.error);
      continue;
    }
    bool reportedBadRow = false;
    // One message per file: a file of bad rows would otherwise fill the screen.
    const auto badRow = [&](std::size_t r, const std::string& what) {
      if (reportedBadRow) return;
      catalog.errors.push_back(path + " line " + std::to_string(r + 1) + ": " + what +
                               "; it is left out");
      reportedBadRow = true;
    };
    for (std::size_t r = 0; r < read.rows.size(); ++r) {
      const CategoryFile::Row& cells = read.rows[r];
      const std::string latin1Name = Trim(cells[kName]);
      if (latin1Name.empty()) continue;
      if (latin1Name.size() > kLongestFeatureNameChars) {
        badRow(r, "the name " + Quoted(latin1Name) + " is longer than " +
                      std::to_string(kLongestFeatureNameChars) + " characters");
        continue;
      }
      const std::optional<double> lat = Number(cells[kLatitude]);
      const std::optional<double> lon = Number(cells[kLongitude]);
      if (!lat || !lon || std::fabs(*lat) > 90.0 || std::fabs(*lon) > 360.0) {
        badRow(r, Quoted(latin1Name) + " has no latitude and longitude");
        continue;
      }
      const std::string name = Latin1ToUtf8(latin1Name);
      const std::optional<double> diameter = Number(cells[kDiameter]);
      const std::string key = SearchText::Fold(name);

      NamedFeature fresh;
      NamedFeature* feature = &fresh;
      const std::optional<std::size_t> repeated =
          RepeatedTableEntry(tableKeys, catalog.features, key, *lat, *lon);
      if (repeated && catalog.features[*repeated].categoryFile == 0) {
        feature = &catalog.features[*repeated];
        if (key != SearchText::Fold(feature->name)) {
          bool known = false;
          for (const std::string& other : feature->otherNames) known |= other == name;
          if (!known) feature->otherNames.push_back(name);
        }
      } else {
        fresh.name = name;
        fresh.kind = source.kind;
      }
      if (feature->kind.empty()) feature->kind = source.kind;
      if (feature->kindWord.empty()) {
        // Crater rows describe the person the crater is named after, not the kind.
        feature->kindWord =
            file == 1 ? source.kind : KindWordOfDescription(cells[kDescription], source.kind);
      }
      feature->latDeg = *lat;
      feature->lonDeg = *lon;
      feature->diameterKm = diameter && *diameter > 0 ? *diameter : 0.0;
      feature->categoryFile = file;
      feature->categoryRow = static_cast<int>(r);
      feature->latitudeText = Trim(cells[kLatitude]);
      feature->longitudeText = Trim(cells[kLongitude]);
      feature->diameterText = Trim(cells[kDiameter]);
      if (feature == &fresh) catalog.features.push_back(std::move(fresh));
    }
  }
  for (NamedFeature& feature : catalog.features) {
    if (feature.kind.empty()) feature.kind = "Other";
    WorkOutObserverFigures(feature);
  }
  return catalog;
}
