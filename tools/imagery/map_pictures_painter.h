#pragma once

#include <QString>
#include <map>
#include <string>
#include <vector>

#include "features/feature_table.h"
#include "tools/imagery/closeup_marks.h"
#include "tools/imagery/feature_catalog.h"
#include "tools/imagery/moon_renderer.h"
#include "tools/imagery/region_layout.h"

// The pictures of the map: the whole disc, the small disc under the ring of regional-map
// options, the twelve regional maps and the close-ups named by the feature table.
class MapPicturesPainter {
 public:
  MapPicturesPainter(const MoonRenderer& renderer, QString fontPath)
      : renderer_(renderer), fontPath_(std::move(fontPath)) {}

  // report receives a table of how well the ray systems show.
  bool PaintWholeDisc(const QString& path, std::string* report) const;
  bool PaintSmallDisc(const QString& path) const;
  // Fails, naming the map and the feature, when a feature of the map finds no room for its
  // label; report receives one table line with the map's label counts and coverage,
  // placements one line for the map and one for each label (anchor, box, leader).
  bool PaintRegionalMap(const MapRegion& region, const std::vector<MapEntry>& rows,
                        const std::vector<CatalogFeature>& features, const QString& path,
                        std::string* report, std::string* placements, std::string* error) const;
  // One picture per distinct ImagePath, written under the given folder; report receives a
  // table of each picture's field, magnification and grey levels.
  // Features named in fine get arrows (and a bracket where their direction is known) instead
  // of ticks.
  bool PaintCloseUps(const std::vector<MapEntry>& rows, const std::vector<CatalogFeature>& features,
                     const std::map<std::string, FineFeature>& fine, const QString& folder,
                     std::string* report, std::string* error) const;

 private:
  const MoonRenderer& renderer_;
  QString fontPath_;
};
