#pragma once

#include <QObject>

class About;
class Options;
class Viewer;

// Opens the Options, About and database windows from the viewer's buttons. Options and About
// are made on first use and kept for the run; the database window is made afresh each time.
class WindowLauncher : public QObject {
  Q_OBJECT

 public:
  explicit WindowLauncher(Viewer& viewer);

  // "Database": hourglass over the main window while the modal database window is open.
  void OpenDatabase();
  void OpenOptions();
  void OpenAbout();
  // The Options window, made on first use and kept for the run.
  Options& OptionsWindow();

 private:
  // The canvas shows the arrow and its picture again before a dialog covers it.
  void PrepareCanvas();

  Viewer& viewer_;
  Options* options_ = nullptr;
  About* about_ = nullptr;
};
