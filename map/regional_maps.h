#pragma once

#include <optional>
#include <string>

// The twelve regional maps, "\maps\map001.bmp" to "\maps\map012.bmp" in the program folder.
namespace RegionalMaps {

constexpr int kCount = 12;

// Table-form path of map n (1..12); nothing outside that range.
std::optional<std::string> PathOf(int number);

// The number of a table-form map path; nothing for any other path.
std::optional<int> NumberOf(const std::string& path);

}  // namespace RegionalMaps
