#include "map/relief_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "map/fast_angles.h"
#include "map/feature_marker.h"
#include "map/parallel_rows.h"
#include "text/constants.h"

namespace {
// Half width of the soft edge across the geometric terminator, as a cosine (about 1.1 deg,
// a little more than the Sun's radius so the edge does not step).
constexpr double kPenumbraCosine = 0.02;
// Viewing cosines below this are treated as this: keeps the limb from blowing up.
constexpr double kMinimumViewCosine = 0.2;
// Toward the limb a pixel spans more ground than the normal map resolves; the relief fades
// out below this viewing cosine so the limb stays clean instead of speckled.
constexpr double kReliefFadeViewCosine = 0.3;
// However steep the exaggerated slope, a normal keeps pointing out of the ground.
constexpr float kLowestNormalUp = 0.05f;
// Maps albedo texture values to screen brightness for the globe picture.
constexpr double kGlobeExposure = 1.3;
using Constants::kPi;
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
// height cell, from every fourth at twice as many, and so on up to the largest stride: the
// lattice stays finer than the heights.
constexpr double kPixelsPerCellForCoarseMarch = 2.0;
constexpr int kLargestLatticeStride = 16;
// Toward the poles a grid column spans little ground; steps never shrink below this share of
// the equator's column.
constexpr double kLowestColumnCosine = 0.05;
// Two maps are one shifted by whole pixels when their plane positions agree to this share of a
// pixel.
constexpr double kShiftTolerancePixels = 1e-6;
constexpr double kCornerNudgePixels = 1e-6;
// The Sun within a milliradian of the zenith counts as there.
constexpr double kSmallestCosine = 1e-3;
constexpr double kSteepestTangent = 1e3;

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

// Bilinear samples of `channels` interleaved bytes at texture position (u, v) in pixels
// (centres at +0.5), wrapping in u; values 0..255.
template <int channels>
void SampleBytes(const std::vector<std::uint8_t>& values, int width, int height, float u, float v,
                 float* out) {
  u -= 0.5f;
  v = std::clamp(v - 0.5f, 0.0f, height - 1.0f);
  const float fu = std::floor(u), fv = std::floor(v);
  const float du = u - fu, dv = v - fv;
  const int c0 = WrappedColumn(static_cast<int>(fu), width);
  const int c1 = c0 + 1 == width ? 0 : c0 + 1;
  const int r0 = static_cast<int>(fv), r1 = std::min(r0 + 1, height - 1);
  const std::uint8_t* top = &values[static_cast<std::size_t>(r0) * width * channels];
  const std::uint8_t* bottom = &values[static_cast<std::size_t>(r1) * width * channels];
  for (int k = 0; k < channels; ++k)
    out[k] = (1 - dv) * ((1 - du) * top[c0 * channels + k] + du * top[c1 * channels + k]) +
             dv * ((1 - du) * bottom[c0 * channels + k] + du * bottom[c1 * channels + k]);
}

// Shares of an equirectangular texture's width and height (row 0 at the north pole) at a
// body direction.
void TextureShares(float x, float y, float z, float* across, float* down) {
  const float r = std::sqrt(x * x + y * y);
  *across = FastAngles::Atan2(y, x) / (2 * FastAngles::kPi) + 0.5f;
  *down = 0.5f - FastAngles::Atan2(z, r) / FastAngles::kPi;
}

template <class T>
void ShiftGrid(std::vector<T>& grid, int width, int height, int dx, int dy) {
  if (grid.size() != static_cast<std::size_t>(width) * height) return;
  const int columns = width - std::abs(dx);
  const int from = std::max(0, -dx), to = std::max(0, dx);
  const auto move = [&](int y) {
    T* row = grid.data() + static_cast<std::size_t>(y) * width;
    const T* source = grid.data() + static_cast<std::size_t>(y - dy) * width;
    std::memmove(row + to, source + from, sizeof(T) * static_cast<std::size_t>(columns));
  };
  // Rows are moved so that none is overwritten before it is read.
  if (dy > 0) {
    for (int y = height - 1; y >= dy; --y) move(y);
  } else {
    for (int y = 0; y < height + dy; ++y) move(y);
  }
}
}  // namespace

bool ReliefRenderer::Lighting::operator==(const Lighting& other) const {
  return subsolarLatDeg == other.subsolarLatDeg && subsolarLonDeg == other.subsolarLonDeg &&
         nightLevel == other.nightLevel && terminatorLine == other.terminatorLine &&
         shadows == other.shadows;
}

