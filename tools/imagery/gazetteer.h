#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

// The Moon's named features from the planetary nomenclature list (IAU/USGS gazetteer), read by
// the reader the text-data tool uses too, looked up by name.
struct GazetteerEntry {
  std::string name;         // UTF-8, as the gazetteer spells it
  std::string typeCode;     // two letters: AA crater, ME mare, MO mons/montes, RI rima...
  double latitudeDeg = 0;   // north positive
  double longitudeDeg = 0;  // east positive, -180..180
  double diameterKm = 0;
};

class Gazetteer {
 public:
  // Reads the list as plain text (the package ships it gzipped: unpack it first).
  static std::optional<Gazetteer> Load(const std::string& path, std::string* error);

  std::optional<GazetteerEntry> Find(const std::string& name) const;
  // Every crater, satellite craters included, in name order.
  std::vector<GazetteerEntry> Craters() const;

 private:
  std::map<std::string, GazetteerEntry> entries_;
};
