#pragma once

#include <QString>
#include <string>
#include <vector>

#include "tools/common/gazetteer_file.h"

// The four feature lists of the database window, built from the gazetteer. A row is five
// tab-separated cells: name, latitude, longitude, size in km, description.
class CategoryRows {
 public:
  std::vector<std::string> craters;    // moondata.001: named craters (lettered ones left out)
  std::vector<std::string> maria;      // moondata.002: mare, oceanus, lacus, sinus, palus
  std::vector<std::string> mountains;  // moondata.003: montes, mons, promontoria
  std::vector<std::string> others;     // moondata.004: every other named non-crater type
  QString error;  // empty on success; else the feature that could not be placed or written

  // Rows come out sorted by RowOrder on the whole row, which is the name first.
  static CategoryRows Build(const std::vector<GazetteerFeature>& features);

  // "+11.2", "-43.3", "+0.0": signed, one decimal, sign taken after rounding.
  static std::string SignedDegrees(double degrees);

  // Whole km from 10 km up, one decimal below, two below 1 km; empty when unknown (0).
  static std::string SizeKm(double km);
};
