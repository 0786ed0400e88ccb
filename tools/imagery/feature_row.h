#pragma once

#include <string>

// One row of the shipped feature table, with the texts exactly as stored.
struct FeatureRow {
  std::string name;
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  std::string imagePath;
  std::string titleLine;
  std::string sizeLine;
  std::string latitudeLine;
  std::string longitudeLine;
  std::string regionMapPath;
};
