/*
 * Moves, and if necessary shrinks, top-level windows into their screen's available area. FitInside
 * does the rectangle arithmetic. FitOnScreen works in frame terms, applying it to the frame and
 * converting the result back to a client size and position. WindowsOnScreen, as an event filter,
 * runs FitOnScreen when an ordinary top-level window is shown and again on the next event-loop
 * turn. The second pass catches the frame that the window manager adds later.
 */
#include "widgets/screen_fit.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace ScreenFit {

QRect FitInside(const QRect& outer, const QRect& area, const QSize& minimum) {
  // An invalid area, such as one left when no screen is known, leaves the rectangle as it is.
  if (!area.isValid()) return outer;
  QRect fitted = outer;
  fitted.setWidth(std::max(std::min(outer.width(), area.width()), minimum.width()));
  // The minimum wins over the area, so a window larger than the screen keeps its minimum size.
  fitted.setHeight(std::max(std::min(outer.height(), area.height()), minimum.height()));
  // Left and top edges win where the window cannot fit: its title bar stays reachable.
  fitted.moveLeft(
      std::max(area.left(), std::min(fitted.left(), area.right() - fitted.width() + 1)));
  // For example, with an area of 0,0 to 1280x800 and a window of 800x300 at (1000,700), the window
  // moves to (480,500).
  fitted.moveTop(std::max(area.top(), std::min(fitted.top(), area.bottom() - fitted.height() + 1)));
  return fitted;
}

void FitOnScreen(QWidget* window) {
  if (!window || !window->isWindow() || window->isMaximized() || window->isFullScreen()) return;
  // Falls back to the primary screen when the window has none.
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect frame = window->frameGeometry();
  // frameExtra is the size of the decorations. It turns the client minimum into a frame minimum
  // and, later, the fitted frame back into a client size.
  const QSize frameExtra = frame.size() - window->size();
  const QRect fitted =
      FitInside(frame, screen->availableGeometry(), window->minimumSize() + frameExtra);
  if (fitted == frame) return;
  // resize takes the client size, so the decorations are subtracted first.
  if (fitted.size() != frame.size()) window->resize(fitted.size() - frameExtra);
  window->move(fitted.topLeft());
}

}  // namespace ScreenFit

WindowsOnScreen::WindowsOnScreen(QObject* parent) : QObject(parent) {}

bool WindowsOnScreen::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && watched->isWidgetType()) {
    auto* widget = static_cast<QWidget*>(watched);
    const Qt::WindowType type = widget->windowType();
    if (widget->isWindow() && type != Qt::Popup && type != Qt::ToolTip &&
        type != Qt::SplashScreen && type != Qt::Desktop) {
      ScreenFit::FitOnScreen(widget);
      // The frame is known only once the window manager has framed the window.
      QTimer::singleShot(0, widget, [window = QPointer<QWidget>(widget)] {
        if (window) ScreenFit::FitOnScreen(window);
      });
    }
  }
  // Show events are only observed and are passed on.
  return QObject::eventFilter(watched, event);
}
