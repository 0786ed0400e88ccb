#pragma once

#include <string>

// The whole-disc map's part of a named feature, one row of the feature table: its hot
// rectangle in map units (exclusive bounds), its close-up picture, the four information-panel
// lines and the regional map that shows it. Texts are kept exactly as stored, spaces included;
// paths are in table form ("\maps\...").
struct MapEntry {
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
