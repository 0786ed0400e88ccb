#pragma once

#include <QObject>

class Viewer;

// Wires "Rise/Set" to the viewer.
class RiseSetButton : public QObject {
  Q_OBJECT

 public:
  explicit RiseSetButton(Viewer& viewer);

 private:
  Viewer& viewer_;
};