OrthographicMap OrthographicMap::Facing(double subObserverLatDeg, double subObserverLonDeg) {
  const double b = subObserverLatDeg * kPi / 180.0, l = subObserverLonDeg * kPi / 180.0;
  OrthographicMap map;
  map.uAxis = {-std::sin(l), std::cos(l), 0};
  map.vAxis = {-std::sin(b) * std::cos(l), -std::sin(b) * std::sin(l), std::cos(b)};
  map.towardObserver = BodyDirection(subObserverLatDeg, subObserverLonDeg);
  return map;
}

void ReliefRenderer::Reset(const GlobeSurface& surface, int width, int height) {
  width_ = std::max(0, width);
  height_ = std::max(0, height);
  surface_ = &surface;
  map_.reset();
  latticeX_ = latticeY_ = 0;
  lastLighting_.reset();
  const std::size_t count = static_cast<std::size_t>(width_) * height_;
  // Only what is read before it is written is cleared: a table is read on the disc only, and
  // preparing writes every disc pixel.
  onDisc_.assign(count, 0);
  for (auto* v : {&normalX_, &normalY_, &normalZ_, &upX_, &upY_, &upZ_, &albedo_, &viewCosine_,
                  &share_, &light_})
    v->resize(count);
  const bool heights = surface.Valid() && surface.HasHeights();
  heights_ = heights;
  terminator_.assign(count, 0);
  stale_.assign(count, 1);
  if (heights) BuildReachTable();
}

void ReliefRenderer::BuildReachTable() {
  const GlobeSurface& surface = *surface_;
  if (reachSurface_ == &surface && !reachTable_.empty()) return;
  const int columns = (surface.heightsWidth + kReachBlockCells - 1) / kReachBlockCells;
  const int rows = (surface.heightsHeight + kReachBlockCells - 1) / kReachBlockCells;
  std::vector<float> blockMax(static_cast<std::size_t>(columns) * rows, -1e9f);
  for (int r = 0; r < surface.heightsHeight; ++r)
    for (int c = 0; c < surface.heightsWidth; ++c) {
      float& top =
          blockMax[static_cast<std::size_t>(r / kReachBlockCells) * columns + c / kReachBlockCells];
      top =
          std::max(top, surface.heightsKm[static_cast<std::size_t>(r) * surface.heightsWidth + c]);
    }
  reachTable_.assign(blockMax.size(), -1e9f);
  for (int br = 0; br < rows; ++br)
    for (int bc = 0; bc < columns; ++bc) {
      float reach = -1e9f;
      for (int dr = -kReachBlocks; dr <= kReachBlocks; ++dr) {
        const int r = std::clamp(br + dr, 0, rows - 1);
        for (int dc = -kReachBlocks; dc <= kReachBlocks; ++dc) {
          const int c = ((bc + dc) % columns + columns) % columns;
          reach = std::max(reach, blockMax[static_cast<std::size_t>(r) * columns + c]);
        }
      }
      reachTable_[static_cast<std::size_t>(br) * columns + bc] = reach;
    }
  reachSurface_ = &surface;
  reachColumns_ = columns;
}

void ReliefRenderer::SetGround(std::size_t i, double bx, double by, double bz) {
  const GlobeSurface& s = *surface_;
  onDisc_[i] = 1;
  const float x = static_cast<float>(bx), y = static_cast<float>(by), z = static_cast<float>(bz);
  const float r = std::sqrt(x * x + y * y);
  float across = 0, down = 0;
  TextureShares(x, y, z, &across, &down);
  float albedo = 0;
  SampleBytes<1>(s.albedo, s.albedoWidth, s.albedoHeight, across * s.albedoWidth,
                 down * s.albedoHeight, &albedo);
  float local[3];
  SampleBytes<3>(s.normals, s.normalsWidth, s.normalsHeight, across * s.normalsWidth,
                 down * s.normalsHeight, local);
  const float gain = static_cast<float>(kReliefGain);
  constexpr float kPerStep = 1.0f / 127.5f;
  const float east = (local[0] * kPerStep - 1) * gain, north = (local[1] * kPerStep - 1) * gain;
  const float upward = std::max(kLowestNormalUp, local[2] * kPerStep - 1);
  // Local east and north; at a pole, those of longitude 0.
  const float invR = r > 0 ? 1.0f / r : 0.0f;
  const float eastX = r > 0 ? -y * invR : 0, eastY = r > 0 ? x * invR : 1;
  const float northX = r > 0 ? -z * x * invR : -z, northY = -z * y * invR, northZ = r;
  float nx = east * eastX + north * northX + upward * x;
  float ny = east * eastY + north * northY + upward * y;
  float nz = north * northZ + upward * z;
  float scale = 1.0f / std::sqrt(nx * nx + ny * ny + nz * nz);
  const float upView =
      static_cast<float>(x * towardObserver_.x + y * towardObserver_.y + z * towardObserver_.z);
  const float keep =
      std::clamp(upView * (1.0f / static_cast<float>(kReliefFadeViewCosine)), 0.0f, 1.0f);
  nx = x + (nx * scale - x) * keep, ny = y + (ny * scale - y) * keep,
  nz = z + (nz * scale - z) * keep;
  scale = 1.0f / std::sqrt(nx * nx + ny * ny + nz * nz);
  normalX_[i] = nx * scale;
  normalY_[i] = ny * scale;
  normalZ_[i] = nz * scale;
  upX_[i] = x;
  upY_[i] = y;
  upZ_[i] = z;
  albedo_[i] = albedo * (1.0f / 255.0f);
  viewCosine_[i] = std::max(static_cast<float>(kMinimumViewCosine), upView);
}

