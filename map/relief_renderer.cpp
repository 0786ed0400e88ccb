#include "map/relief_renderer.h"

#include <algorithm>
#include <cmath>

#include "map/feature_marker.h"

namespace {
// Half width of the soft edge across the geometric terminator, as a cosine (about 1.1 deg,
// a little more than the Sun's radius so the edge does not step).
constexpr double kPenumbraCosine = 0.02;
// Viewing cosines below this are treated as this: keeps the limb from blowing up.
constexpr double kMinimumViewCosine = 0.2;
// Toward the limb a pixel spans more ground than the normal map resolves; the relief fades
// out below this viewing cosine so the limb stays clean instead of speckled.
constexpr double kReliefFadeViewCosine = 0.3;
// Maps albedo texture values to screen brightness for the globe picture.
constexpr double kGlobeExposure = 1.3;
constexpr double kPi = 3.14159265358979323846;
using FeatureMarkers::kMoonRadiusKm;
// The highest ground near a pixel is taken over blocks of this many height cells, this many
// blocks each side: the march never goes further than the blocks reach.
constexpr int kReachBlockCells = 8;
constexpr int kReachBlocks = 2;
// The first march step, and the growth of later ones: fine near the pixel where a shadow's
// edge is decided, coarser far out where only tall ground can still block the Sun.
constexpr double kFirstStepCells = 0.5;
constexpr double kStepGrowth = 0.08;
// The shadows are marched from every other pixel once the picture has this many pixels to a
// height cell.
constexpr double kPixelsPerCellForCoarseMarch = 2.0;
// Toward the poles a grid column spans little ground; steps never shrink below this share of
// the equator's column.
constexpr double kLowestColumnCosine = 0.05;

// Share of the Sun's disc above a straight horizon, for the disc centre x radii above it.
float DiscShareAbove(float x) {
  if (x <= -1) return 0;
  if (x >= 1) return 1;
  return static_cast<float>((std::acos(-x) + x * std::sqrt(1 - x * x)) / kPi);
}

std::uint32_t Scale(std::uint32_t pixel, float factor) {
  const auto channel = [&](int shift) {
    const float value = static_cast<float>((pixel >> shift) & 0xFFu) * factor;
    return static_cast<std::uint32_t>(std::clamp(value + 0.5f, 0.0f, 255.0f)) << shift;
  };
  return (pixel & 0xFF000000u) | channel(16) | channel(8) | channel(0);
}
}  // namespace

