#include "map/sharp_disc.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "features/moon_projection.h"
#include "map/parallel_rows.h"
#include "text/constants.h"

namespace {
using Constants::kRadPerDeg;
// A pixel's detail may brighten or darken its smooth tone by at most this factor: near the
// limb the smooth albedo is mostly sky, and the ratio would otherwise run away.
constexpr float kMostDetailGain = 3.0f;
// Below this smooth albedo (0..255) the pixel is taken as it is: nothing to divide by.
constexpr int kLeastSmoothAlbedo = 1;

QSize ScaledSize(QSize size, double factor) {
  return QSize(static_cast<int>(std::lround(size.width() * factor)),
               static_cast<int>(std::lround(size.height() * factor)));
}

// Texture positions are worked out exactly every kStride pixels along a row and linearly in
// between, where the row lies well inside the limb (the projection bends sharply only near
// it): there the straight line is off by less than a tenth of a texel at 200 %.
constexpr int kStride = 4;
constexpr float kInterpolatedWithin = 0.8f;  // squared disc radius

// Rows [first, last) of the albedo picture. The projection's inverse and the texture's
// bilinear sample are written out with their constants taken once, in single precision (a
// thousandth of a texel): they run for every pixel of an enlarged map.
class AlbedoSampler {
 public:
  AlbedoSampler(const GlobeSurface& surface, double factor)
      : factor_(factor),
        width_(surface.albedoWidth),
        height_(surface.albedoHeight),
        albedo_(surface.albedo.data()),
        columnsPerRadian_(static_cast<float>(width_) / (2 * kPi)),
        rowsPerRadian_(static_cast<float>(height_) / kPi) {}

  // Rows of a picture `columns` wide whose row j starts at bits + j * bytesPerLine.
  void Rows(int first, int last, uchar* bits, qsizetype bytesPerLine, int columns) const {
    std::vector<float> u(static_cast<std::size_t>(columns)), v(u.size()), rr(u.size());
    for (int j = first; j < last; ++j) {
      // Disc pixel row py is map unit (py - 0.5) / kPixelsPerUnitY.
      const double mapY = ((j + 0.5) / factor_ - 0.5) / MoonProjection::kPixelsPerUnitY;
      const float nr =
          static_cast<float>((mapY - MoonProjection::kCentreY) * MoonProjection::kPixelsPerUnitY /
                             MoonProjection::kRadiusUnits);
      for (int i = 0; i < columns; i += kStride) Exact(i, nr, u, v, rr);
      if ((columns - 1) % kStride != 0) Exact(columns - 1, nr, u, v, rr);
      for (int i = 0; i < columns; ++i) {
        if (i % kStride == 0 || i == columns - 1) continue;
        const int a = i - i % kStride;
        const int b = std::min(a + kStride, columns - 1);
        if (rr[a] < kInterpolatedWithin && rr[b] < kInterpolatedWithin) {
          const float t = static_cast<float>(i - a) / static_cast<float>(b - a);
          u[i] = u[a] + t * (u[b] - u[a]);
          v[i] = v[a] + t * (v[b] - v[a]);
          rr[i] = 0;  // on the disc
        } else {
          Exact(i, nr, u, v, rr);
        }
      }
      uchar* line = bits + j * bytesPerLine;
      for (int i = 0; i < columns; ++i) line[i] = rr[i] > 1.0f ? 0 : Sample(u[i], v[i]);
    }
  }

 private:
  static constexpr float kPi = static_cast<float>(Constants::kPi);

  void Exact(int i, float nr, std::vector<float>& u, std::vector<float>& v,
             std::vector<float>& rr) const {
    const float er = static_cast<float>((MoonProjection::kCentreX - ((i + 0.5) / factor_ - 0.5)) /
                                        MoonProjection::kRadiusUnits);
    rr[i] = er * er + nr * nr;
    if (rr[i] > 1.0f) return;
    const float e = er * cosP_ + nr * sinP_;
    const float n = -er * sinP_ + nr * cosP_;
    const float z = std::sqrt(1.0f - rr[i]);
    const float latitude = std::asin(std::clamp(n * cosB0_ + z * sinB0_, -1.0f, 1.0f));
    const float longitude = std::atan2(e, -n * sinB0_ + z * cosB0_) + l0_;
    // Column = (lon + 180) / 360 * width - 0.5, pixel centres at half-integers.
    u[i] = (longitude + kPi) * columnsPerRadian_ - 0.5f;
    v[i] = (kPi / 2 - latitude) * rowsPerRadian_ - 0.5f;
  }

