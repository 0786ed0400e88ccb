#pragma once

#include <QObject>
#include <QPointer>

class HelpWindow;
class QPoint;
class MainWindow;
class WindowSize;

// What a desktop user expects around the main window's designed controls: Ctrl+Q, F1 help,
// Ctrl+P and Ctrl+Shift+S for the print dialog and PDF, the window's size, Alt keys for the command
// buttons, a Tab order that follows the panel, a name and a tooltip for every control, and the
// panel's context menu. None of it moves a control or changes a caption.
class DesktopKeys : public QObject {
  Q_OBJECT

 public:
  explicit DesktopKeys(MainWindow& viewer);

  void ShowHelp();

 private:
  void AddShortcuts();
  void SetTabOrder();
  void DescribeMainWindow();
  void ShowPanelMenu(const QPoint& at);

  MainWindow& viewer_;
  QPointer<HelpWindow> help_;
  WindowSize* size_ = nullptr;
};