void ReliefRenderer::HeightGridPosition(std::size_t i, float* column, float* row) const {
  float across = 0, down = 0;
  TextureShares(upX_[i], upY_[i], upZ_[i], &across, &down);
  *column = across * surface_->heightsWidth;
  *row = down * surface_->heightsHeight;
}

void ReliefRenderer::Prepare(const GlobeSurface& surface, int width, int height,
                             const PixelToSurface& toSurface, const BodyVector& towardObserver) {
  Reset(surface, width, height);
  towardObserver_ = towardObserver;
  kmPerPixel_ = 0;
  if (!surface.Valid()) return;
  std::size_t count = 0;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      const std::optional<SurfacePoint> point = toSurface(x + 0.5, y + 0.5);
      if (!point) continue;
      const BodyVector b = BodyDirection(point->latitudeDeg, point->longitudeDeg);
      SetGround(static_cast<std::size_t>(y) * width_ + x, b.x, b.y, b.z);
      ++count;
    }
  kmPerPixel_ = kMoonRadiusKm / std::max(1.0, std::sqrt(static_cast<double>(count) / kPi));
}

void ReliefRenderer::PrepareBlock(int x0, int x1, int y0, int y1) {
  const OrthographicMap& m = *map_;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * width_ + x;
      const double u = m.u0 + m.uX * x + m.uY * y, v = m.v0 + m.vX * x + m.vY * y;
      const double uv = u * u + v * v;
      if (uv > 1.0) {
        onDisc_[i] = 0;
        continue;
      }
      const double w = std::sqrt(1.0 - uv);
      SetGround(i, u * m.uAxis.x + v * m.vAxis.x + w * m.towardObserver.x,
                u * m.uAxis.y + v * m.vAxis.y + w * m.towardObserver.y,
                u * m.uAxis.z + v * m.vAxis.z + w * m.towardObserver.z);
    }
}

void ReliefRenderer::Prepare(const GlobeSurface& surface, int width, int height,
                             const OrthographicMap& map) {
  Reset(surface, width, height);
  towardObserver_ = map.towardObserver;
  const double determinant = map.uX * map.vY - map.uY * map.vX;
  kmPerPixel_ = kMoonRadiusKm * std::sqrt(std::fabs(determinant));
  if (!surface.Valid() || !(std::fabs(determinant) > 0)) return;
  map_ = map;
  // The pixel holding the disc's centre (u = v = 0). Centres fall on pixel corners as often as
  // not: the nudge keeps rounding noise in the solution from picking the other side.
  const double centreX = (map.uY * map.v0 - map.u0 * map.vY) / determinant + 0.5;
  const double centreY = (map.vX * map.u0 - map.uX * map.v0) / determinant + 0.5;
  latticeX_ = static_cast<int>(std::floor(centreX + kCornerNudgePixels));
  latticeY_ = static_cast<int>(std::floor(centreY + kCornerNudgePixels));
  ParallelRows(height_, [this](int y0, int y1) { PrepareBlock(0, width_, y0, y1); });
}

