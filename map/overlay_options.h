#pragma once

#include <QObject>
#include <array>
#include <vector>

#include "features/feature_table.h"

class MapCanvas;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QPushButton;
class QRadioButton;

// The overlay options (Labels, Images, Chart), Sites, "Map Off" and the ring of twelve
// regional-map options: the one owner of their state, and the drawings the overlays put
// on the canvas.
class OverlayOptions : public QObject {
  Q_OBJECT

 public:
  struct Controls {
    QRadioButton* labels;
    QRadioButton* images;
    QRadioButton* chart;
    QPushButton* sites;
    QCheckBox* mapOff;
    std::array<QRadioButton*, 12> regional;  // by map number - 1
  };

  // `rows` is the feature table the image boxes are drawn from; it outlives this.
  OverlayOptions(const Controls& controls, MapCanvas& canvas, const std::vector<MapEntry>& rows,
                 QObject* parent);

  void LabelsClicked();
  void ImagesClicked();
  void ChartClicked();
  void SitesClicked();

  // Draws again the overlay whose option is selected, if any (Sites never).
  void RedrawOverlays();

  // Enables or disables the three options and Sites; their selection stays as it is.
  void SetUsable(bool usable);

  // Deselects Labels, Images and Chart; erases nothing.
  void DeselectOverlays();
  // Deselects the twelve regional-map options.
  void DeselectRegional();
  bool AnyRegionalSelected() const;
  // The regional-map option that shows map n (1..12); nullptr outside that range.
  QRadioButton* RegionalOption(int mapNumber) const;
  // The map number (1..12) of a regional-map option; 0 for anything else.
  int RegionalMapNumber(const QAbstractButton* option) const;

  // "Map Off": a selected feature's regional map is not loaded.
  bool MapOff() const;

 signals:
  // A regional-map option was clicked.
  void RegionalChosen(int mapNumber);

 private:
  Controls controls_;
  MapCanvas& canvas_;
  const std::vector<MapEntry>& rows_;
  QButtonGroup* overlayGroup_;
  QButtonGroup* regionalGroup_;
};
