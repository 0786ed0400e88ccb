#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "features/feature_table.h"
#include "features/named_feature.h"

struct FeatureCatalog {
  std::vector<NamedFeature> features;  // the table rows in table order, then the category rows
  std::vector<std::string> errors;     // each names the file that could not be read

  // The feature a category row was read into: a row that repeats a table feature is that
  // table row's entry. Nothing for a row that is not in the catalog.
  std::optional<std::size_t> FindCategoryRow(int categoryFile, int row) const;
};

// The longest feature name the catalog reads, characters; no feature's name comes near it, and
// a longer one is a damaged row, left out.
constexpr std::size_t kLongestFeatureNameChars = 200;

// The four category files, by number 1..4, relative to the program folder.
constexpr int kCatalogCategoryFiles = 4;
const char* CatalogCategoryPath(int categoryFile);

// Reads the four category files from programFolder (a native path) and joins them with the
// feature table's rows. A category row with a table row's name, or with the gazetteer
// spelling of it, that stands where the table row does (inside its rectangle on the map, or
// within 1.5 degrees of its panel latitude and longitude) adds its position and size to that
// row instead of a second entry; a namesake elsewhere is a feature of its own. A file that
// cannot be read leaves its names out and is named in errors; so is the first row of a file
// without a position or with a name longer than kLongestFeatureNameChars, which is left out.
// Each feature's kind as an observer sorts it and its showpiece weights (under either of its
// spellings) are worked out here, once.
FeatureCatalog LoadFeatureCatalog(const std::string& programFolder,
                                  const std::vector<MapEntry>& tableRows);