void ReliefRenderer::Prepare(const GlobeSurface& surface, int width, int height,
                             const PixelToSurface& toSurface, const BodyVector& towardObserver) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  for (auto* v : {&normalX_, &normalY_, &normalZ_, &upX_, &upY_, &upZ_, &albedo_, &viewCosine_})
    v->clear();
  for (auto* v : {&column_, &row_, &heightKm_, &reachMax_}) v->clear();
  pixel_.clear();
  gridToDisc_.assign(static_cast<std::size_t>(width_) * height_, -1);
  surface_ = &surface;
  if (!surface.Valid()) return;
  // The highest ground of each block of height cells.
  const bool heights = surface.HasHeights();
  const int blockColumns =
      heights ? (surface.heightsWidth + kReachBlockCells - 1) / kReachBlockCells : 0;
  const int blockRows =
      heights ? (surface.heightsHeight + kReachBlockCells - 1) / kReachBlockCells : 0;
  std::vector<float> blockMax(static_cast<std::size_t>(blockColumns) * blockRows, -1e9f);
  for (int r = 0; r < surface.heightsHeight; ++r)
    for (int c = 0; c < surface.heightsWidth; ++c) {
      float& top = blockMax[static_cast<std::size_t>(r / kReachBlockCells) * blockColumns +
                            c / kReachBlockCells];
      top =
          std::max(top, surface.heightsKm[static_cast<std::size_t>(r) * surface.heightsWidth + c]);
    }
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const std::optional<SurfacePoint> point = toSurface(x + 0.5, y + 0.5);
      if (!point) continue;
      const BodyVector up = BodyDirection(point->latitudeDeg, point->longitudeDeg);
      const BodyVector relief =
          surface.Normal(point->latitudeDeg, point->longitudeDeg, kReliefGain);
      const double upView =
          up.x * towardObserver.x + up.y * towardObserver.y + up.z * towardObserver.z;
      const double keep = std::clamp(upView / kReliefFadeViewCosine, 0.0, 1.0);
      BodyVector n{up.x + (relief.x - up.x) * keep, up.y + (relief.y - up.y) * keep,
                   up.z + (relief.z - up.z) * keep};
      const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
      n = {n.x / length, n.y / length, n.z / length};
      const int index = y * width_ + x;
      gridToDisc_[static_cast<std::size_t>(index)] = static_cast<int>(pixel_.size());
      pixel_.push_back(index);
      normalX_.push_back(static_cast<float>(n.x));
      normalY_.push_back(static_cast<float>(n.y));
      normalZ_.push_back(static_cast<float>(n.z));
      upX_.push_back(static_cast<float>(up.x));
      upY_.push_back(static_cast<float>(up.y));
      upZ_.push_back(static_cast<float>(up.z));
      albedo_.push_back(
          static_cast<float>(surface.Albedo(point->latitudeDeg, point->longitudeDeg)));
      viewCosine_.push_back(static_cast<float>(std::max(kMinimumViewCosine, upView)));
      if (!heights) continue;
      const double column = (point->longitudeDeg + 180.0) / 360.0 * surface.heightsWidth;
      const double row = (90.0 - point->latitudeDeg) / 180.0 * surface.heightsHeight;
      column_.push_back(static_cast<float>(column));
      row_.push_back(static_cast<float>(row));
      heightKm_.push_back(
          surface.HeightAtGrid(static_cast<float>(column), static_cast<float>(row)));
      const int bc =
          std::clamp(static_cast<int>(column), 0, surface.heightsWidth - 1) / kReachBlockCells;
      const int br =
          std::clamp(static_cast<int>(row), 0, surface.heightsHeight - 1) / kReachBlockCells;
      float reach = -1e9f;
      for (int dr = -kReachBlocks; dr <= kReachBlocks; ++dr) {
        const int r = std::clamp(br + dr, 0, blockRows - 1);
        for (int dc = -kReachBlocks; dc <= kReachBlocks; ++dc) {
          const int c = ((bc + dc) % blockColumns + blockColumns) % blockColumns;
          reach = std::max(reach, blockMax[static_cast<std::size_t>(r) * blockColumns + c]);
        }
      }
      reachMax_.push_back(reach);
    }
  }
}

float ReliefRenderer::SunShare(std::size_t i, const BodyVector& sun) const {
  const GlobeSurface& surface = *surface_;
  const double ux = upX_[i], uy = upY_[i], uz = upZ_[i];
  const double sinElevation = std::clamp(ux * sun.x + uy * sun.y + uz * sun.z, -1.0, 1.0);
  const double elevation = std::asin(sinElevation);
  const double sunRadius = kSunRadiusDeg * kPi / 180.0;
  const double h0 = heightKm_[i];
  const double rise = std::max(0.0, static_cast<double>(reachMax_[i]) - h0);
  // Below the horizon by more than the tallest ground near by can reach over the curve.
  if (elevation + sunRadius < -std::sqrt(2 * rise / kMoonRadiusKm)) return 0;
  const double cosLat = std::max(kLowestColumnCosine, std::sqrt(ux * ux + uy * uy));
  const double rowKm = kPi * kMoonRadiusKm / surface.heightsHeight;
  const double columnKm = 2 * kPi * kMoonRadiusKm * cosLat / surface.heightsWidth;
  double reachKm =
      std::min(kLongestShadowKm, kReachBlocks * kReachBlockCells * std::min(rowKm, columnKm));
  const double lowEdge = elevation - sunRadius;
  if (lowEdge > 0) {
    if (rise <= 0) return 1;
    reachKm = std::min(reachKm, rise / std::tan(lowEdge));
  }
  // The Sun's direction along the ground, in grid cells per km.
  const double lenXY = std::sqrt(ux * ux + uy * uy);
  const double eastX = lenXY > 0 ? -uy / lenXY : 0, eastY = lenXY > 0 ? ux / lenXY : 1;
  const double northX = -uz * (lenXY > 0 ? ux / lenXY : 1),
               northY = -uz * (lenXY > 0 ? uy / lenXY : 0);
  const double northZ = lenXY;
  const double sunEast = sun.x * eastX + sun.y * eastY;
  const double sunNorth = sun.x * northX + sun.y * northY + sun.z * northZ;
  const double along = std::sqrt(sunEast * sunEast + sunNorth * sunNorth);
  if (along < 1e-9) return 1;
  const float columnsPerKm = static_cast<float>(sunEast / along / columnKm);
  const float rowsPerKm = static_cast<float>(-sunNorth / along / rowKm);
  const double highEdgeTan = std::tan(std::min(elevation + sunRadius, kPi / 2 - 1e-3));
  double horizonTan = -1e9;
  const double firstStep = kFirstStepCells * std::min(rowKm, columnKm);
  for (double d = firstStep; d <= reachKm; d += std::max(firstStep, d * kStepGrowth)) {
    const float h = surface.HeightAtGrid(column_[i] + columnsPerKm * static_cast<float>(d),
                                         row_[i] + rowsPerKm * static_cast<float>(d));
    const double tangent = (h - h0 - d * d / (2 * kMoonRadiusKm)) / d;
    if (tangent > horizonTan) {
      horizonTan = tangent;
      if (horizonTan >= highEdgeTan) return 0;
    }
  }
  // Nothing marched (the Sun stands high over low ground): the local horizon is level.
  const double horizon = horizonTan > -1e8 ? std::atan(horizonTan) : 0.0;
  return DiscShareAbove(static_cast<float>((elevation - horizon) / sunRadius));
}

