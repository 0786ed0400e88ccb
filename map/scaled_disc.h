#pragma once

#include <cstddef>
#include <cstdint>

// A lit picture of the Moon's disc: 0xAARRGGBB words, row by row, and where the disc lies in it
// (pixels; pixel centres at +0.5).
struct DiscFrame {
  const std::uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  std::ptrdiff_t strideWords = 0;
  double centreX = 0, centreY = 0, radiusPixels = 1;
};

// Where the disc is to stand in the new picture.
struct DiscPlacement {
  double centreX = 0, centreY = 0, radiusPixels = 1;
};

// The disc at another centre and scale drawn at once from pictures already lit for the same
// instant and orientation: bilinearly from `sharp` wherever it covers the pixel, else from
// `whole` (a small picture of the entire disc; may be empty), off the disc black. A zoom step
// shows this while the exact picture is prepared.
void DrawScaledDisc(const DiscFrame& sharp, const DiscFrame& whole, const DiscPlacement& placement,
                    std::uint32_t* out, int width, int height, std::ptrdiff_t strideWords);
