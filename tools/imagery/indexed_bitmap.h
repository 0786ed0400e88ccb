#pragma once

#include <QImage>
#include <QString>
#include <cstdint>
#include <vector>

// A palette picture written as an uncompressed Windows bitmap (4 or 8 bits a pixel), byte for
// byte the same on every run.
class IndexedBitmap {
 public:
  // Maps every pixel of an RGB picture to the nearest palette colour.
  static IndexedBitmap FromImage(const QImage& image, const std::vector<QRgb>& palette,
                                 int bitsPerPixel);

  bool Save(const QString& path) const;

  // A ramp of n greys from black to white.
  static std::vector<QRgb> GreyRamp(int n);

 private:
  int width_ = 0;
  int height_ = 0;
  int bitsPerPixel_ = 8;
  std::vector<QRgb> palette_;
  std::vector<uint8_t> indices_;  // row by row, top first
};
