#pragma once

#include <QObject>
#include <vector>

#include "map/feature_table.h"

class Viewer;

// The Labels, Images and Chart options and the Sites button: their drawings on the canvas,
// the redraw after Clear, and whether they can be used.
class OverlayControls : public QObject {
  Q_OBJECT

 public:
  OverlayControls(Viewer& viewer, const std::vector<MapFeature>& rows, QObject* parent);

  void LabelsClicked();
  void ImagesClicked();
  void ChartClicked();
  void SitesClicked();

  // Draws again the overlay whose option is selected, if any (Sites never).
  void RedrawOverlays();

  // Enables or disables the three options and Sites; their selection stays as it is.
  static void SetUsable(Viewer& viewer, bool usable);

 private:
  Viewer& viewer_;
  const std::vector<MapFeature>& rows_;
};