bool ReliefRenderer::Shift(int dx, int dy, const OrthographicMap& map) {
  if (!map_ || !surface_) return false;
  const OrthographicMap& old = *map_;
  const double pixel = std::max(std::hypot(old.uX, old.uY), std::hypot(old.vX, old.vY));
  const auto near = [pixel](double a, double b) {
    return std::fabs(a - b) <= kShiftTolerancePixels * pixel;
  };
  const auto same = [](const BodyVector& a, const BodyVector& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
  };
  // Across the picture, a difference in a pixel's step adds up to at most this share of a pixel.
  const double stepTolerance = kShiftTolerancePixels / std::max(width_, height_);
  const auto nearStep = [pixel, stepTolerance](double a, double b) {
    return std::fabs(a - b) <= stepTolerance * pixel;
  };
  if (!nearStep(map.uX, old.uX) || !nearStep(map.uY, old.uY) || !nearStep(map.vX, old.vX) ||
      !nearStep(map.vY, old.vY) || !same(map.uAxis, old.uAxis) || !same(map.vAxis, old.vAxis) ||
      !same(map.towardObserver, old.towardObserver) ||
      !near(map.u0, old.u0 - old.uX * dx - old.uY * dy) ||
      !near(map.v0, old.v0 - old.vX * dx - old.vY * dy))
    return false;
  if (std::abs(dx) >= width_ || std::abs(dy) >= height_) {
    Prepare(*surface_, width_, height_, map);
    return true;
  }
  // One table per core at a time: each moves within itself.
  std::vector<float>* const floats[] = {&normalX_, &normalY_, &normalZ_,    &upX_,   &upY_,
                                        &upZ_,     &albedo_,  &viewCosine_, &share_, &light_};
  std::vector<std::uint8_t>* const bytes[] = {&onDisc_, &terminator_, &stale_};
  constexpr int kFloatTables = static_cast<int>(std::size(floats));
  ParallelRows(
      kFloatTables + static_cast<int>(std::size(bytes)),
      [&](int first, int last) {
        for (int t = first; t < last; ++t) {
          if (t < kFloatTables)
            ShiftGrid(*floats[t], width_, height_, dx, dy);
          else
            ShiftGrid(*bytes[t - kFloatTables], width_, height_, dx, dy);
        }
      },
      1);
  map_ = map;
  latticeX_ += dx;
  latticeY_ += dy;
  // The uncovered strips: whole rows above or below, and columns beside the moved rows.
  const int rowsFrom = dy > 0 ? 0 : height_ + dy, rowsTo = dy > 0 ? dy : height_;
  const int columnsFrom = dx > 0 ? 0 : width_ + dx, columnsTo = dx > 0 ? dx : width_;
  const auto uncover = [this](int x0, int x1, int y0, int y1) {
    for (int y = y0; y < y1; ++y)
      std::fill_n(stale_.begin() + static_cast<std::ptrdiff_t>(y) * width_ + x0, x1 - x0, 1);
    PrepareBlock(x0, x1, y0, y1);
  };
  ParallelRows(rowsTo - rowsFrom,
               [&](int y0, int y1) { uncover(0, width_, rowsFrom + y0, rowsFrom + y1); });
  const int keptFrom = dy > 0 ? dy : 0, keptTo = dy > 0 ? height_ : height_ + dy;
  if (columnsTo > columnsFrom)
    ParallelRows(keptTo - keptFrom, [&](int y0, int y1) {
      uncover(columnsFrom, columnsTo, keptFrom + y0, keptFrom + y1);
    });
  return true;
}

