#include "map/sharp_disc.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "map/moon_projection.h"

namespace {
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
// A pixel's detail may brighten or darken its smooth tone by at most this factor: near the
// limb the smooth albedo is mostly sky, and the ratio would otherwise run away.
constexpr double kMostDetailGain = 3.0;
// Below this smooth albedo (0..255) the pixel is taken as it is: nothing to divide by.
constexpr double kLeastSmoothAlbedo = 1.0;

QSize ScaledSize(QSize size, double factor) {
  return QSize(static_cast<int>(std::lround(size.width() * factor)),
               static_cast<int>(std::lround(size.height() * factor)));
}

// Rows [first, last) of the albedo picture. The projection's inverse is written out with its
// constants taken once: it runs for every pixel of an enlarged map.
void AlbedoRows(const GlobeSurface& surface, double factor, int first, int last, QImage& out) {
  using namespace MoonProjection;
  const double p = kRotationDeg * kDegToRad;
  const double cosP = std::cos(p), sinP = std::sin(p);
  const double b0 = kSubObserverLatitudeDeg * kDegToRad;
  const double cosB0 = std::cos(b0), sinB0 = std::sin(b0);
  for (int j = first; j < last; ++j) {
    uchar* line = out.scanLine(j);
    // Disc pixel row py is map unit (py - 0.5) / kPixelsPerUnitY.
    const double mapY = ((j + 0.5) / factor - 0.5) / kPixelsPerUnitY;
    const double nr = (mapY - kCentreY) * kPixelsPerUnitY / kRadiusUnits;
    for (int i = 0; i < out.width(); ++i) {
      const double mapX = (i + 0.5) / factor - 0.5;
      const double er = (kCentreX - mapX) / kRadiusUnits;
      const double rr = er * er + nr * nr;
      if (rr > 1.0) {
        line[i] = 0;
        continue;
      }
      const double e = er * cosP + nr * sinP;
      const double n = -er * sinP + nr * cosP;
      const double z = std::sqrt(std::max(0.0, 1.0 - rr));
      const double sinLat = n * cosB0 + z * sinB0;
      const double latitudeDeg = std::asin(std::clamp(sinLat, -1.0, 1.0)) / kDegToRad;
      const double longitudeDeg =
          std::atan2(e, -n * sinB0 + z * cosB0) / kDegToRad + kSubObserverLongitudeDeg;
      const double value = surface.Albedo(latitudeDeg, longitudeDeg) * 255.0;
      // 0 is kept for the sky.
      line[i] = static_cast<uchar>(std::clamp(std::lround(value), 1L, 255L));
    }
  }
}
}  // namespace

namespace SharpDisc {

QImage AlbedoPicture(const GlobeSurface& surface, QSize discSize, double factor) {
  if (!surface.Valid() || !(factor > 0) || discSize.isEmpty()) return QImage();
  QImage out(ScaledSize(discSize, factor), QImage::Format_Grayscale8);
  // Rows are independent; split them over the cores.
  const int workers = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 8);
  std::vector<std::thread> threads;
  const int rows = out.height();
  for (int w = 1; w < workers; ++w) {
    threads.emplace_back(AlbedoRows, std::cref(surface), factor, rows * w / workers,
                         rows * (w + 1) / workers, std::ref(out));
  }
  AlbedoRows(surface, factor, 0, rows / workers, out);
  for (std::thread& thread : threads) thread.join();
  return out;
}

QImage Enlarged(const QImage& disc, const GlobeSurface& surface, double factor) {
  if (disc.isNull()) return QImage();
  const QSize size = ScaledSize(disc.size(), factor);
  const QImage smooth = disc.convertToFormat(QImage::Format_Grayscale8)
                            .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QImage out(size, QImage::Format_RGB32);
  const QImage detail = factor > 1.0 ? AlbedoPicture(surface, disc.size(), factor) : QImage();
  if (detail.isNull()) {
    for (int y = 0; y < size.height(); ++y) {
      const uchar* in = smooth.constScanLine(y);
      auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
      for (int x = 0; x < size.width(); ++x) line[x] = qRgb(in[x], in[x], in[x]);
    }
    return out;
  }
  // The albedo as the designed picture can hold it: averaged down to its size, enlarged again.
  const QImage coarse = detail.scaled(disc.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  for (int y = 0; y < size.height(); ++y) {
    const uchar* tone = smooth.constScanLine(y);
    const uchar* fine = detail.constScanLine(y);
    const uchar* broad = coarse.constScanLine(y);
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < size.width(); ++x) {
      int value = 0;
      if (fine[x] != 0) {  // off the disc stays black: the limb is drawn at the larger size
        const double gain =
            broad[x] < kLeastSmoothAlbedo
                ? 1.0
                : std::min(kMostDetailGain, static_cast<double>(fine[x]) / broad[x]);
        value = static_cast<int>(std::clamp(std::lround(tone[x] * gain), 0L, 255L));
      }
      line[x] = qRgb(value, value, value);
    }
  }
  return out;
}

}  // namespace SharpDisc
