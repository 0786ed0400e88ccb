#pragma once

#include <QObject>

class Viewer;

// Wires "Current" and the six date buttons to the viewer.
class MoonPanel : public QObject {
  Q_OBJECT

 public:
  explicit MoonPanel(Viewer& viewer);

 private:
  Viewer& viewer_;
};
