/*
 * Runs an action when a plain Escape press reaches the window itself, using an event filter that
 * the window owns. Other events pass through untouched.
 */
#include "widgets/escape_key.h"

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QWidget>

namespace {

class EscapeFilter : public QObject {
 public:
  EscapeFilter(QWidget* window, std::function<void()> action)
      : QObject(window), action_(std::move(action)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Escape with Shift, Ctrl or any other modifier is not taken.
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
      action_();
      // Returning true consumes the key so the window does nothing more with it.
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> action_;
};

}  // namespace

void OnEscape(QWidget* window, std::function<void()> action) {
  // The filter is a child of the window, so it is deleted along with the window.
  window->installEventFilter(new EscapeFilter(window, std::move(action)));
}
