/*
 * Drives a random walk over the live windows, one action per event-loop turn, in a sequence fixed
 * by the seed. Run queues the first Step on a zero timer and spins a local loop. Each Step queues
 * the next one before acting, so a click that opens a modal dialog blocks inside Act while later
 * steps keep running in the dialog's own loop. Act works on the active modal window if one is up,
 * else on a visible top-level window picked at random. When the action count runs out, Step marks
 * the walk finished and closes open modals, and Run's poll then ends the loop.
 */
#include "tests/quality/soak_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

namespace {

// Texts a user might type into a dialog's boxes, sensible and not.
const char* const kTypedTexts[] = {"33.87", "-33.87", "151.2", "10",  "9.5", "-5",  "0",
                                   "",      "abc",    "+",     "200", "-91", "1e3", "12.5.3"};

// Buttons the walk leaves alone: ending the program would end the walk, and the file and print
// dialogs of the CSV export, the saved picture and the observing sheet would write what the
// walk types as names.
bool IsExcluded(const QAbstractButton* button) {
  // Matched by object name only; Command3 is left alone only in the window named viewer and may be
  // clicked in any other window.
  if (button->objectName() == QLatin1String("EphemerisExport") ||
      button->objectName() == QLatin1String("TonightPrintSheet") ||
      button->objectName() == QLatin1String("TonightSavePicture"))
    return true;
  return button->objectName() == QLatin1String("Command3") &&
         button->window()->objectName() == QLatin1String("viewer");
}

// Collects the window's descendants of type T that are both visible and enabled, so hidden or
// greyed controls are never picked.
template <typename T>
QList<T*> Usable(QWidget& window) {
  QList<T*> usable;
  for (T* widget : window.findChildren<T*>()) {
    if (widget->isVisible() && widget->isEnabled()) usable << widget;
  }
  return usable;
}

void SendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button) {
  // A press or move holds the button and a release holds none, matching what Qt reports after a
  // real release.
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
  QMouseEvent event(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

}  // namespace

SoakDriver::SoakDriver(QWidget& mainWindow, unsigned seed, int actions)
    : mainWindow_(mainWindow), random_(seed), remaining_(actions) {}

int SoakDriver::Run() {
  QEventLoop loop;
  // The loop also ends if the driver itself is destroyed.
  connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
  QTimer::singleShot(0, this, &SoakDriver::Step);
  QTimer poll;
  // Polled every 5 ms rather than quit from Step, because the last Step may run inside a nested
  // dialog loop; this outer loop ends only once no modal is active.
  connect(&poll, &QTimer::timeout, &loop, [this, &loop] {
    if (finished_ && !QApplication::activeModalWidget()) loop.quit();
  });
  poll.start(5);
  loop.exec();
  // done_ counts the steps taken, including those that found nothing to act on.
  return done_;
}

QString SoakDriver::RecentActions() const {
  return recent_.join(QLatin1Char('\n'));
}

QString SoakDriver::WindowsVisited() const {
  QStringList parts;
  for (auto it = visits_.cbegin(); it != visits_.cend(); ++it) {
    parts << QStringLiteral("%1 %2").arg(it.key()).arg(it.value());
  }
  return parts.join(QStringLiteral(", "));
}

void SoakDriver::Step() {
  if (remaining_ <= 0) {
    finished_ = true;
    CloseModals();
    return;
  }
  --remaining_;
  ++done_;
  // The next step is queued first: an action that opens a modal dialog returns only when the
  // dialog closes, and the walk must go on inside it.
  QTimer::singleShot(0, this, &SoakDriver::Step);
  QWidget* target = QApplication::activeModalWidget();
  if (!target) {
    QList<QWidget*> windows;
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window->isVisible() && window->isWindow()) windows << window;
    }
    if (windows.isEmpty()) return;
    // A uniform pick among the visible top-level windows; with none, the step already queued tries
    // again.
    target = windows[std::uniform_int_distribution<int>(0, windows.size() - 1)(random_)];
  }
  Act(*target);
}

