#include "app/picture_file.h"

#include <QFile>
#include <QFileInfo>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kFileHeaderBytes = 14;  // "BM", file size, reserved, pixel data offset
constexpr int kInfoHeaderBytes = 40;  // the smallest DIB header that gives the sizes below
constexpr uint32_t kUncompressed = 0;

uint32_t U32(const QByteArray& bytes, int at) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t U16(const QByteArray& bytes, int at) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData() + at);
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

}  // namespace

bool BitmapIsComplete(const QByteArray& bytes) {
  if (!bytes.startsWith("BM")) return true;
  if (bytes.size() < kFileHeaderBytes + kInfoHeaderBytes) return false;
  const uint64_t size = static_cast<uint64_t>(bytes.size());
  if (U32(bytes, 2) > size) return false;
  const uint64_t pixelOffset = U32(bytes, 10);
  const int64_t width = static_cast<int32_t>(U32(bytes, 18));
  const int64_t height = std::llabs(static_cast<int32_t>(U32(bytes, 22)));
  const uint16_t bitsPerPixel = U16(bytes, 28);
  if (U32(bytes, 30) != kUncompressed) return true;  // compressed rows have no fixed length
  const uint64_t rowBytes = ((static_cast<uint64_t>(width) * bitsPerPixel + 31) / 32) * 4;
  return pixelOffset + rowBytes * static_cast<uint64_t>(height) <= size;
}

PictureLoad LoadPictureFile(const std::string& nativePath) {
  const QString path = QString::fromStdString(nativePath);
  PictureLoad result;
  QFile file(path);
  if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
    result.error = QStringLiteral("The picture %1 is missing or cannot be opened.").arg(path);
    return result;
  }
  const QByteArray bytes = file.readAll();
  if (bytes.isEmpty()) {
    result.error = QStringLiteral("The picture %1 is empty.").arg(path);
    return result;
  }
  if (!BitmapIsComplete(bytes)) {
    result.error = QStringLiteral("The picture %1 is cut short (damaged).").arg(path);
    return result;
  }
  if (!result.image.loadFromData(bytes) || result.image.isNull()) {
    result.image = QImage();
    result.error = QStringLiteral("The picture %1 is not a readable picture.").arg(path);
  }
  return result;
}
