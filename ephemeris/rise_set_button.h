#pragma once

#include <QObject>

class Viewer;

// Wires "Rise/Set" to the viewer: asks for a location when none is stored, then shows the
// displayed date's moonrise and moonset at that location in the information panel.
class RiseSetButton : public QObject {
  Q_OBJECT

 public:
  explicit RiseSetButton(Viewer& viewer);

 public slots:
  void Command11Click();

 private:
  Viewer& viewer_;
};
