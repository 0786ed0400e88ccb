#pragma once

#include <optional>
#include <string>
#include <vector>

#include "features/feature_table.h"
#include "tools/imagery/feature_catalog.h"
#include "tools/imagery/region_layout.h"

// Builds the 164 rows: the listed rows as they are, the others from the gazetteer, with
// rectangles from each feature's projected extent cut back until only the four known pairs
// overlap. Listed and pinned rectangles stay as given; their neighbours give way.
class FeatureTableBuilder {
 public:
  FeatureTableBuilder(const FeatureCatalog& catalog, std::vector<MapRegion> regions)
      : catalog_(catalog), regions_(std::move(regions)) {}

  std::optional<std::vector<MapEntry>> Build(std::string* error) const;

  // The table file: a header comment and one tab-separated line per row.
  static std::string Format(const std::vector<MapEntry>& rows);

  // "\images\" and the lower-case name with every run of other characters made one "_".
  static std::string ImagePathFor(const std::string& name);

 private:
  const FeatureCatalog& catalog_;
  std::vector<MapRegion> regions_;
};

// Rows whose rectangles may overlap (1-based, in table order).
constexpr int kOverlappingPairs[4][2] = {{31, 73}, {38, 83}, {94, 146}, {101, 140}};
