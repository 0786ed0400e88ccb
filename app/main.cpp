#include <QApplication>
#include <QTimer>
#include <memory>

#include "app/splash_window.h"
#include "app/viewer.h"

namespace {

// Test switch: show the main window directly and quit as soon as it is up.
constexpr char kExitWhenShown[] = "SELENARA_EXIT_WHEN_SHOWN";

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Selenara"));
  std::unique_ptr<Viewer> viewer;

  if (qEnvironmentVariableIntValue(kExitWhenShown) == 1) {
    viewer = std::make_unique<Viewer>();
    viewer->show();
    QTimer::singleShot(0, &app, &QApplication::quit);
    return QApplication::exec();
  }

  auto* splash = new Splash;  // deletes itself when closed
  QObject::connect(splash, &Splash::StartRequested, [&viewer] {
    viewer = std::make_unique<Viewer>();
    viewer->show();
  });
  splash->ShowMaximised();
  return QApplication::exec();
}
