#pragma once

#include <QWidget>

#include "map/feature_table.h"

class QLabel;
class QPlainTextEdit;
class Viewer;

// The close-up window of a selected feature: its picture, its name as the title and its
// description from the captions file. Not modal; destroyed when closed.
class Vquad : public QWidget {
  Q_OBJECT

 public:
  // Runs the load: locks the map, disables the overlays, reads the picture at
  // GLOBAL.SelectedImagePath and the description of feature.Name, sizes itself to the
  // picture. A file that cannot be read is reported; the window opens with what it has.
  Vquad(Viewer& viewer, const MapFeature& feature);

  QLabel* Image1 = nullptr;
  QPlainTextEdit* Text1 = nullptr;

 signals:
  // The unload steps have run; the window is about to be destroyed.
  void Unloaded();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void LoadPicture();
  void SizeToPicture();
  void LookUpDescription();

  Viewer& viewer_;
  bool unloaded_ = false;
};
