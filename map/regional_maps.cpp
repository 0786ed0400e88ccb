/*
 * Formats map paths from numbers and inverts that by formatting each number 1..kCount until one
 * matches exactly, so only exact table-form paths match.
 */
#include "map/regional_maps.h"

#include <cstdio>

namespace RegionalMaps {

std::optional<std::string> PathOf(int number) {
  if (number < 1 || number > kCount) return std::nullopt;
  char path[32];
  // %03d pads to three digits: 7 gives \maps\map007.bmp.
  std::snprintf(path, sizeof path, "\\maps\\map%03d.bmp", number);
  return std::string(path);
}

std::optional<int> NumberOf(const std::string& path) {
  for (int number = 1; number <= kCount; ++number) {
    if (PathOf(number) == path) return number;
  }
  return std::nullopt;
}

}  // namespace RegionalMaps
