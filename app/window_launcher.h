#pragma once

#include <QObject>

class AboutWindow;
class OptionsWindow;
class MainWindow;

// Opens the Options, About and database windows from the viewer's buttons. Options and About
// are made on first use and kept for the run; the database window is made afresh each time.
class WindowLauncher : public QObject {
  Q_OBJECT

 public:
  explicit WindowLauncher(MainWindow& viewer);

  // "Database": hourglass over the main window while the modal database window is open.
  void OpenDatabase();
  void OpenOptions();
  void OpenAbout();
  // The Options window, made on first use and kept for the run.
  OptionsWindow& SharedOptions();

 private:
  // The canvas shows the arrow and its picture again before a dialog covers it.
  void PrepareCanvas();

  MainWindow& viewer_;
  OptionsWindow* options_ = nullptr;
  AboutWindow* about_ = nullptr;
};
