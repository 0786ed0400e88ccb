#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "features/map_entry.h"

struct FeatureTableLoad {
  bool ok = false;
  std::vector<MapEntry> rows;
  std::string error;  // "<file> line <n>: <what>"
};

// Reads the table text: UTF-8, one row per "\n"-ended line, lines starting with "#" are
// comments, blank lines are skipped, eleven tab-separated columns (Name, Left, Right, Top,
// Bottom, ImagePath, TitleLine, SizeLine, LatitudeLine, LongitudeLine, RegionMapPath).
// fileName only labels the error.
FeatureTableLoad LoadFeatureTable(const std::string& text,
                                  const std::string& fileName = "feature_table.tsv");

// Index of the last row whose rectangle contains the point, the one the hover names.
// Nothing when no row does or for non-finite input.
std::optional<std::size_t> LastFeatureAt(const std::vector<MapEntry>& rows, double x, double y);
