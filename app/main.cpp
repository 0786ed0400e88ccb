#include <QApplication>

#include "app/viewer.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Selenara"));
  auto* viewer = new Viewer;
  viewer->setAttribute(Qt::WA_DeleteOnClose);
  viewer->show();
  return QApplication::exec();
}
