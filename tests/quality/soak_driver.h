#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QWidget>
#include <random>

// A seeded random walk over the program's real windows: buttons, options, check boxes, the
// list and text boxes of dialogs, mouse moves and clicks over the map. One action per event
// loop turn, always on the window that takes input (the open modal dialog, if any), so the
// walk goes on inside nested dialog loops.
class SoakDriver : public QObject {
  Q_OBJECT

 public:
  SoakDriver(QWidget& mainWindow, unsigned seed, int actions);

  // Runs the walk to the end; returns the number of actions done.
  int Run();

  // The last actions, for the failure report.
  QString RecentActions() const;

  // How many actions each window received, by object name.
  QString WindowsVisited() const;

 private:
  void Step();
  void Act(QWidget& window);
  void CloseModals();

  QWidget& mainWindow_;
  std::mt19937 random_;
  int remaining_;
  int done_ = 0;
  bool finished_ = false;
  QStringList recent_;
  QMap<QString, int> visits_;
};
