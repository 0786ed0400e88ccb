#pragma once

#include <QWidget>

#include "features/feature_table.h"

class MapStatusRow;
class OverlayOptions;
class QLabel;
class QPlainTextEdit;

// The close-up window of a selected feature: its picture, its name as the title and its
// description from the captions file. Not modal; destroyed when closed.
class CloseUpWindow : public QWidget {
  Q_OBJECT

 public:
  // Runs the load: locks the map, disables the overlays, reads the picture at
  // GLOBAL.SelectedImagePath and the description of feature.Name, sizes itself to the
  // picture. A file that cannot be read is reported; the window opens with what it has.
  // `owner` is the main window it belongs to.
  CloseUpWindow(QWidget& owner, const MapEntry& feature, OverlayOptions& overlays,
                MapStatusRow& status);

  // With the main window enlarged: the picture (smoothly: it has no larger source, and never
  // beyond the largest picture shown), the text and the window that much larger.
  void ShowAtScale(double scale);

  QLabel* closeUpPicture = nullptr;
  QPlainTextEdit* descriptionBox = nullptr;

 signals:
  // The unload steps have run; the window is about to be destroyed.
  void Unloaded();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void LoadPicture();
  void SizeToPicture();
  void LookUpDescription(const QString& featureName);

  QWidget& owner_;
  OverlayOptions& overlays_;
  MapStatusRow& status_;
  bool unloaded_ = false;
  double scale_ = 1.0;
};
