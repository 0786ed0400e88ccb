/*
 * Reads a picture file whole, up to the size limit, then checks it in order: read failure, empty
 * file, the bitmap check, then decoding. The first failure gives the reason and ends the load.
 * Only when every step passes is the image kept with an empty reason.
 */
#include "widgets/picture_file.h"

#include <optional>

#include "text/bitmap_check.h"
#include "text/file_bytes.h"

PictureLoad LoadPictureFile(const std::string& nativePath) {
  PictureLoad result;
  const FileBytes file = ReadFileBytes(nativePath, kPictureFileLimitBytes);
  if (!file.ok) {
    // The missing flag lets callers tell an absent file from an unusable one.
    result.missing = file.missing;
    result.reason = file.missing ? QStringLiteral("the file is missing")
                                 : QStringLiteral("the file cannot be read: ") +
                                       QString::fromLocal8Bit(file.reason.c_str());
    return result;
  }
  if (file.bytes.empty()) {
    result.reason = QStringLiteral("the file is empty");
    return result;
  }
  if (const std::optional<std::string> problem = BitmapCheck::Problem(file.bytes)) {
    result.reason = QString::fromStdString(*problem);
    return result;
  }
  const QByteArray bytes =
      QByteArray::fromRawData(file.bytes.data(), static_cast<qsizetype>(file.bytes.size()));
  if (!result.image.loadFromData(bytes) || result.image.isNull()) {
    // A decoding failure resets the image, so a non-empty reason always comes with a null image.
    result.image = QImage();
    result.reason = QStringLiteral("the file holds no picture");
  }
  return result;
}
