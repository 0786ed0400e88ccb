#include "tools/imagery/feature_catalog.h"

#include <fstream>
#include <map>
#include <sstream>

std::optional<std::vector<std::vector<std::string>>> ReadTsv(const std::string& path,
                                                             std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = path + ": cannot open";
    return std::nullopt;
  }
  std::vector<std::vector<std::string>> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> fields;
    std::string::size_type start = 0;
    for (;;) {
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

std::optional<FeatureCatalog> FeatureCatalog::Load(const std::string& sourcesPath,
                                                   const std::string& listedPath,
                                                   const Gazetteer& gazetteer, std::string* error) {
  constexpr size_t kSourceColumns = 6;   // No, Name, Gazetteer, Kind, TitleName, Measure
  constexpr size_t kListedColumns = 12;  // No and the eleven table columns
  const auto sources = ReadTsv(sourcesPath, error);
  if (!sources) return std::nullopt;
  const auto listed = ReadTsv(listedPath, error);
  if (!listed) return std::nullopt;

  std::map<int, FeatureRow> listedRows;
  for (size_t i = 0; i < listed->size(); ++i) {
    const auto& f = (*listed)[i];
    if (f.size() != kListedColumns) {
      *error = listedPath + ": row " + std::to_string(i + 1) + ": expected 12 fields";
      return std::nullopt;
    }
    FeatureRow row{f[1],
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
    listedRows[std::stoi(f[0])] = row;
  }

  FeatureCatalog catalog;
  for (size_t i = 0; i < sources->size(); ++i) {
    const auto& f = (*sources)[i];
    const std::string where = sourcesPath + ": row " + std::to_string(i + 1);
    if (f.size() != kSourceColumns) {
      *error = where + ": expected 6 fields";
      return std::nullopt;
    }
    CatalogFeature feature;
    feature.number = std::stoi(f[0]);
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
    const auto it = listedRows.find(feature.number);
    if (it != listedRows.end()) {
      if (it->second.name != feature.name) {
        *error = where + ": name differs from " + listedPath;
        return std::nullopt;
      }
      feature.listed = it->second;
    }
    catalog.features_.push_back(feature);
  }
  return catalog;
}
