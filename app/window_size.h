#pragma once

#include <QObject>
#include <array>

class QAction;
class QActionGroup;
class QMenu;
class MainWindow;

// The main window's size: the whole form at 100 % (as designed), 150 % or 200 %, chosen from
// the control panel's "Size" menu or with Ctrl++, Ctrl+- and Ctrl+0, and remembered. A size
// whose smallest window would not fit the screen is offered greyed and never taken. With
// "Scale with window" (off at first, remembered) the size follows the window as it is resized:
// the largest size whose smallest window fits inside it.
class WindowSize : public QObject {
  Q_OBJECT

 public:
  static constexpr std::array<int, 3> kPercents = {100, 150, 200};

  // Takes the remembered size (the largest that fits when it does not).
  explicit WindowSize(MainWindow& viewer);

  // Adds the "Size" submenu, its entries greyed where they do not fit the screen.
  void AddMenu(QMenu& menu);

  // Shows the form at a size of kPercents and remembers it; false (and nothing changes) for
  // another value or a size that does not fit the screen.
  bool Choose(int percent);
  int Percent() const { return percent_; }
  // Whether the window at that size fits the screen it is on.
  bool Fits(int percent) const;

  void SetScaleWithWindow(bool on);
  bool ScaleWithWindow() const { return scaleWithWindow_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Step(int direction);
  void Apply(int percent, bool designedSize);
  // The size for the window as it now is, while the size follows the window.
  void FollowWindow();

  MainWindow& viewer_;
  int percent_ = 100;
  bool scaleWithWindow_ = false;
  bool followPending_ = false;
};