float ReliefRenderer::SunShare(std::size_t i, const BodyVector& sun) const {
  const GlobeSurface& surface = *surface_;
  const double ux = upX_[i], uy = upY_[i], uz = upZ_[i];
  const double sinElevation = std::clamp(ux * sun.x + uy * sun.y + uz * sun.z, -1.0, 1.0);
  const double cosElevation = std::sqrt(1.0 - sinElevation * sinElevation);
  // Angles from their tangents and the tangents of sums by the addition rule: the library's
  // asin and tan took a third of the time (the fast arctangent's 2e-6 rad is a two-thousandth
  // of the Sun's radius).
  const double elevation =
      FastAngles::Atan2(static_cast<float>(sinElevation), static_cast<float>(cosElevation));
  const double tanElevation = sinElevation / std::max(kSmallestCosine, cosElevation);
  const double sunRadius = kSunRadiusDeg * kPi / 180.0;
  const double tanSunRadius = std::tan(sunRadius);
  float column = 0, row = 0;
  HeightGridPosition(i, &column, &row);
  const double h0 = surface.HeightAtGrid(column, row);
  const int blockColumn =
      std::clamp(static_cast<int>(column), 0, surface.heightsWidth - 1) / kReachBlockCells;
  const int blockRow =
      std::clamp(static_cast<int>(row), 0, surface.heightsHeight - 1) / kReachBlockCells;
  const double reachMax =
      reachTable_[static_cast<std::size_t>(blockRow) * reachColumns_ + blockColumn];
  const double rise = std::max(0.0, reachMax - h0);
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
    const double tanLowEdge = (tanElevation - tanSunRadius) / (1.0 + tanElevation * tanSunRadius);
    reachKm = std::min(reachKm, rise / tanLowEdge);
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
  const double highEdgeDenominator = 1.0 - tanElevation * tanSunRadius;
  const double highEdgeTan =
      highEdgeDenominator > kSmallestCosine
          ? std::min(kSteepestTangent, (tanElevation + tanSunRadius) / highEdgeDenominator)
          : kSteepestTangent;
  double horizonTan = -1e9;
  const double firstStep = kFirstStepCells * std::min(rowKm, columnKm);
  for (double d = firstStep; d <= reachKm; d += std::max(firstStep, d * kStepGrowth)) {
    const float h = surface.HeightAtGrid(column + columnsPerKm * static_cast<float>(d),
                                         row + rowsPerKm * static_cast<float>(d));
    const double tangent = (h - h0 - d * d / (2 * kMoonRadiusKm)) / d;
    if (tangent > horizonTan) {
      horizonTan = tangent;
      if (horizonTan >= highEdgeTan) return 0;
    }
  }
  // Nothing marched (the Sun stands high over low ground): the local horizon is level.
  const double horizon =
      horizonTan > -1e8 ? FastAngles::Atan2(static_cast<float>(horizonTan), 1.0f) : 0.0;
  return DiscShareAbove(static_cast<float>((elevation - horizon) / sunRadius));
}

void ReliefRenderer::CastShadows(const BodyVector& sun, bool onlyStale) {
  const float sx = static_cast<float>(sun.x), sy = static_cast<float>(sun.y),
              sz = static_cast<float>(sun.z);
  const auto facesSun = [&](std::size_t i) {
    return normalX_[i] * sx + normalY_[i] * sy + normalZ_[i] * sz > 0;
  };
  const auto wanted = [&](std::size_t i) { return onDisc_[i] && (!onlyStale || stale_[i]); };
  // Where the picture resolves the ground finer than the heights do, a shadow changes little
  // from one pixel to the next: march from a lattice of pixels spaced by no more than a height
  // cell, and fill the pixels between from the four lattice corners round them when those
  // agree (all lit or all dark).
  const double cellKm = kPi * kMoonRadiusKm / std::max(1, surface_->heightsHeight);
  int stride = 1;
  while (stride < kLargestLatticeStride &&
         kmPerPixel_ * kPixelsPerCellForCoarseMarch * stride < cellKm)
    stride *= 2;
  const bool coarse = stride > 1;
  // Offsets from the lattice, 0 .. stride - 1 (stride is a power of two).
  const auto offsetX = [this, stride](int x) { return (x - latticeX_) & (stride - 1); };
  const auto offsetY = [this, stride](int y) { return (y - latticeY_) & (stride - 1); };
  const auto onLattice = [&](int x, int y) { return offsetX(x) == 0 && offsetY(y) == 0; };
  ParallelRows(height_, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < width_; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * width_ + x;
        if (!wanted(i)) continue;
        if (coarse && onLattice(x, y))
          share_[i] = SunShare(i, sun);
        else if (!coarse)
          share_[i] = facesSun(i) ? SunShare(i, sun) : 0.0f;
      }
  });
  if (!coarse) return;
  ParallelRows(height_, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < width_; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * width_ + x;
        if (!wanted(i) || onLattice(x, y)) continue;
        if (!facesSun(i)) {
          share_[i] = 0.0f;
          continue;
        }
        const int x0 = x - offsetX(x), y0 = y - offsetY(y);
        float low = 1.0f, high = 0.0f;
        bool all = true;
        for (const int ny : {y0, y0 + stride})
          for (const int nx : {x0, x0 + stride}) {
            const std::size_t j = static_cast<std::size_t>(ny) * width_ + nx;
            if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_ || !onDisc_[j]) {
              all = false;
              continue;
            }
            low = std::min(low, share_[j]);
            high = std::max(high, share_[j]);
          }
        share_[i] = all && (high <= 0.0f || low >= 1.0f) ? low : SunShare(i, sun);
      }
  });
}

