#include "app/app_pictures.h"

#include <QFile>
#include <QString>

namespace {

// Either form may be built in; the first found wins.
constexpr const char* kExtensions[] = {".png", ".bmp"};

QPixmap Find(const char* name) {
  for (const char* extension : kExtensions) {
    const QString path = QStringLiteral(":/app/pictures/") + QString::fromLatin1(name) +
                         QString::fromLatin1(extension);
    if (QFile::exists(path)) {
      QPixmap picture(path);
      if (!picture.isNull()) return picture;
    }
  }
  return QPixmap();
}

}  // namespace

namespace AppPictures {

QPixmap Load(const char* name, const QSize& designedPixels) {
  QPixmap picture = Find(name);
  if (picture.isNull()) {
    picture = QPixmap(designedPixels);
    picture.fill(Qt::black);
  }
  return picture;
}

QCursor LinkCursor() {
  const QPixmap arrow = Find("link_cursor");
  if (arrow.isNull()) return QCursor(Qt::PointingHandCursor);
  return QCursor(arrow, 0, 0);  // the arrow's tip is its top-left corner
}

}  // namespace AppPictures
