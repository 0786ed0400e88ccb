#pragma once

#include <optional>
#include <string>
#include <vector>

#include "features/feature_kind.h"
#include "features/map_entry.h"

// One named place on the Moon, whatever shows it: a row of the feature table, a row of one of
// the four feature categories of the database ("\data\moondata.001" to ".004"), a landing site,
// or a table row and a category row joined. The map, find, the database, the terminator lists
// and Tonight all read this one type; the catalogue makes it.
// The place and what an observer makes of it come first, so one can be written briefly as
// {name, lat, lon, size, table row, kind, relief, bright}; every member has an initialiser, so
// the rest may be left out.
struct NamedFeature {
  std::string name{};   // as shipped (the table's Name, or the category row's first cell), UTF-8
  double latDeg = 0.0;  // selenographic, north positive
  double lonDeg = 0.0;  // selenographic, east (toward Mare Crisium) positive
  double diameterKm = 0.0;  // 0 when the source gives none
  int tableRow = -1;        // index of the map entry in the feature table, -1 without one
  // What sort of place it is, as an observer sorts them.
  FeatureKind observerKind = FeatureKind::Other;
  // How much observing guides make of it in low sun and under a high Sun (0 to 10, 0 when they
  // do not name it).
  int reliefWeight = 0;
  int brightWeight = 0;

  std::string kind{};  // the database's category: "Crater", "Mare", "Mountain" or "Other"
  // How the source words the kind ("Crater", "Montes", "Rille", "Landing-site name").
  std::string kindWord{};
  // Other spellings that find it: a table row's name in the gazetteer ("Vallis Schroteri").
  std::vector<std::string> otherNames{};
  // The category row it was read from (file 1..4, row from 0), or 0 and -1 for a table row
  // that no category row matches.
  int categoryFile = 0;
  int categoryRow = -1;
  // The category row's latitude, longitude and diameter cells as written ("+26.2"); empty
  // for a table row that no category row matches.
  std::string latitudeText{}, longitudeText{}, diameterText{};

  // The map's part: hot rectangle, close-up, panel lines and regional map. Nothing for a
  // feature only the category files name; the whole-disc map cannot select it.
  std::optional<MapEntry> map{};

  // The close-up picture and the regional map, in table form ("\maps\..."); nothing for a
  // feature without a map entry or with the path left empty.
  std::optional<std::string> CloseUpPath() const {
    return map && !map->ImagePath.empty() ? std::optional(map->ImagePath) : std::nullopt;
  }
  std::optional<std::string> RegionalMapPath() const {
    return map && !map->RegionMapPath.empty() ? std::optional(map->RegionMapPath) : std::nullopt;
  }
};
