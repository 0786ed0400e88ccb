#pragma once

#include <QObject>
#include <QRect>

class QWidget;

// Windows open where the user can reach them: a window placed partly off its screen (a small
// or high-density screen, a screen that has gone) is moved, and if need be shrunk, into the
// screen's available area.
namespace ScreenFit {

// The outer rectangle moved (and shrunk, not below the minimum) to lie inside the area.
QRect FitInside(const QRect& outer, const QRect& area, const QSize& minimum);

// Applies FitInside to a top-level window on its own screen.
void FitOnScreen(QWidget* window);

}  // namespace ScreenFit

// Fits every top-level window of the program as it is first shown, and again once the window
// manager has given it a frame.
class WindowsOnScreen : public QObject {
  Q_OBJECT

 public:
  explicit WindowsOnScreen(QObject* parent = nullptr);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};
