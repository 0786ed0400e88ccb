/*
 * Shrinks an albedo mosaic and a normal map to the sizes set in the header and writes each one as
 * a PNG. Both sources are read and converted to 32-bit RGB before anything is written, so an
 * unreadable source leaves no output. If the albedo write fails, the normal map is never made.
 * Each output starts in BoxFilter, which averages whole source pixels into per-channel doubles.
 * The albedo is then rounded to 8-bit grey, and the normals are normalised again and encoded to 8
 * bits.
 */
#include "tools/imagery/globe_textures.h"

#include <QDir>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <vector>

namespace GlobeTextures {
namespace {

// Average of the source pixels each target pixel covers (whole source pixels; the sources are
// integer multiples of the targets, and any remainder is folded into the last row or column).
template <typename Channel>
std::vector<double> BoxFilter(const QImage& source, int width, int height, int channels,
                              Channel channel) {
  std::vector<double> out(static_cast<std::size_t>(width) * height * channels, 0.0);
  for (int ty = 0; ty < height; ++ty) {
    // Integer division spreads the source rows over the targets. With a 5000-row source and 2048
    // target rows, target row 0 averages source rows 0..1 and row 2047 averages rows 4997..4999.
    const int y0 = ty * source.height() / height, y1 = (ty + 1) * source.height() / height;
    for (int tx = 0; tx < width; ++tx) {
      const int x0 = tx * source.width() / width, x1 = (tx + 1) * source.width() / width;
      double* target = &out[(static_cast<std::size_t>(ty) * width + tx) * channels];
      int count = 0;
      for (int y = y0; y < y1; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = x0; x < x1; ++x) {
          for (int c = 0; c < channels; ++c) target[c] += channel(line[x], c);
          ++count;
        }
      }
      // When the source is smaller than the target, a span can hold no pixels; the max keeps the
      // division defined and leaves that value 0.
      for (int c = 0; c < channels; ++c) target[c] /= std::max(1, count);
    }
  }
  return out;
}

// Maps -1..1 onto 0..255: -1 gives 0, 0 gives lround(127.5) = 128, and 1 gives 255. The clamp
// holds any value beyond ±1 to the byte range.
int Encode(double component) {
  return std::clamp(static_cast<int>(std::lround((component + 1.0) * 127.5)), 0, 255);
}

}  // namespace

bool Write(const QString& albedoSource, const QString& normalsSource, const QString& outFolder,
           std::string* error) {
  // The conversion lets BoxFilter read each scanline as QRgb values whatever the file's own
  // format.
  const QImage albedo = QImage(albedoSource).convertToFormat(QImage::Format_RGB32);
  if (albedo.isNull()) {
    *error = albedoSource.toStdString() + ": cannot read the albedo mosaic";
    return false;
  }
  const QImage normals = QImage(normalsSource).convertToFormat(QImage::Format_RGB32);
  if (normals.isNull()) {
    *error = normalsSource.toStdString() + ": cannot read the normal map";
    return false;
  }
  // The result of mkpath is not checked; a folder that cannot be made shows up as the save error
  // below.
  QDir().mkpath(outFolder);

  const std::vector<double> grey =
      BoxFilter(albedo, kAlbedoWidth, kAlbedoHeight, 1, [](QRgb pixel, int) {
        // Grey is the Rec. 601 luma of each source pixel, averaged over the span before it is
        // rounded.
        return 0.299 * qRed(pixel) + 0.587 * qGreen(pixel) + 0.114 * qBlue(pixel);
      });
  QImage albedoOut(kAlbedoWidth, kAlbedoHeight, QImage::Format_Grayscale8);
  for (int y = 0; y < kAlbedoHeight; ++y) {
    uchar* line = albedoOut.scanLine(y);
    for (int x = 0; x < kAlbedoWidth; ++x)
      line[x] = static_cast<uchar>(std::clamp(
          static_cast<int>(std::lround(grey[static_cast<std::size_t>(y) * kAlbedoWidth + x])), 0,
          255));
  }
  const QString albedoPath = outFolder + "/globe_albedo.png";
  if (!albedoOut.save(albedoPath, "PNG")) {
    *error = albedoPath.toStdString() + ": cannot write";
    return false;
  }

  // The source grows red toward the east, green toward the south, blue up.
  const std::vector<double> local =
      BoxFilter(normals, kNormalsWidth, kNormalsHeight, 3, [](QRgb pixel, int c) {
        if (c == 0) return qRed(pixel) / 127.5 - 1.0;
        // Green is negated so that component 1 grows north, which is the convention the output
        // uses.
        if (c == 1) return 1.0 - qGreen(pixel) / 127.5;
        return qBlue(pixel) / 127.5 - 1.0;
      });
  QImage normalsOut(kNormalsWidth, kNormalsHeight, QImage::Format_RGB888);
  for (int y = 0; y < kNormalsHeight; ++y) {
    uchar* line = normalsOut.scanLine(y);
    for (int x = 0; x < kNormalsWidth; ++x) {
      const double* n = &local[(static_cast<std::size_t>(y) * kNormalsWidth + x) * 3];
      // Averaging shortens the normals, so each one is scaled back to unit length. A zero-length
      // average is written as (128, 128, 255), a flat surface facing up.
      const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
      const double scale = length > 0 ? 1.0 / length : 0.0;
      const double up = length > 0 ? n[2] * scale : 1.0;
      line[3 * x] = static_cast<uchar>(Encode(n[0] * scale));
      line[3 * x + 1] = static_cast<uchar>(Encode(n[1] * scale));
      line[3 * x + 2] = static_cast<uchar>(Encode(up));
    }
  }
  const QString normalsPath = outFolder + "/globe_normals.png";
  if (!normalsOut.save(normalsPath, "PNG")) {
    *error = normalsPath.toStdString() + ": cannot write";
    return false;
  }
  return true;
}

}  // namespace GlobeTextures