void SoakDriver::Act(QWidget& window) {
  // Picks 0..count-1 from the seeded generator, so the same seed repeats the same walk.
  auto pick = [this](int count) {
    return std::uniform_int_distribution<int>(0, count - 1)(random_);
  };
  auto note = [this, &window](const QString& what) {
    recent_ << QStringLiteral("%1 %2: %3").arg(done_).arg(window.objectName(), what);
    // Keeps only the last 20 actions, each tagged with its step number and the window's name.
    if (recent_.size() > 20) recent_.removeFirst();
  };

  // A file dialog that opened anyway is closed unanswered: the walk never writes a file.
  if (auto* files = qobject_cast<QFileDialog*>(&window)) {
    note(QStringLiteral("reject the file dialog"));
    files->reject();
    return;
  }
  // Visits are keyed by object name, or by class name for an unnamed window.
  ++visits_[window.objectName().isEmpty() ? QString::fromLatin1(window.metaObject()->className())
                                          : window.objectName()];
  // Ten kinds: 0..3 click a button, 4..6 move over the map, 7 press and release on it, 8 change a
  // list or text box, and 9 close the window.
  const int kind = pick(10);
  if (kind < 4) {
    QList<QAbstractButton*> buttons = Usable<QAbstractButton>(window);
    buttons.erase(std::remove_if(buttons.begin(), buttons.end(), IsExcluded), buttons.end());
    if (buttons.isEmpty()) return;
    QAbstractButton* button = buttons[pick(buttons.size())];
    note(QStringLiteral("click ") + button->objectName() + QLatin1Char(' ') + button->text());
    button->click();
    return;
  }
  if (kind < 8) {
    QWidget* canvas = window.findChild<QWidget*>(QStringLiteral("Picture1"));
    if (!canvas || !canvas->isVisible()) return;
    // Points reach 10 pixels beyond each edge: on a 100-pixel-wide canvas, pick(120) - 10 gives x
    // from -10 to 109.
    const QPoint at(pick(canvas->width() + 20) - 10, pick(canvas->height() + 20) - 10);
    if (kind < 7) {
      note(QStringLiteral("move %1,%2").arg(at.x()).arg(at.y()));
      SendMouse(canvas, QEvent::MouseMove, at, Qt::NoButton);
    } else {
      // Right button one time in three, left otherwise.
      const Qt::MouseButton button = pick(3) == 0 ? Qt::RightButton : Qt::LeftButton;
      note(QStringLiteral("press/release %1,%2").arg(at.x()).arg(at.y()));
      SendMouse(canvas, QEvent::MouseButtonPress, at, button);
      SendMouse(canvas, QEvent::MouseButtonRelease, at, button);
    }
    return;
  }
  if (kind == 8) {
    const QList<QLineEdit*> boxes = Usable<QLineEdit>(window);
    const QList<QComboBox*> lists = Usable<QComboBox>(window);
    // With both kinds present, a list is chosen half the time; if the coin picks boxes and there
    // are none, nothing happens.
    if (!lists.isEmpty() && pick(2) == 0) {
      QComboBox* list = lists[pick(lists.size())];
      if (list->count() == 0) return;
      const int index = pick(list->count());
      note(QStringLiteral("pick %1").arg(index));
      list->setCurrentIndex(index);
      // setCurrentIndex alone does not emit activated, the signal of a user's pick, so it is
      // emitted here by hand.
      emit list->activated(index);
    } else if (!boxes.isEmpty()) {
      QLineEdit* box = boxes[pick(boxes.size())];
      const char* text = kTypedTexts[pick(static_cast<int>(std::size(kTypedTexts)))];
      note(QStringLiteral("type '%1' into %2").arg(QLatin1String(text), box->objectName()));
      box->setText(QString::fromLatin1(text));
    }
    return;
  }
  // Now and then close the window the way a user would with its close box.
  if (&window != &mainWindow_) {
    note(QStringLiteral("close"));
    window.close();
  }
}

void SoakDriver::CloseModals() {
  // Bounded at 16 rounds so a modal that will not go away cannot hang the end of the walk; closing
  // one modal may uncover another beneath it.
  for (int guard = 0; guard < 16; ++guard) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->reject();
    } else {
      modal->close();
    }
  }
}
