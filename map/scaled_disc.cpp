#include "map/scaled_disc.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

// Bilinear weights in 1/256ths; positions in 1/65536ths of a pixel.
constexpr int kWeightOne = 256;
constexpr double kFixedOne = 65536.0;

// Blends two pixels, weight w (0..256) on b, red and blue in one word, green in another.
inline std::uint32_t Mix(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
  const std::uint32_t rb = (((a & 0x00FF00FFu) * (kWeightOne - w) + (b & 0x00FF00FFu) * w) >> 8);
  const std::uint32_t g = (((a & 0x0000FF00u) * (kWeightOne - w) + (b & 0x0000FF00u) * w) >> 8);
  return (rb & 0x00FF00FFu) | (g & 0x0000FF00u);
}

// One row of the destination, [xBegin, xEnd), from a frame: pixels whose 2x2 source
// neighbourhood leaves the frame are left alone and reported in `missed`.
void SampleRow(const DiscFrame& f, const Mapping& m, int y, int xBegin, int xEnd,
               std::uint32_t* row, std::vector<std::uint8_t>& missed) {
  const double sy = m.offsetY + y * m.scale;
  const double y0d = std::floor(sy);
  if (y0d < 0 || y0d > f.height - 2) return;
  const int y0 = static_cast<int>(y0d);
  const auto wy = static_cast<std::uint32_t>((sy - y0d) * kWeightOne);
  const std::uint32_t* row0 = f.pixels + static_cast<std::ptrdiff_t>(y0) * f.strideWords;
  const std::uint32_t* row1 = row0 + f.strideWords;
  // x positions in fixed point, offset so that they stay positive over the row.
  const double sxBegin = m.offsetX + xBegin * m.scale;
  const double firstColumn = std::floor(sxBegin) - 1;
  auto position = static_cast<std::int64_t>((sxBegin - firstColumn) * kFixedOne);
  const auto step = static_cast<std::int64_t>(m.scale * kFixedOne);
  const int lastColumn = f.width - 2;
  for (int x = xBegin; x < xEnd; ++x, position += step) {
    const std::int64_t column = static_cast<std::int64_t>(firstColumn) + (position >> 16);
    if (column < 0 || column > lastColumn) continue;
    const auto wx = static_cast<std::uint32_t>((position >> 8) & 0xFF);
    const std::uint32_t top = Mix(row0[column], row0[column + 1], wx);
    const std::uint32_t bottom = Mix(row1[column], row1[column + 1], wx);
    row[x] = 0xFF000000u | Mix(top, bottom, wy);
    missed[static_cast<std::size_t>(x)] = 0;
  }
}
}  // namespace

void DrawScaledDisc(const DiscFrame& sharp, const DiscFrame& whole, const DiscPlacement& placement,
                    std::uint32_t* out, int width, int height, std::ptrdiff_t strideWords) {
  const Mapping toSharp = MappingInto(sharp, placement), toWhole = MappingInto(whole, placement);
  const double radius = placement.radiusPixels;
  ParallelRows(height, [&](int rowBegin, int rowEnd) {
    std::vector<std::uint8_t> missed(static_cast<std::size_t>(std::max(0, width)));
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
      std::fill(row, row + width, kSky);
      if (xBegin == xEnd) continue;
      std::fill(missed.begin() + xBegin, missed.begin() + xEnd, std::uint8_t{1});
      if (toSharp.usable) SampleRow(sharp, toSharp, y, xBegin, xEnd, row, missed);
      if (!toWhole.usable) continue;
      // What the sharp picture does not cover comes from the whole disc, in runs.
      for (int x = xBegin; x < xEnd;) {
        if (!missed[static_cast<std::size_t>(x)]) {
          ++x;
          continue;
        }
        int runEnd = x;
        while (runEnd < xEnd && missed[static_cast<std::size_t>(runEnd)]) ++runEnd;
        SampleRow(whole, toWhole, y, x, runEnd, row, missed);
        x = runEnd;
      }
    }
  });
}
