/*
 * Keeps the main window's form scale at one of kPercents and stores the choice, plus the
 * scale-with-window flag, in program settings; both are reached through shortcuts and the Size
 * menu. The constructor restores the stored values. Choose checks a percent against kPercents and
 * the screen, then Apply sets the scale through SetFormScale and fits the window back on screen.
 * While scale-with-window is on, an event filter on the viewer folds resize events into one
 * deferred FollowWindow, which applies the largest percent whose minimum outer size fits the
 * current frame.
 */
#include "app/window_size.h"

#include <QAction>
#include <QActionGroup>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <algorithm>

#include "app/main_window.h"
#include "settings/settings_store.h"
#include "widgets/screen_fit.h"

namespace {
const QString kSizeKey = QStringLiteral("View/sizePercent");
const QString kScaleWithWindowKey = QStringLiteral("View/scaleWithWindow");

// True only for members of kPercents, so an in-range but unlisted value such as 120 is refused.
bool Known(int percent) {
  return std::find(WindowSize::kPercents.begin(), WindowSize::kPercents.end(), percent) !=
         WindowSize::kPercents.end();
}
}  // namespace

WindowSize::WindowSize(MainWindow& viewer) : QObject(&viewer), viewer_(viewer) {
  const auto add = [this](const QKeySequence& keys, auto action) {
    auto* shortcut = new QShortcut(keys, &viewer_);
    connect(shortcut, &QShortcut::activated, this, action);
  };
  add(QKeySequence(Qt::CTRL | Qt::Key_Plus), [this] { Step(+1); });
  // Ctrl+= also steps up, for keyboards where + needs Shift.
  add(QKeySequence(Qt::CTRL | Qt::Key_Equal), [this] { Step(+1); });  // + without Shift
  add(QKeySequence(Qt::CTRL | Qt::Key_Minus), [this] { Step(-1); });
  // Ctrl+0 returns to the first size, 100 %.
  add(QKeySequence(Qt::CTRL | Qt::Key_0), [this] { Choose(kPercents.front()); });

  viewer_.installEventFilter(this);
  if (SettingsStore::Program().Flag(kScaleWithWindowKey).value_or(false)) {
    scaleWithWindow_ = true;
    viewer_.SetScaleFollowsWindow(true);
  }
  // Read within 100..200 with 100 when absent; a stored 120 passes these bounds but fails Known
  // below.
  const int remembered = SettingsStore::Program()
                             .Integer(kSizeKey, kPercents.front(), kPercents.back())
                             .value_or(kPercents.front());
  // percent_ already starts at 100, so 100 needs no Apply.
  if (!Known(remembered) || remembered == kPercents.front()) return;
  // A smaller screen than last time gets the largest size that fits; the choice is kept.
  for (auto it = kPercents.rbegin(); it != kPercents.rend(); ++it) {
    // Example: remembered 200 on a screen where 200 fails and 150 fits applies 150 without writing
    // settings, so 200 is still tried next run.
    if (*it <= remembered && Fits(*it)) {
      Apply(*it, true);
      return;
    }
  }
}

bool WindowSize::Fits(int percent) const {
  if (percent == kPercents.front()) return true;  // the designed window is never refused
  // A window with no screen yet, for instance before it is shown, is measured against the primary
  // screen.
  const QScreen* screen = viewer_.screen() ? viewer_.screen() : QGuiApplication::primaryScreen();
  if (!screen) return false;
  const QSize room = screen->availableGeometry().size();
  const QSize needed = MainWindow::MinimumOuterSize(percent / 100.0);
  return needed.width() <= room.width() && needed.height() <= room.height();
}

bool WindowSize::Choose(int percent) {
  if (!Known(percent) || !Fits(percent)) return false;
  Apply(percent, true);
  SettingsStore::Program().SetInteger(kSizeKey, percent);
  return true;
}

void WindowSize::Apply(int percent, bool designedSize) {
  percent_ = percent;
  viewer_.SetFormScale(percent / 100.0, designedSize);
  // Grown down and to the right, the window is moved back onto its screen.
  if (designedSize && viewer_.isVisible()) ScreenFit::FitOnScreen(&viewer_);
}

void WindowSize::Step(int direction) {
  const auto at = std::find(kPercents.begin(), kPercents.end(), percent_);
  // percent_ only ever holds kPercents values, so find succeeds; at 150 (index 1), direction -1
  // gives index 0 and 100, while at 200, +1 gives 3 and nothing happens.
  const auto index = static_cast<int>(at - kPercents.begin()) + direction;
  if (index < 0 || index >= static_cast<int>(kPercents.size())) return;
  // Choose may still refuse a size that does not fit, leaving the scale unchanged.
  Choose(kPercents[static_cast<std::size_t>(index)]);
}

void WindowSize::SetScaleWithWindow(bool on) {
  scaleWithWindow_ = on;
  SettingsStore::Program().SetFlag(kScaleWithWindowKey, on);
  viewer_.SetScaleFollowsWindow(on);
  // Turning it on adapts the scale to the current window size at once, without waiting for a
  // resize.
  if (on) FollowWindow();
}

bool WindowSize::eventFilter(QObject* watched, QEvent* event) {
  // After the resize is done: the new scale lays the form out in the window's new size.
  if (watched == &viewer_ && event->type() == QEvent::Resize && scaleWithWindow_ &&
      !followPending_) {
    // followPending_ collapses a burst of resizes into one zero-delay timer, which runs after the
    // resize has been handled and frameGeometry shows the new size.
    followPending_ = true;
    QTimer::singleShot(0, this, [this] {
      followPending_ = false;
      FollowWindow();
    });
  }
  return QObject::eventFilter(watched, event);
}

void WindowSize::FollowWindow() {
  if (!scaleWithWindow_) return;
  const QSize outer = viewer_.frameGeometry().size();
  int best = kPercents.front();
  // kPercents is ascending, so the last fitting entry wins; a frame that fits 150 but not 200
  // gives 150, and 100 is kept when none fit.
  for (const int percent : kPercents) {
    const QSize needed = MainWindow::MinimumOuterSize(percent / 100.0);
    if (needed.width() <= outer.width() && needed.height() <= outer.height()) best = percent;
  }
  // false keeps the window's current size instead of resizing it to the designed size, which would
  // set off another resize.
  if (best != percent_) Apply(best, false);
}

void WindowSize::AddMenu(QMenu& menu) {
  QMenu* sizes = menu.addMenu(QStringLiteral("Size"));
  sizes->setObjectName(QStringLiteral("SizeMenu"));
  auto* group = new QActionGroup(sizes);
  for (const int percent : kPercents) {
    QAction* action = sizes->addAction(QStringLiteral("%1 %").arg(percent));
    action->setObjectName(QStringLiteral("Size%1").arg(percent));
    action->setCheckable(true);
    action->setChecked(percent == percent_);
    // Greying reflects the screen at the moment the menu is built.
    action->setEnabled(Fits(percent));
    group->addAction(action);
    connect(action, &QAction::triggered, this, [this, percent] { Choose(percent); });
  }
  sizes->addSeparator();
  QAction* follow = sizes->addAction(QStringLiteral("Scale with window"));
  follow->setObjectName(QStringLiteral("ScaleWithWindow"));
  follow->setCheckable(true);
  follow->setChecked(scaleWithWindow_);
  connect(follow, &QAction::toggled, this, &WindowSize::SetScaleWithWindow);
}
