#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "features/feature_table.h"

// One named feature the program ships: a row of the feature table or of one of the four
// feature categories of the database ("\data\moondata.001" to ".004").
struct NamedFeature {
  std::string name;  // as shipped (the table's Name, or the category row's first cell), UTF-8
  std::string kind;  // "Crater", "Mare", "Mountain" or "Other"
  double latDeg = 0.0, lonDeg = 0.0;  // selenographic, north and east positive
  double diameterKm = 0.0;            // 0 when the file gives none
  int tableRow = -1;                  // index into the feature table, -1 when not a table row

  // How the source words the kind ("Crater", "Montes", "Rille", "Landing-site name").
  std::string kindWord;
  // Other spellings that find it: a table row's name in the gazetteer ("Vallis Schroteri").
  std::vector<std::string> otherNames;
  // The category row it was read from (file 1..4, row from 0), or 0 and -1 for a table row
  // that no category row matches.
  int categoryFile = 0;
  int categoryRow = -1;
  // The category row's latitude, longitude and diameter cells as written ("+26.2"); empty
  // for a table row that no category row matches.
  std::string latitudeText, longitudeText, diameterText;
};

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
FeatureCatalog LoadFeatureCatalog(const std::string& programFolder,
                                  const std::vector<MapFeature>& tableRows);
