/*
 * Checks that, on the primary screen's available area, the splash window and each window the
 * viewer can open lie wholly on screen. Each row of everyWindowLiesOnScreen builds its own
 * MainWindow and opens one window through its controls. Measure queues a timer before opening,
 * because opening may block in a modal loop. The timer records the window's frame and closes it,
 * and the frame is then tested against screen_.
 */
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "app/desktop_keys.h"
#include "app/main_window.h"
#include "app/splash_window.h"
#include "app/tonight_controls.h"
#include "map/map_canvas.h"
#include "tests/support/fresh_program.h"

// Run on a 1920 x 1080 screen at QT_SCALE_FACTOR=2 (a 960 x 540 logical screen, as on a
// high-density laptop): every window opens wholly on the screen.
namespace {

// Matches the first visible top-level by object name. Returns null when none is shown, which
// leaves Measure's frame a null QRect.
QWidget* TopLevel(const QString& name) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->objectName() == name && window->isVisible()) return window;
  }
  return nullptr;
}

// Formats a rectangle for failure messages: QRect(10, 20, 300, 200) gives "10,20 300x200".
QString Where(const QRect& r) {
  return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}  // namespace

class OnScreenTest : public QObject {
  Q_OBJECT

 private:
  QStringList messages_;
  // Read once in initTestCase, so every row compares against the same area, which excludes task
  // bars and docks.
  QRect screen_;

  // Shows the window through `open` (which may wait in a modal loop) and measures it.
  QRect Measure(const QString& name, const std::function<void()>& open) {
    QRect frame;
    // Queued before open() so that it still fires inside any modal loop open() starts; closing the
    // window ends that loop and lets open() return.
    QTimer::singleShot(50, [&] {
      if (QWidget* window = TopLevel(name)) {
        if (!QTest::qWaitForWindowExposed(window)) return;
        QTest::qWait(50);  // the fit runs once more after the first show
        frame = window->frameGeometry();
        window->close();
      }
    });
    open();
    // Lets the 50 ms timer fire when open() returns at once, as for a non-modal window.
    QTest::qWait(100);
    return frame;
  }

 private slots:
  void initTestCase() {
    screen_ = QGuiApplication::primaryScreen()->availableGeometry();
    qInfo("available screen %s at scale %g", qPrintable(Where(screen_)),
          QGuiApplication::primaryScreen()->devicePixelRatio());
    StartFreshProgram(SELENARA_SOURCE_DIR, QDate(2005, 3, 5), &messages_);
  }

  void splashFitsAndItsButtonIsOnScreen() {
    QPointer<SplashWindow> splash = new SplashWindow;
    splash->ShowMaximised();
    QVERIFY(QTest::qWaitForWindowExposed(splash));
    QVERIFY2(screen_.contains(splash->frameGeometry()), qPrintable(Where(splash->frameGeometry())));
    // Maps the button to global coordinates, the same coordinates as screen_, so that a button
    // pushed below the screen's edge fails even when the frame passes.
    const QRect button(splash->startButton->mapToGlobal(QPoint(0, 0)), splash->startButton->size());
    QVERIFY2(screen_.contains(button), qPrintable(Where(button)));
    splash->close();
  }

  void everyWindowLiesOnScreen_data() {
    QTest::addColumn<QString>("window");
    for (const char* name :
         {"viewer", "Vquad", "Tonight", "Craters", "Options", "About", "Locate", "HelpWindow"})
      QTest::newRow(name) << name;
  }
  void everyWindowLiesOnScreen() {
    QFETCH(QString, window);
    ResetGlobal();
    MainWindow viewer;
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    QTest::qWait(50);
    QRect frame;
    if (window == QLatin1String("viewer")) {
      frame = viewer.frameGeometry();
    } else {
      const std::map<QString, std::function<void()>> open = {
          {"Vquad",
           [&viewer] {
             // Sends a press and then a release at canvas point (244, 48), delivered
             // synchronously. The press holds LeftButton in its buttons and the release holds
             // none, as a real click does.
             for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
               QMouseEvent event(type, QPointF(244, 48),
                                 viewer.mapCanvas->mapToGlobal(QPointF(244, 48)), Qt::LeftButton,
                                 type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                 Qt::NoModifier);
               QCoreApplication::sendEvent(viewer.mapCanvas, &event);
             }
           }},
          {"Tonight", [&viewer] { viewer.findChild<TonightControls*>()->OpenTonight(); }},
          {"Craters", [&viewer] { viewer.databaseButton->click(); }},
          {"Options", [&viewer] { viewer.optionsButton->click(); }},
          {"About", [&viewer] { viewer.aboutButton->click(); }},
          {"Locate", [&viewer] { viewer.riseSetButton->click(); }},
          {"HelpWindow", [&viewer] { viewer.findChild<DesktopKeys*>()->ShowHelp(); }},
      };
      frame = Measure(window, open.at(window));
    }
    // Fails here rather than on containment when Measure never found the window by name.
    QVERIFY2(frame.isValid(), "the window did not show");
    QVERIFY2(screen_.contains(frame), qPrintable(Where(frame)));
    // Closes whatever the row left open, so that a later row's TopLevel cannot match a stale
    // window of the same name.
    for (QWidget* other : QApplication::topLevelWidgets()) {
      if (other != &viewer) other->close();
    }
  }
};

QTEST_MAIN(OnScreenTest)
#include "test_on_screen.moc"