  uchar Sample(float u, float v) const {
    const float fu = std::floor(u), fv = std::floor(v);
    const float du = u - fu, dv = v - fv;
    // The near side never reaches the texture's seam at 180 degrees; the edges are clamped.
    const int c0 = std::clamp(static_cast<int>(fu), 0, width_ - 1);
    const int c1 = std::min(c0 + 1, width_ - 1);
    const int r0 = std::clamp(static_cast<int>(fv), 0, height_ - 1);
    const int r1 = std::min(r0 + 1, height_ - 1);
    const std::uint8_t* row0 = albedo_ + static_cast<std::ptrdiff_t>(r0) * width_;
    const std::uint8_t* row1 = albedo_ + static_cast<std::ptrdiff_t>(r1) * width_;
    const float value = (1 - dv) * ((1 - du) * row0[c0] + du * row0[c1]) +
                        dv * ((1 - du) * row1[c0] + du * row1[c1]);
    // 0 is kept for the sky.
    return static_cast<uchar>(std::clamp(static_cast<int>(value + 0.5f), 1, 255));
  }

  double factor_;
  int width_, height_;
  const std::uint8_t* albedo_;
  float columnsPerRadian_, rowsPerRadian_;
  const float cosP_ = std::cos(static_cast<float>(MoonProjection::kRotationDeg * kRadPerDeg));
  const float sinP_ = std::sin(static_cast<float>(MoonProjection::kRotationDeg * kRadPerDeg));
  const float cosB0_ =
      std::cos(static_cast<float>(MoonProjection::kSubObserverLatitudeDeg * kRadPerDeg));
  const float sinB0_ =
      std::sin(static_cast<float>(MoonProjection::kSubObserverLatitudeDeg * kRadPerDeg));
  const float l0_ = static_cast<float>(MoonProjection::kSubObserverLongitudeDeg * kRadPerDeg);
};
}  // namespace

namespace SharpDisc {

QImage AlbedoPicture(const GlobeSurface& surface, QSize discSize, double factor) {
  if (!surface.Valid() || !(factor > 0) || discSize.isEmpty()) return QImage();
  QImage out(ScaledSize(discSize, factor), QImage::Format_Grayscale8);
  // Rows are independent; split them over the cores. The pixels are reached through one
  // pointer taken here: scanLine() writes the image's own bookkeeping, a race across threads.
  const AlbedoSampler sampler(surface, factor);
  uchar* bits = out.bits();
  const qsizetype bytesPerLine = out.bytesPerLine();
  const int columns = out.width();
  ParallelRows(out.height(), [&](int first, int last) {
    sampler.Rows(first, last, bits, bytesPerLine, columns);
  });
  return out;
}

QImage Enlarged(const QImage& disc, const GlobeSurface& surface, double factor) {
  if (disc.isNull()) return QImage();
  const QSize size = ScaledSize(disc.size(), factor);
  QImage out(size, QImage::Format_RGB32);
  const QImage detail = factor > 1.0 ? AlbedoPicture(surface, disc.size(), factor) : QImage();
  if (detail.isNull()) {
    const QImage smooth = disc.convertToFormat(QImage::Format_Grayscale8)
                              .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    for (int y = 0; y < size.height(); ++y) {
      const uchar* in = smooth.constScanLine(y);
      auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
      for (int x = 0; x < size.width(); ++x) line[x] = qRgb(in[x], in[x], in[x]);
    }
    return out;
  }
  // The designed tones (red) and the albedo as the designed picture can hold it, averaged
  // down to its size (green), enlarged together in one pass.
  const QImage grey = disc.convertToFormat(QImage::Format_Grayscale8);
  const QImage coarse = detail.scaled(disc.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QImage both(disc.size(), QImage::Format_RGB32);
  for (int y = 0; y < both.height(); ++y) {
    const uchar* tone = grey.constScanLine(y);
    const uchar* broad = coarse.constScanLine(y);
    auto* line = reinterpret_cast<QRgb*>(both.scanLine(y));
    for (int x = 0; x < both.width(); ++x) line[x] = qRgb(tone[x], broad[x], 0);
  }
  const QImage smooth = both.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // The detail gain by fine and broad albedo, looked up: a division per pixel otherwise.
  std::vector<float> reciprocal(256);
  for (int b = 0; b < 256; ++b)
    reciprocal[static_cast<std::size_t>(b)] = b < kLeastSmoothAlbedo ? 0.0f : 1.0f / b;
  for (int y = 0; y < size.height(); ++y) {
    const auto* tones = reinterpret_cast<const QRgb*>(smooth.constScanLine(y));
    const uchar* fine = detail.constScanLine(y);
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < size.width(); ++x) {
      int value = 0;
      if (fine[x] != 0) {  // off the disc stays black: the limb is drawn at the larger size
        const float inverse = reciprocal[static_cast<std::size_t>(qGreen(tones[x]))];
        const float gain = inverse == 0.0f ? 1.0f : std::min(kMostDetailGain, fine[x] * inverse);
        value = std::min(255, static_cast<int>(qRed(tones[x]) * gain + 0.5f));
      }
      line[x] = qRgb(value, value, value);
    }
  }
  return out;
}

}  // namespace SharpDisc
