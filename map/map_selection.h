#pragma once

#include <QObject>
#include <QPointer>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "features/feature_catalog.h"
#include "features/feature_table.h"

#include "map/overlay_options.h"

class InformationPanel;
class MapCanvas;
class MapStatusRow;
class QPushButton;
class QWidget;
class CloseUpWindow;

// The map's hover and selection: hover naming, feature selection with the close-up window,
// features found by name, the regional maps, the overlays and Clear. The one owner of what
// is selected. Positions are map units.
class MapSelection : public QObject {
  Q_OBJECT

 public:
  struct Surfaces {
    QWidget* window;  // the main window: parents the close-up and every message
    MapCanvas* canvas;
    MapStatusRow* status;
    InformationPanel* panel;
    QPushButton* clear;  // "Clear"
    OverlayOptions::Controls options;
  };

  explicit MapSelection(const Surfaces& surfaces);

  // Mouse moved over the canvas (buttons and modifiers make no difference).
  void Hover(double x, double y);
  // Mouse button released over the canvas: selects the feature the hover names there.
  void MouseUp(double x, double y);
  // Panel lines, close-up window and, unless "Map Off" is ticked, the feature's regional map.
  void SelectFeature(const MapEntry& feature);

  // Makes a regional map the canvas's picture, by number (1..12) or by table-form path.
  // A map that cannot be read is reported and the canvas keeps what it shows.
  bool LoadRegionalMap(int number);
  bool LoadRegionalMap(const std::string& relativePath);
  void RegionalOptionClicked(int number);

  // "Clear": a full reset, or the quick one straight after a full reset.
  void Clear();

  // What first needs the named features; a file that cannot be read is reported in its name.
  enum class CatalogUser { FindBox, Tonight, DatabaseChoice };

  // Every named feature the program ships, read on first use and kept; a file that cannot
  // be read is reported then, once, naming what was being opened.
  const FeatureCatalog& Catalog(CatalogUser user = CatalogUser::FindBox);

  // Shows a feature found by name. A table row is selected as a click on it selects; any
  // other feature gets a mark on the whole-disc picture and its lines in the panel, or a
  // panel line saying the map cannot show it. Whatever was selected, located or shown as a
  // regional map before is cleared first, as "Clear" clears it.
  void LocateFeature(const NamedFeature& feature);
  // The catalogue's index of the feature found by name and still marked: of namesakes
  // ("Walter"), the one that was found. Nothing when none is, or it was not the catalogue's.
  std::optional<std::size_t> LocatedCatalogIndex() const;

  const std::vector<MapEntry>& Features() const { return features_; }
  OverlayOptions& Overlays() { return *overlays_; }
  // The close-up window while it is loaded.
  CloseUpWindow* CloseUp() const;

 private:
  void UnloadCloseUp();
  void FullReset();
  void SelectTableRow(std::size_t row);
  // Ends a located feature: its mark goes and the panel may show other lines again.
  void EndLocated();
  // The information panel's four lines for a located feature.
  void ShowPanelLines(const std::array<std::string, 4>& lines);

  QWidget& window_;
  MapCanvas& canvas_;
  MapStatusRow& status_;
  InformationPanel& panel_;
  std::vector<MapEntry> features_;
  OverlayOptions* overlays_ = nullptr;
  QPointer<CloseUpWindow> closeUp_;
  std::optional<FeatureCatalog> catalog_;
  std::optional<std::size_t> located_;
};
