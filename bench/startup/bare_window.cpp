// The yardstick for start-up figures: a bare Qt Widgets program that shows one empty window
// and exits as soon as it is on screen, exactly as Selenara does under SELENARA_EXIT_WHEN_SHOWN.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QWidget window;
  window.resize(640, 480);
  window.show();
  QTimer::singleShot(0, &app, &QCoreApplication::quit);
  return QApplication::exec();
}
