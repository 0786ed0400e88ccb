/*
 * Reads a picture file whole and turns each way it can fail into a reason, checked in order:
 * missing or unopenable, empty, refused by the bitmap check, then undecodable. The first problem
 * found is the one reported.
 */
#include "app/picture_file.h"

#include <QFile>
#include <QFileInfo>
#include <optional>

#include "map/bitmap_check.h"

PictureLoad LoadPictureFile(const std::string& nativePath) {
  const QString path = QString::fromStdString(nativePath);
  PictureLoad result;
  QFile file(path);
  if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
    result.reason = QFileInfo::exists(path) ? QStringLiteral("the file cannot be opened")
                                            : QStringLiteral("the file is missing");
    return result;
  }
  const QByteArray bytes = file.readAll();
  if (bytes.isEmpty()) {
    result.reason = QStringLiteral("the file is empty");
    return result;
  }
  // The raw bytes go through the bitmap check before decoding, because the decoder would accept a
  // cut-off bitmap.
  if (const std::optional<std::string> problem =
          BitmapCheck::Problem(std::string(bytes.constData(), std::size_t(bytes.size())))) {
    result.reason = QString::fromStdString(*problem);
    return result;
  }
  if (!result.image.loadFromData(bytes) || result.image.isNull()) {
    result.image = QImage();
    result.reason = QStringLiteral("the file holds no picture");
  }
  return result;
}
