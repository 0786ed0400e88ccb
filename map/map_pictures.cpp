#include "map/map_pictures.h"

#include <QFile>

#include "map/bitmap_check.h"

namespace MapPictures {

QImage WholeDisc() {
  return QImage(QStringLiteral(":/map/pictures/disc.bmp"));
}

QImage SmallDisc() {
  return QImage(QStringLiteral(":/map/pictures/small_disc.bmp"));
}

PictureFile Load(const QString& nativePath) {
  PictureFile picture;
  QFile file(nativePath);
  if (!file.open(QIODevice::ReadOnly)) {
    picture.problem = file.errorString();
    return picture;
  }
  const QByteArray bytes = file.readAll();
  if (const std::optional<std::string> problem =
          BitmapCheck::Problem(std::string(bytes.constData(), std::size_t(bytes.size())))) {
    picture.problem = QString::fromStdString(*problem);
    return picture;
  }
  if (!picture.image.loadFromData(bytes)) {
    picture.problem = bytes.isEmpty() ? QStringLiteral("the file is empty")
                                      : QStringLiteral("the file holds no picture");
  }
  return picture;
}

}  // namespace MapPictures
