#include "tools/imagery/phase_painter.h"

#include "tools/imagery/indexed_bitmap.h"

namespace {
constexpr int kPictureSize = 64;  // pixels; the phase box shows 69 x 65
constexpr double kDiscRadiusPixels = 31.0;
constexpr int kDays = 29;
constexpr double kSynodicMonthDays = 29.53;  // mean synodic month
constexpr int kSamples = 4;
}  // namespace

bool PhasePainter::Paint(const QString& folder, bool northUp) const {
  const double unitsPerPixel = MoonProjection::kRadiusUnits / kDiscRadiusPixels;
  for (int day = 0; day < kDays; ++day) {
    // The middle of the day the picture stands for; the Sun stands over the far side at new
    // Moon and over 90 E at first quarter.
    const double age = day + 0.5;
    MoonRenderer::Lighting lighting;
    lighting.sunlit = true;
    lighting.reliefGain = 3.0;
    lighting.sun = DirectionOf(0.0, 180.0 - 360.0 * age / kSynodicMonthDays);
    const QImage image = renderer_.Render(
        kPictureSize, kPictureSize,
        [=](double px, double py, double* x, double* y) {
          if (northUp) {
            px = kPictureSize - px;
            py = kPictureSize - py;
          }
          *x = MoonProjection::kCentreX + (px - 0.5 * kPictureSize) * unitsPerPixel;
          *y = MoonProjection::kCentreY +
               (py - 0.5 * kPictureSize) * unitsPerPixel / MoonProjection::kPixelsPerUnitY;
        },
        kSamples, lighting);
    const QString path = folder + QString::asprintf("/%03d.bmp", day);
    if (!IndexedBitmap::FromImage(image, IndexedBitmap::GreyRamp(256), 8).Save(path)) return false;
  }
  return true;
}
