#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "map/globe_surface.h"

struct SurfacePoint {
  double latitudeDeg = 0;
  double longitudeDeg = 0;
};

// Lights a picture of the Moon by the real Sun direction. The per-pixel geometry (surface
// point, relief normal, albedo, viewing cosine) is worked out once by Prepare; relighting for
// another instant is then a dot product per pixel. Pixels are 0xAARRGGBB words.
class ReliefRenderer {
 public:
  // Where a pixel centre (px + 0.5, py + 0.5) lies on the Moon; nothing off the disc.
  using PixelToSurface = std::function<std::optional<SurfacePoint>(double px, double py)>;

  struct Lighting {
    double subsolarLatDeg = 0;
    double subsolarLonDeg = 0;
    double nightLevel = 0;        // brightness share left on the night side, 0..1
    bool terminatorLine = false;  // mark the geometric terminator
    bool shadows = false;         // cast shadows from the surface's heights, when it has them
  };

  // The Sun's angular radius at the Moon (mean): shadow edges soften over twice this.
  static constexpr double kSunRadiusDeg = 0.267;
  // Shadows are marched toward the Sun up to this far along the ground (km): at the terminator
  // a 5 km peak's shadow reaches this far once the Sun stands 1.4 deg high.
  static constexpr double kLongestShadowKm = 200.0;

  // Exaggeration of the normal map's slopes: the texture is smoother than the real relief
  // looks near the terminator.
  static constexpr double kReliefGain = 2.0;
  static constexpr std::uint32_t kTerminatorColour = 0xFFFFB000;  // amber

  // The surface must outlive the renderer's use of it (shadows read its heights).
  void Prepare(const GlobeSurface& surface, int width, int height, const PixelToSurface& toSurface,
               const BodyVector& towardObserver);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Prepared() const { return width_ > 0; }

  // The grey Moon from the albedo texture, sky black.
  void RenderGlobe(const Lighting& lighting, std::uint32_t* out, std::ptrdiff_t strideWords);

  // A picture of the same size multiplied by the light; pixels off the disc are copied.
  void ShadePicture(const Lighting& lighting, const std::uint32_t* in, std::ptrdiff_t inStrideWords,
                    std::uint32_t* out, std::ptrdiff_t outStrideWords);

  // Light share 0..1 at a pixel after the last relighting; nothing off the disc.
  std::optional<double> LightAt(int x, int y) const;

 private:
  // Fills light_ (and the terminator marks) for the lighting.
  void Relight(const Lighting& lighting);
  // The share of the Sun's disc seen from disc pixel i, 0..1.
  float SunShare(std::size_t i, const BodyVector& sun) const;
  // Fills share_ for every disc pixel that faces the Sun.
  void CastShadows(const BodyVector& sun);

  const GlobeSurface* surface_ = nullptr;
  // Per disc pixel, for shadows: grid position in the height field, own height, the highest
  // ground within reach of the march.
  std::vector<float> column_, row_, heightKm_, reachMax_;
  std::vector<float> share_;
  int width_ = 0, height_ = 0;
  std::vector<int> pixel_;  // grid index of each disc pixel
  std::vector<float> normalX_, normalY_, normalZ_;
  std::vector<float> upX_, upY_, upZ_;
  std::vector<float> albedo_, viewCosine_;
  std::vector<int> gridToDisc_;  // -1 off the disc
  std::vector<float> light_;
  std::vector<float> sphereCosine_;
  std::vector<std::uint8_t> terminator_;
};
