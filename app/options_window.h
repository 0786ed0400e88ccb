#pragma once

#include <QDialog>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class Viewer;

// The options dialog: four switches and "Print Current View". Hidden, never destroyed, by its
// buttons, so the boxes keep their state for the run; only OK applies them, except "Remote
// Control Only", which acts at once.
class Options : public QDialog {
  Q_OBJECT

 public:
  explicit Options(Viewer& viewer);

  QFrame* Frame1 = nullptr;
  QFrame* Frame2 = nullptr;
  QFrame* Frame3 = nullptr;
  QFrame* Frame4 = nullptr;
  QCheckBox* Check3D1 = nullptr;  // 10 degree lines ON
  QCheckBox* Check3D2 = nullptr;  // Remote Control Only
  QCheckBox* Check3D3 = nullptr;  // Reset Rise/Set Location
  QCheckBox* Check3D4 = nullptr;  // Northern Lunar Phase View
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QCheckBox* NightVisionCheck = nullptr;  // acts at once, like Remote Control Only
  QPushButton* Command1 = nullptr;        // OK
  QPushButton* Command2 = nullptr;        // Print Current View

 public slots:
  void Ok();
  void PrintCurrentView();
  void RemoteControlClicked(bool ticked);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildLayout();

  Viewer& viewer_;
};
