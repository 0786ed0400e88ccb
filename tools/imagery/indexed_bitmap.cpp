/*
 * Builds palette-indexed pictures and writes them out as BMP files byte by byte. FromImage matches
 * each pixel to its nearest palette entry, caching the answer for each colour, and keeps one index
 * byte per pixel with the top row first. Save then writes, in little-endian order, the 14-byte
 * file header, the 40-byte info header, the palette and the rows bottom first, in a single write.
 */
#include "tools/imagery/indexed_bitmap.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unordered_map>

namespace {
// BMP stores its integers low byte first.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(v & 0xff);
  out.push_back((v >> 8) & 0xff);
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xffff);
  Put16(out, v >> 16);
}
}  // namespace

std::vector<QRgb> IndexedBitmap::GreyRamp(int n) {
  std::vector<QRgb> ramp;
  for (int i = 0; i < n; ++i) {
    // Rounds i·255/(n-1) to the nearest whole value. For n = 16, i = 1 gives (255 + 7)/15 = 17,
    // and the ramp runs from 0 to 255. n must be at least 2, because n - 1 is the divisor.
    const int v = (i * 255 + (n - 1) / 2) / (n - 1);
    ramp.push_back(qRgb(v, v, v));
  }
  return ramp;
}

IndexedBitmap IndexedBitmap::FromImage(const QImage& image, const std::vector<QRgb>& palette,
                                       int bitsPerPixel) {
  IndexedBitmap bitmap;
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  bitmap.width_ = rgb.width();
  bitmap.height_ = rgb.height();
  bitmap.bitsPerPixel_ = bitsPerPixel;
  bitmap.palette_ = palette;
  std::unordered_map<QRgb, uint8_t> nearest;
  for (int y = 0; y < rgb.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x) {
      // Alpha is forced to opaque so that pixels differing only in alpha share a cache entry.
      const QRgb c = line[x] | 0xff000000u;
      auto it = nearest.find(c);
      if (it == nearest.end()) {
        int best = 0;
        long bestDistance = -1;
        for (size_t i = 0; i < palette.size(); ++i) {
          const long dr = qRed(c) - qRed(palette[i]), dg = qGreen(c) - qGreen(palette[i]),
                     db = qBlue(c) - qBlue(palette[i]);
          // The squared distance is weighted, with green counting most. A tie keeps the lower
          // index, since only a strictly smaller distance replaces the best; an empty palette
          // gives index 0.
          const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
          if (bestDistance < 0 || d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
          }
        }
        it = nearest.emplace(c, static_cast<uint8_t>(best)).first;
      }
      bitmap.indices_.push_back(it->second);
    }
  }
  return bitmap;
}

bool IndexedBitmap::Save(const QString& path) const {
  const uint32_t colours = static_cast<uint32_t>(palette_.size());
  // Each row is padded to a multiple of 4 bytes. At 4 bits, width 1023 is 4092 bits, and (4092 +
  // 31)/32 × 4 = 512 bytes.
  const uint32_t rowBytes = ((static_cast<uint32_t>(width_) * bitsPerPixel_ + 31) / 32) * 4;
  // Pixel data starts after both headers and 4 bytes for each palette entry.
  const uint32_t pixelOffset = 14 + 40 + 4 * colours;
  const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(height_);
  std::vector<uint8_t> out;
  out.reserve(pixelOffset + imageBytes);
  out.push_back('B');
  out.push_back('M');
  Put32(out, pixelOffset + imageBytes);
  Put32(out, 0);
  Put32(out, pixelOffset);
  Put32(out, 40);  // BITMAPINFOHEADER
  Put32(out, static_cast<uint32_t>(width_));
  Put32(out, static_cast<uint32_t>(height_));  // positive: bottom row first
  Put16(out, 1);
  Put16(out, static_cast<uint32_t>(bitsPerPixel_));
  Put32(out, 0);  // no compression
  Put32(out, imageBytes);
  Put32(out, 3780);  // 96 dpi, pixels per metre
  Put32(out, 3780);
  Put32(out, colours);
  Put32(out, colours);
  for (const QRgb c : palette_) {
    out.push_back(static_cast<uint8_t>(qBlue(c)));
    out.push_back(static_cast<uint8_t>(qGreen(c)));
    out.push_back(static_cast<uint8_t>(qRed(c)));
    out.push_back(0);
  }
  // Rows are written bottom first because the height is stored as a positive number.
  for (int y = height_ - 1; y >= 0; --y) {
    std::vector<uint8_t> row(rowBytes, 0);
    for (int x = 0; x < width_; ++x) {
      const uint8_t index = indices_[static_cast<size_t>(y) * width_ + x];
      if (bitsPerPixel_ == 8) {
        row[x] = index;
      } else {
        // At 4 bits an even x fills the high nibble and an odd x the low one, so indices must fit
        // in 4 bits here.
        row[x / 2] |= x % 2 == 0 ? static_cast<uint8_t>(index << 4) : index;
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  // Returns true only when every byte was written; the QFile closes when it goes out of scope.
  return file.write(reinterpret_cast<const char*>(out.data()), static_cast<qint64>(out.size())) ==
         static_cast<qint64>(out.size());
}
