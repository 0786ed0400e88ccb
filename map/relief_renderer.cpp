#include "map/relief_renderer.h"

#include <algorithm>
#include <cmath>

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
  pixel_.clear();
  gridToDisc_.assign(static_cast<std::size_t>(width_) * height_, -1);
  if (!surface.Valid()) return;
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
    }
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
  for (std::size_t i = 0; i < count; ++i) {
    const float mu0 = normalX_[i] * sx + normalY_[i] * sy + normalZ_[i] * sz;
    const float sphere = upX_[i] * sx + upY_[i] * sy + upZ_[i] * sz;
    // Lommel-Seeliger: the full Moon is nearly flat, the relief shows where the Sun is low.
    const float surfaceLight = mu0 > 0 ? 2.0f * mu0 / (mu0 + viewCosine_[i]) : 0.0f;
    const float edge = std::clamp(
        (sphere + static_cast<float>(kPenumbraCosine)) / static_cast<float>(2 * kPenumbraCosine),
        0.0f, 1.0f);
    const float lit = std::min(1.25f, surfaceLight) * edge;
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
