#pragma once

#include <QObject>

class Viewer;

// Wires the map's handlers (hover, selection, regional maps, overlays, Clear) to the viewer.
class MapPanel : public QObject {
  Q_OBJECT

 public:
  explicit MapPanel(Viewer& viewer);

 private:
  Viewer& viewer_;
};
