#pragma once

#include <QImage>
#include <functional>
#include <vector>

#include "features/moon_projection.h"
#include "tools/imagery/lunar_surface.h"

// Draws the Moon as seen from the Earth through the map's projection, in grey levels.
class MoonRenderer {
 public:
  struct Lighting {
    bool sunlit = false;        // false: relief shading under a low sun from the local east
    Vector3 sun;                // toward the Sun, body frame (sunlit only)
    double reliefGain = 2.0;    // exaggeration of the normal map's slopes
    double reliefWeight = 0.6;  // share of the relief shading in a relief-shaded picture
    bool smoothRelief = false;  // bicubic normals, for pictures that magnify the normal map
    double albedoWhite = 0.80;  // mosaic albedo shown as full white before any soft clip
    bool softClip = true;       // ease the brightest toward white instead of cutting them
  };

  // Where a picture position (pixel units, pixel centres at +0.5) lies in map units.
  using PixelToMap = std::function<void(double px, double py, double* x, double* y)>;

  MoonRenderer(const LunarSurface& surface, MoonProjection::ViewGeometry view)
      : surface_(surface), view_(view) {}

  // A grey picture (RGB32, sky black) with samples x samples points averaged per pixel.
  QImage Render(int width, int height, const PixelToMap& toMap, int samples,
                const Lighting& lighting) const;

  // The same picture as brightness values 0..1 before rounding, row by row; sky is kSky.
  static constexpr float kSky = -1.0f;
  std::vector<float> RenderValues(int width, int height, const PixelToMap& toMap, int samples,
                                  const Lighting& lighting) const;

  const LunarSurface& Surface() const { return surface_; }

  // Brightness 0..1 of the surface at a selenographic point.
  double Shade(double latitudeDeg, double longitudeDeg, const Lighting& lighting) const;

 private:
  const LunarSurface& surface_;
  MoonProjection::ViewGeometry view_;
};
