#include "map/scaled_disc.h"

#include <algorithm>
#include <cmath>

#include "map/parallel_rows.h"

namespace {
constexpr std::uint32_t kSky = 0xFF000000;

// Source position of a destination pixel centre: a scale and an offset on each axis.
struct Mapping {
  double scale = 1, offsetX = 0, offsetY = 0;
  bool usable = false;
};

Mapping MappingInto(const DiscFrame& frame, const DiscPlacement& placement) {
  Mapping m;
  if (!frame.pixels || frame.width < 2 || frame.height < 2 || !(frame.radiusPixels > 0) ||
      !(placement.radiusPixels > 0))
    return m;
  m.scale = frame.radiusPixels / placement.radiusPixels;
  // Pixel centre (x + 0.5) maps to the source's continuous position; minus 0.5 gives the
  // position among the source's pixel centres, which bilinear weights use.
  m.offsetX = frame.centreX - placement.centreX * m.scale + 0.5 * m.scale - 0.5;
  m.offsetY = frame.centreY - placement.centreY * m.scale + 0.5 * m.scale - 0.5;
  m.usable = true;
  return m;
}

std::uint32_t Blend(const DiscFrame& f, int x0, int y0, float fx, float fy) {
  const std::uint32_t* row0 = f.pixels + static_cast<std::ptrdiff_t>(y0) * f.strideWords + x0;
  const std::uint32_t* row1 = row0 + f.strideWords;
  const std::uint32_t p00 = row0[0], p10 = row0[1], p01 = row1[0], p11 = row1[1];
  const float w00 = (1 - fx) * (1 - fy), w10 = fx * (1 - fy), w01 = (1 - fx) * fy, w11 = fx * fy;
  std::uint32_t result = kSky;
  for (int shift = 0; shift <= 16; shift += 8) {
    const float c = w00 * static_cast<float>((p00 >> shift) & 0xFF) +
                    w10 * static_cast<float>((p10 >> shift) & 0xFF) +
                    w01 * static_cast<float>((p01 >> shift) & 0xFF) +
                    w11 * static_cast<float>((p11 >> shift) & 0xFF);
    result |= static_cast<std::uint32_t>(c + 0.5f) << shift;
  }
  return result;
}

// The frame's colour at source position (sx, sy), or false where its 2x2 neighbourhood leaves
// the frame.
bool Sample(const DiscFrame& f, double sx, double sy, std::uint32_t* colour) {
  const double fx0 = std::floor(sx), fy0 = std::floor(sy);
  if (fx0 < 0 || fy0 < 0 || fx0 > f.width - 2 || fy0 > f.height - 2) return false;
  *colour = Blend(f, static_cast<int>(fx0), static_cast<int>(fy0), static_cast<float>(sx - fx0),
                  static_cast<float>(sy - fy0));
  return true;
}
}  // namespace

void DrawScaledDisc(const DiscFrame& sharp, const DiscFrame& whole, const DiscPlacement& placement,
                    std::uint32_t* out, int width, int height, std::ptrdiff_t strideWords) {
  const Mapping toSharp = MappingInto(sharp, placement), toWhole = MappingInto(whole, placement);
  const double radius = placement.radiusPixels;
  ParallelRows(height, [&](int rowBegin, int rowEnd) {
    for (int y = rowBegin; y < rowEnd; ++y) {
      std::uint32_t* row = out + static_cast<std::ptrdiff_t>(y) * strideWords;
      const double dy = y + 0.5 - placement.centreY;
      const double halfChord2 = radius * radius - dy * dy;
      // The disc's span on this row; everything else is sky.
      int xBegin = width, xEnd = width;
      if (halfChord2 >= 0) {
        const double halfChord = std::sqrt(halfChord2);
        xBegin = static_cast<int>(std::ceil(placement.centreX - halfChord - 0.5));
        xEnd = static_cast<int>(std::floor(placement.centreX + halfChord - 0.5)) + 1;
        xBegin = std::max(0, std::min(width, xBegin));
        xEnd = std::max(xBegin, std::min(width, xEnd));
      }
      for (int x = 0; x < xBegin; ++x) row[x] = kSky;
      for (int x = xEnd; x < width; ++x) row[x] = kSky;
      const double sharpY = toSharp.offsetY + y * toSharp.scale;
      const double wholeY = toWhole.offsetY + y * toWhole.scale;
      for (int x = xBegin; x < xEnd; ++x) {
        std::uint32_t colour = kSky;
        if (!(toSharp.usable &&
              Sample(sharp, toSharp.offsetX + x * toSharp.scale, sharpY, &colour)) &&
            toWhole.usable)
          Sample(whole, toWhole.offsetX + x * toWhole.scale, wholeY, &colour);
        row[x] = colour;
      }
    }
  });
}
