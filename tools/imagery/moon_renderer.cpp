#include "tools/imagery/moon_renderer.h"
#include "text/constants.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kDegToRad = Constants::kPi / 180.0;
constexpr double kLowSunElevationDeg = 28.0;  // long shadows without losing the slopes away
constexpr double kAlbedoBlack = 0.04;         // mosaic albedo shown as black

// Keeps bright highlands from burning out: linear up to the knee, then easing toward white.
double SoftClip(double v) {
  constexpr double kKnee = 0.72;
  if (v <= kKnee) return std::max(0.0, v);
  return kKnee + (1 - kKnee) * std::tanh((v - kKnee) / (1 - kKnee));
}
}  // namespace

double MoonRenderer::Shade(double latitudeDeg, double longitudeDeg,
                           const Lighting& lighting) const {
  const double albedo = std::clamp((surface_.Albedo(latitudeDeg, longitudeDeg) - kAlbedoBlack) /
                                       (lighting.albedoWhite - kAlbedoBlack),
                                   0.0, 1.0);
  const auto clip = [&](double v) { return lighting.softClip ? SoftClip(v) : std::max(0.0, v); };
  const Vector3 normal =
      surface_.Normal(latitudeDeg, longitudeDeg, lighting.reliefGain, lighting.smoothRelief);
  const Vector3 up = DirectionOf(latitudeDeg, longitudeDeg);
  if (!lighting.sunlit) {
    const double lon = longitudeDeg * kDegToRad;
    const Vector3 east{-std::sin(lon), std::cos(lon), 0};
    const double e = kLowSunElevationDeg * kDegToRad;
    const Vector3 light{std::cos(e) * east.x + std::sin(e) * up.x,
                        std::cos(e) * east.y + std::sin(e) * up.y,
                        std::cos(e) * east.z + std::sin(e) * up.z};
    const double relief = std::clamp(Dot(normal, light) / std::sin(e), 0.0, 2.5);
    return clip(albedo * (1 - lighting.reliefWeight + lighting.reliefWeight * relief));
  }
  // Lommel-Seeliger: a full Moon is lit evenly to the limb; the relief shows near the
  // terminator. The night side keeps a trace of earthshine.
  constexpr double kEarthshine = 0.045;
  // A sunlit surface facing the Sun and the Earth shows as bright as on the relief-shaded disc.
  constexpr double kSunlitGain = 1.08;
  constexpr double kTerminatorSoftness = 0.04;  // cosine of the Sun's height over which it sets
  const Vector3 earth = DirectionOf(view_.subObserverLatitudeDeg, view_.subObserverLongitudeDeg);
  const double mu0Smooth = Dot(up, lighting.sun);
  const double mu0 = std::max(0.0, Dot(normal, lighting.sun));
  const double mu = std::max(0.0, Dot(up, earth));
  const double day = std::clamp(mu0Smooth / kTerminatorSoftness + 0.5, 0.0, 1.0);
  const double brightness = day * 2 * mu0 / (std::max(0.0, mu0Smooth) + mu + 0.1);
  return clip(albedo * (kEarthshine + kSunlitGain * brightness));
}

QImage MoonRenderer::Render(int width, int height, const PixelToMap& toMap, int samples,
                            const Lighting& lighting) const {
  QImage image(width, height, QImage::Format_RGB32);
  for (int py = 0; py < height; ++py) {
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(py));
    for (int px = 0; px < width; ++px) {
      double sum = 0;
      for (int sy = 0; sy < samples; ++sy) {
        for (int sx = 0; sx < samples; ++sx) {
          double x = 0, y = 0;
          toMap(px + (sx + 0.5) / samples, py + (sy + 0.5) / samples, &x, &y);
          const auto point = MoonProjection::Unproject(view_, x, y);
          if (point) sum += Shade(point->latitudeDeg, point->longitudeDeg, lighting);
        }
      }
      const int v =
          std::clamp(static_cast<int>(std::lround(255.0 * sum / (samples * samples))), 0, 255);
      line[px] = qRgb(v, v, v);
    }
  }
  return image;
}

std::vector<float> MoonRenderer::RenderValues(int width, int height, const PixelToMap& toMap,
                                              int samples, const Lighting& lighting) const {
  std::vector<float> values(static_cast<size_t>(width) * height, kSky);
  for (int py = 0; py < height; ++py) {
    for (int px = 0; px < width; ++px) {
      double sum = 0;
      int onMoon = 0;
      for (int sy = 0; sy < samples; ++sy) {
        for (int sx = 0; sx < samples; ++sx) {
          double x = 0, y = 0;
          toMap(px + (sx + 0.5) / samples, py + (sy + 0.5) / samples, &x, &y);
          const auto point = MoonProjection::Unproject(view_, x, y);
          if (!point) continue;
          sum += Shade(point->latitudeDeg, point->longitudeDeg, lighting);
          ++onMoon;
        }
      }
      // A pixel mostly off the limb is sky; one partly on it keeps its share of the light.
      if (2 * onMoon >= samples * samples)
        values[static_cast<size_t>(py) * width + px] =
            static_cast<float>(sum / (samples * samples));
    }
  }
  return values;
}