void ReliefRenderer::CastShadows(const BodyVector& sun) {
  const std::size_t count = pixel_.size();
  share_.assign(count, 0.0f);
  const float sx = static_cast<float>(sun.x), sy = static_cast<float>(sun.y),
              sz = static_cast<float>(sun.z);
  const auto facesSun = [&](std::size_t i) {
    return normalX_[i] * sx + normalY_[i] * sy + normalZ_[i] * sz > 0;
  };
  // Where the picture resolves the ground finer than the heights do, a shadow changes little
  // from one pixel to the next: march from every other pixel each way, and fill the pixels
  // between from their four marched neighbours when those agree (all lit or all dark).
  const double discRadiusPixels = std::sqrt(static_cast<double>(count) / kPi);
  const double kmPerPixel = kMoonRadiusKm / std::max(1.0, discRadiusPixels);
  const double cellKm = kPi * kMoonRadiusKm / std::max(1, surface_->heightsHeight);
  const bool coarse = kmPerPixel * kPixelsPerCellForCoarseMarch < cellKm;
  if (!coarse) {
    for (std::size_t i = 0; i < count; ++i)
      if (facesSun(i)) share_[i] = SunShare(i, sun);
    return;
  }
  std::vector<std::uint8_t> marched(count, 0);
  for (std::size_t i = 0; i < count; ++i) {
    const int index = pixel_[i];
    if ((index % width_) % 2 == 0 && (index / width_) % 2 == 0) {
      share_[i] = SunShare(i, sun);
      marched[i] = 1;
    }
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (marched[i] || !facesSun(i)) continue;
    const int index = pixel_[i];
    const int x = index % width_, y = index / width_;
    const int x0 = x & ~1, y0 = y & ~1;
    float low = 1.0f, high = 0.0f;
    bool all = true;
    for (const int ny : {y0, y0 + 2})
      for (const int nx : {x0, x0 + 2}) {
        const int j = nx < width_ && ny < height_
                          ? gridToDisc_[static_cast<std::size_t>(ny * width_ + nx)]
                          : -1;
        if (j < 0) {
          all = false;
          continue;
        }
        low = std::min(low, share_[static_cast<std::size_t>(j)]);
        high = std::max(high, share_[static_cast<std::size_t>(j)]);
      }
    share_[i] = all && (high <= 0.0f || low >= 1.0f) ? low : SunShare(i, sun);
  }
}

