#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// One named feature of the whole-disc map: its hot rectangle in map units (exclusive bounds),
// its close-up picture, the four information-panel lines and the regional map that shows it.
// Texts are kept exactly as stored, spaces included; paths are in table form ("\maps\...").
struct MapFeature {
  std::string Name;
  int Left = 0;
  int Right = 0;
  int Top = 0;
  int Bottom = 0;
  std::string ImagePath;
  std::string TitleLine;
  std::string SizeLine;
  std::string LatitudeLine;
  std::string LongitudeLine;
  std::string RegionMapPath;

  // Strictly inside: a point on an edge belongs to no feature.
  bool Contains(double x, double y) const { return Left < x && x < Right && Top < y && y < Bottom; }
};

struct FeatureTableLoad {
  bool ok = false;
  std::vector<MapFeature> rows;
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
std::optional<std::size_t> LastFeatureAt(const std::vector<MapFeature>& rows, double x, double y);
