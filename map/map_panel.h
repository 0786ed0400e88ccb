#pragma once

#include <QObject>
#include <QPointer>
#include <string>
#include <vector>

#include "map/feature_table.h"

class OverlayControls;
class Viewer;
class Vquad;

// The map's handlers on the viewer: hover naming, feature selection with the close-up
// window, the regional maps, the overlays and Clear. Positions are map units.
class MapPanel : public QObject {
  Q_OBJECT

 public:
  explicit MapPanel(Viewer& viewer);

  // Mouse moved over the canvas (buttons and modifiers make no difference).
  void Hover(double x, double y);
  // Mouse button released over the canvas: selects the feature the hover names there.
  void MouseUp(double x, double y);
  // Panel lines, close-up window and, unless "Map Off" is ticked, the feature's regional map.
  void SelectFeature(const MapFeature& feature);

  // Makes a regional map the canvas's picture, by number (1..12) or by table-form path.
  // A map that cannot be read is reported and the canvas keeps what it shows.
  bool LoadRegionalMap(int number);
  bool LoadRegionalMap(const std::string& relativePath);
  void RegionalOptionClicked(int number);

  // "Clear": a full reset, or the quick one straight after a full reset.
  void Clear();

  const std::vector<MapFeature>& Features() const { return features_; }
  OverlayControls& Overlays() { return *overlays_; }
  // The close-up window while it is loaded.
  Vquad* CloseUp() const;

 private:
  void UnloadCloseUp();

  Viewer& viewer_;
  std::vector<MapFeature> features_;
  OverlayControls* overlays_ = nullptr;
  QPointer<Vquad> closeUp_;
};
