#pragma once

#include <QDialog>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class MainWindow;

// The options dialog: four switches and "Print Current View". Hidden, never destroyed, by its
// buttons, so the boxes keep their state for the run; only OK applies them, except "Remote
// Control Only", which acts at once.
class OptionsWindow : public QDialog {
  Q_OBJECT

 public:
  explicit OptionsWindow(MainWindow& viewer);

  QFrame* tenDegreeFrame = nullptr;
  QFrame* remoteOnlyFrame = nullptr;
  QFrame* resetLocationFrame = nullptr;
  QFrame* northernPhaseFrame = nullptr;
  QCheckBox* tenDegreeLinesCheck = nullptr;  // 10 degree lines ON
  QCheckBox* remoteOnlyCheck = nullptr;      // Remote Control Only
  QCheckBox* resetLocationCheck = nullptr;   // Reset Rise/Set Location
  QCheckBox* northernPhaseCheck = nullptr;   // Northern Lunar Phase View
  QLabel* tenDegreeLinesCaption = nullptr;
  QLabel* remoteOnlyCaption = nullptr;
  QLabel* resetLocationCaption = nullptr;
  QLabel* northernPhaseCaption = nullptr;
  QCheckBox* NightVisionCheck = nullptr;   // acts at once, like Remote Control Only
  QPushButton* okButton = nullptr;         // OK
  QPushButton* printViewButton = nullptr;  // Print Current View

 public slots:
  void Ok();
  // Esc and the close box: the boxes go back to what the last OK applied, so none shows a
  // tick that never took effect.
  void reject() override;
  void PrintCurrentView();
  void RemoteControlClicked(bool ticked);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildLayout();

  MainWindow& viewer_;
  bool resetApplied_ = false;  // "Reset Rise/Set Location" as the last OK found it
};
