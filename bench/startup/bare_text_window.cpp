// The second yardstick: a bare Qt Widgets window that lays out one line of text before it is
// shown, as any window with a caption or a button does. Laying out text is what loads the font
// database (fontconfig's configuration and the font files), which the empty window never pays.
#include <QApplication>
#include <QLabel>
#include <QTimer>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QLabel window(QStringLiteral("Moon"));
  window.resize(window.sizeHint().expandedTo(QSize(640, 480)));
  window.show();
  QTimer::singleShot(0, &app, &QCoreApplication::quit);
  return QApplication::exec();
}
