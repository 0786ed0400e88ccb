#pragma once

#include <QObject>

class Viewer;

// Opens the Options, About and database windows from the viewer's buttons.
class WindowLauncher : public QObject {
  Q_OBJECT

 public:
  explicit WindowLauncher(Viewer& viewer);

 private:
  Viewer& viewer_;
};