void ReliefRenderer::Relight(const Lighting& lighting) {
  const BodyVector sun = BodyDirection(lighting.subsolarLatDeg, lighting.subsolarLonDeg);
  const float sx = static_cast<float>(sun.x), sy = static_cast<float>(sun.y),
              sz = static_cast<float>(sun.z);
  const float night = static_cast<float>(std::clamp(lighting.nightLevel, 0.0, 1.0));
  const std::size_t count = pixel_.size();
  light_.resize(count);
  sphereCosine_.resize(count);
  const bool shadows =
      lighting.shadows && surface_ && surface_->HasHeights() && column_.size() == count;
  if (shadows) CastShadows(sun);
  for (std::size_t i = 0; i < count; ++i) {
    const float mu0 = normalX_[i] * sx + normalY_[i] * sy + normalZ_[i] * sz;
    const float sphere = upX_[i] * sx + upY_[i] * sy + upZ_[i] * sz;
    // Lommel-Seeliger: the full Moon is nearly flat, the relief shows where the Sun is low.
    const float surfaceLight = mu0 > 0 ? 2.0f * mu0 / (mu0 + viewCosine_[i]) : 0.0f;
    const float edge = std::clamp(
        (sphere + static_cast<float>(kPenumbraCosine)) / static_cast<float>(2 * kPenumbraCosine),
        0.0f, 1.0f);
    const float lit = std::min(1.25f, surfaceLight) * (shadows ? share_[i] : edge);
    light_[i] = night + (1.0f - night) * lit;
    sphereCosine_[i] = sphere;
  }
  terminator_.assign(count, 0);
  if (!lighting.terminatorLine) return;
  // A pixel lies on the terminator where the sign of the sphere's sun cosine changes toward
  // its right or lower neighbour.
  for (std::size_t i = 0; i < count; ++i) {
    const int index = pixel_[i];
    const int x = index % width_, y = index / width_;
    const bool day = sphereCosine_[i] >= 0;
    const auto differs = [&](int nx, int ny) {
      if (nx >= width_ || ny >= height_) return false;
      const int j = gridToDisc_[static_cast<std::size_t>(ny * width_ + nx)];
      return j >= 0 && (sphereCosine_[static_cast<std::size_t>(j)] >= 0) != day;
    };
    if (differs(x + 1, y) || differs(x, y + 1)) terminator_[i] = 1;
  }
}

void ReliefRenderer::RenderGlobe(const Lighting& lighting, std::uint32_t* out,
                                 std::ptrdiff_t strideWords) {
  Relight(lighting);
  for (int y = 0; y < height_; ++y) std::fill_n(out + y * strideWords, width_, 0xFF000000u);
  for (std::size_t i = 0; i < pixel_.size(); ++i) {
    const int index = pixel_[i];
    std::uint32_t* target = out + (index / width_) * strideWords + index % width_;
    if (terminator_[i]) {
      *target = kTerminatorColour;
      continue;
    }
    const float value = std::clamp(
        albedo_[i] * light_[i] * static_cast<float>(kGlobeExposure) * 255.0f + 0.5f, 0.0f, 255.0f);
    const auto grey = static_cast<std::uint32_t>(value);
    *target = 0xFF000000u | grey << 16 | grey << 8 | grey;
  }
}

void ReliefRenderer::ShadePicture(const Lighting& lighting, const std::uint32_t* in,
                                  std::ptrdiff_t inStrideWords, std::uint32_t* out,
                                  std::ptrdiff_t outStrideWords) {
  Relight(lighting);
  for (int y = 0; y < height_; ++y)
    std::copy_n(in + y * inStrideWords, width_, out + y * outStrideWords);
  for (std::size_t i = 0; i < pixel_.size(); ++i) {
    const int index = pixel_[i];
    const int x = index % width_, y = index / width_;
    std::uint32_t* target = out + y * outStrideWords + x;
    *target = terminator_[i] ? kTerminatorColour : Scale(in[y * inStrideWords + x], light_[i]);
  }
}

std::optional<double> ReliefRenderer::LightAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return std::nullopt;
  const int i = gridToDisc_[static_cast<std::size_t>(y * width_ + x)];
  if (i < 0 || static_cast<std::size_t>(i) >= light_.size()) return std::nullopt;
  return light_[static_cast<std::size_t>(i)];
}
