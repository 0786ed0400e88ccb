#pragma once

#include <optional>
#include <string>
#include <vector>

#include "features/feature_table.h"
#include "tools/imagery/gazetteer.h"

// A hot rectangle in map units, exclusive bounds.
struct PinnedRectangle {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
};

// A feature of the table with where it is on the Moon and how its texts are formed.
struct CatalogFeature {
  int number = 0;  // 1-based row in table order
  std::string name;
  std::string kind;       // first word of the title line
  std::string titleName;  // the name as the title line gives it
  std::string measure;    // first word of the size line: Diam or Length
  // The size line's figure where the gazetteer measures something else under this name
  // (a basin named after its mare); 0: the gazetteer's diameter.
  double statedSizeKm = 0;
  GazetteerEntry position;
  std::optional<MapEntry> listed;         // rows whose every field is fixed
  std::optional<PinnedRectangle> pinned;  // rows whose rectangle alone is fixed
};

class FeatureCatalog {
 public:
  // Reads feature_sources.tsv, listed_rows.tsv and pinned_rectangles.tsv and looks every
  // feature up.
  static std::optional<FeatureCatalog> Load(const std::string& sourcesPath,
                                            const std::string& listedPath,
                                            const std::string& pinnedPath,
                                            const Gazetteer& gazetteer, std::string* error);

  const std::vector<CatalogFeature>& Features() const { return features_; }

 private:
  std::vector<CatalogFeature> features_;
};

// Tab-separated lines of a text file, comment lines ("#") and empty lines left out.
std::optional<std::vector<std::vector<std::string>>> ReadTsv(const std::string& path,
                                                             std::string* error);
