#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "app/messages.h"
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
    // Nobody is there to answer a box: say it on stderr and fail the run.
    int problems = 0;
    Messages::SetSinkForTesting([&problems](const QString& text) {
      ++problems;
      std::fprintf(stderr, "selenara: %s\n", qPrintable(text));
    });
    viewer = std::make_unique<Viewer>();
    viewer->show();
    QTimer::singleShot(0, &app, &QApplication::quit);
    const int status = QApplication::exec();
    return problems > 0 ? 1 : status;
  }

  auto* splash = new Splash;  // deletes itself when closed
  QObject::connect(splash, &Splash::StartRequested, [&viewer] {
    viewer = std::make_unique<Viewer>();
    viewer->show();
  });
  splash->ShowMaximised();
  return QApplication::exec();
}
