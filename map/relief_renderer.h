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

// An orthographic picture of the Moon as a linear map: a pixel centre (px + 0.5, py + 0.5)
// lies at plane position u = u0 + uX px + uY py (likewise v) in disc radii, on the disc where
// u^2 + v^2 <= 1, and there the ground's body direction is u uAxis + v vAxis + w towardObserver
// with w = sqrt(1 - u^2 - v^2).
struct OrthographicMap {
  double u0 = 0, uX = 0, uY = 0;
  double v0 = 0, vX = 0, vY = 0;
  BodyVector uAxis, vAxis, towardObserver;

  // The axes for a Moon seen from above a selenographic point (u toward the east, v toward the
  // north there); the plane coefficients are left for the caller.
  static OrthographicMap Facing(double subObserverLatDeg, double subObserverLonDeg);
};

// Lights a picture of the Moon by the real Sun direction. The per-pixel geometry (surface
// point, relief normal, albedo, viewing cosine) is worked out once by Prepare; relighting for
// another instant is then a dot product per pixel. Pixels are 0xAARRGGBB words. The work is
// shared over the processor's cores.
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

    bool operator==(const Lighting& other) const;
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
  // The same for an orthographic picture, without a call per pixel.
  void Prepare(const GlobeSurface& surface, int width, int height, const OrthographicMap& map);
  // The picture moved by whole pixels to `map` (the prepared map shifted by dx, dy): the
  // tables and the last light move with it and only the uncovered strips are worked out.
  // False (and nothing done) when `map` is not such a shift of an orthographic preparation.
  bool Shift(int dx, int dy, const OrthographicMap& map);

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
  void Reset(const GlobeSurface& surface, int width, int height);
  // The tables of pixel i from the body direction of its ground.
  void SetGround(std::size_t i, double bx, double by, double bz);
  // Tables for the pixels of rows [y0, y1) and columns [x0, x1) from the orthographic map.
  void PrepareBlock(int x0, int x1, int y0, int y1);
  // The highest ground within the march's reach, per block of height cells.
  void BuildReachTable();
  // Fills light_ (and the terminator marks) for the lighting; only the pixels marked stale_
  // when the lighting is the last one.
  void Relight(const Lighting& lighting);
  // Pixel i's position in the height field (cells, pixel centres at +0.5).
  void HeightGridPosition(std::size_t i, float* column, float* row) const;
  // The share of the Sun's disc seen from pixel i, 0..1.
  float SunShare(std::size_t i, const BodyVector& sun) const;
  // Fills share_ for every (stale) disc pixel that faces the Sun.
  void CastShadows(const BodyVector& sun, bool onlyStale);

  const GlobeSurface* surface_ = nullptr;
  int width_ = 0, height_ = 0;
  std::optional<OrthographicMap> map_;
  BodyVector towardObserver_;
  double kmPerPixel_ = 0;  // ground across a pixel at the disc's centre
  // The coarse shadow march runs on pixels at even offsets from this one (the disc's centre),
  // so that a shifted picture marches the same ground as a fresh one.
  int latticeX_ = 0, latticeY_ = 0;
  // Per pixel, row by row; onDisc_ 0 off the disc.
  std::vector<std::uint8_t> onDisc_;
  std::vector<float> normalX_, normalY_, normalZ_;
  std::vector<float> upX_, upY_, upZ_;
  std::vector<float> albedo_, viewCosine_;
  // Shadows are cast (the surface has heights); a pixel's place in the height field and the
  // highest ground near it follow from its up vector when marched.
  bool heights_ = false;
  const GlobeSurface* reachSurface_ = nullptr;
  int reachColumns_ = 0;
  std::vector<float> reachTable_;
  std::vector<float> share_, light_;
  std::vector<std::uint8_t> terminator_;
  // Pixels whose light is not worked out for the last lighting.
  std::vector<std::uint8_t> stale_;
  std::optional<Lighting> lastLighting_;
};
