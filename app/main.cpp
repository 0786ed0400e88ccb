#include <QApplication>
#include <QDateTime>
#include <QIcon>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/main_window.h"
#include "app/splash_window.h"
#include "app/termination_signal.h"
#include "widgets/clock.h"
#include "widgets/messages.h"

namespace {

// Test switch: show the main window directly and quit as soon as it is up.
constexpr char kExitWhenShown[] = "SELENARA_EXIT_WHEN_SHOWN";
// Test switch: the clock reads this instant (YYYY-MM-DDTHH:MM:SSZ) for the whole run.
constexpr char kFixedNow[] = "SELENARA_FIXED_NOW";

}  // namespace

int main(int argc, char* argv[]) {
  HoldClosedStandardDescriptors();
  const std::vector<std::string> args(argv + std::min(argc, 1), argv + argc);
  if (!WantsWindowProgram(args)) {
    CommandLineDecision decision;
    {
      // No window: a QCoreApplication needs no display.
      QCoreApplication core(argc, argv);
      decision = ReadCommandLine(args);
      if (decision.action == CommandLineAction::Print) return PrintCommandLineText(decision.text);
      if (decision.action != CommandLineAction::RunMode) {
        std::cerr << decision.text << '\n';
        return kExitBadArguments;
      }
      if (!decision.mode->drawsText) return RunCommandLineMode(decision);
    }
    // A mode that draws text makes its own GUI application (fonts, no screen) once this
    // one is gone.
    return RunCommandLineMode(decision);
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Selenara"));
  QApplication::setDesktopFileName(QStringLiteral("io.example.Selenara"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/app/pictures/window_icon.png")));
  new TerminationSignal(&app);
  if (const QByteArray fixed = qgetenv(kFixedNow); !fixed.isEmpty()) {
    const QDateTime now = QDateTime::fromString(QString::fromLatin1(fixed), Qt::ISODate);
    Clock::SetNowForTesting(now);
    if (now.isValid()) Clock::SetTodayForTesting(now.toUTC().date());
  }
  std::unique_ptr<MainWindow> viewer;

  if (qEnvironmentVariableIntValue(kExitWhenShown) == 1) {
    // Nobody is there to answer a box: say it on stderr and fail the run.
    int problems = 0;
    Messages::SetSinkForTesting([&problems](const QString& text) {
      ++problems;
      std::fprintf(stderr, "selenara: %s\n", qPrintable(text));
    });
    viewer = std::make_unique<MainWindow>();
    viewer->show();
    QTimer::singleShot(0, &app, &QApplication::quit);
    const int status = QApplication::exec();
    return problems > 0 ? 1 : status;
  }

  auto* splash = new SplashWindow;  // deletes itself when closed
  QObject::connect(splash, &SplashWindow::StartRequested, [&viewer] {
    viewer = std::make_unique<MainWindow>();
    viewer->show();
  });
  splash->ShowMaximised();
  return QApplication::exec();
}