void ReliefRenderer::Relight(const Lighting& lighting) {
  const BodyVector sun = BodyDirection(lighting.subsolarLatDeg, lighting.subsolarLonDeg);
  const float sx = static_cast<float>(sun.x), sy = static_cast<float>(sun.y),
              sz = static_cast<float>(sun.z);
  const float night = static_cast<float>(std::clamp(lighting.nightLevel, 0.0, 1.0));
  const bool onlyStale = lastLighting_ && *lastLighting_ == lighting;
  const bool shadows = lighting.shadows && surface_ && heights_;
  if (shadows) CastShadows(sun, onlyStale);
  ParallelRows(height_, [&](int y0, int y1) {
    const std::size_t end = static_cast<std::size_t>(y1) * width_;
    for (std::size_t i = static_cast<std::size_t>(y0) * width_; i < end; ++i) {
      if (!onDisc_[i] || (onlyStale && !stale_[i])) continue;
      const float mu0 = normalX_[i] * sx + normalY_[i] * sy + normalZ_[i] * sz;
      const float sphere = upX_[i] * sx + upY_[i] * sy + upZ_[i] * sz;
      // Lommel-Seeliger: the full Moon is nearly flat, the relief shows where the Sun is low.
      const float surfaceLight = mu0 > 0 ? 2.0f * mu0 / (mu0 + viewCosine_[i]) : 0.0f;
      const float edge = std::clamp(
          (sphere + static_cast<float>(kPenumbraCosine)) / static_cast<float>(2 * kPenumbraCosine),
          0.0f, 1.0f);
      const float lit = std::min(1.25f, surfaceLight) * (shadows ? share_[i] : edge);
      light_[i] = night + (1.0f - night) * lit;
    }
  });
  std::fill(stale_.begin(), stale_.end(), 0);
  lastLighting_ = lighting;
  if (!lighting.terminatorLine) {
    std::fill(terminator_.begin(), terminator_.end(), 0);
    return;
  }
  // A pixel lies on the terminator where the sign of the sphere's sun cosine changes toward
  // its right or lower neighbour.
  const auto day = [&](std::size_t i) { return upX_[i] * sx + upY_[i] * sy + upZ_[i] * sz >= 0; };
  ParallelRows(height_, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < width_; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * width_ + x;
        terminator_[i] = 0;
        if (!onDisc_[i]) continue;
        const bool here = day(i);
        const auto differs = [&](int nx, int ny) {
          if (nx >= width_ || ny >= height_) return false;
          const std::size_t j = static_cast<std::size_t>(ny) * width_ + nx;
          return onDisc_[j] && day(j) != here;
        };
        if (differs(x + 1, y) || differs(x, y + 1)) terminator_[i] = 1;
      }
  });
}

void ReliefRenderer::RenderGlobe(const Lighting& lighting, std::uint32_t* out,
                                 std::ptrdiff_t strideWords) {
  Relight(lighting);
  ParallelRows(height_, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      std::uint32_t* line = out + y * strideWords;
      for (int x = 0; x < width_; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * width_ + x;
        if (!onDisc_[i]) {
          line[x] = 0xFF000000u;
        } else if (terminator_[i]) {
          line[x] = kTerminatorColour;
        } else {
          const float value = std::clamp(
              albedo_[i] * light_[i] * static_cast<float>(kGlobeExposure) * 255.0f + 0.5f, 0.0f,
              255.0f);
          const auto grey = static_cast<std::uint32_t>(value);
          line[x] = 0xFF000000u | grey << 16 | grey << 8 | grey;
        }
      }
    }
  });
}

void ReliefRenderer::ShadePicture(const Lighting& lighting, const std::uint32_t* in,
                                  std::ptrdiff_t inStrideWords, std::uint32_t* out,
                                  std::ptrdiff_t outStrideWords) {
  Relight(lighting);
  ParallelRows(height_, [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      const std::uint32_t* source = in + y * inStrideWords;
      std::uint32_t* line = out + y * outStrideWords;
      for (int x = 0; x < width_; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * width_ + x;
        line[x] = !onDisc_[i]      ? source[x]
                  : terminator_[i] ? kTerminatorColour
                                   : Scale(source[x], light_[i]);
      }
    }
  });
}

std::optional<double> ReliefRenderer::LightAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return std::nullopt;
  const std::size_t i = static_cast<std::size_t>(y) * width_ + x;
  if (!onDisc_[i] || !lastLighting_) return std::nullopt;
  return light_[i];
}
