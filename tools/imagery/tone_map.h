#pragma once

#include <QImage>
#include <vector>

// Grey levels for rendered brightness values: each picture spread over the whole grey scale
// by its own percentiles, so that neither the bright highlands burn out nor a flat sea
// turns into one grey.
namespace ToneMap {

// The grey-level figures an observer judges a picture by.
struct Spread {
  int p1 = 0;             // 1st percentile
  int median = 0;         // 50th
  int p99 = 0;            // 99th
  double shareAt250 = 0;  // fraction of pixels at 250 or above
};

// Grey picture (RGB32) of width x height values: sky black, the darkest half per cent of
// the ground near black and the brightest half per cent near white, never stretched more
// than a few times over the plain rendering unless the picture would stay too flat.
struct Ends {
  double darkGrey = 14;     // where the darkest ground lands
  double brightGrey = 238;  // and the brightest, clear of burning out at 250
  // Above 1 spreads the bright end (rays on bright highlands) at the expense of the dark.
  double gamma = 1.0;
  // Below 255: the greys above shoulderGrey are eased in under this ceiling, the brightest
  // at it, so that a young crater's floor far brighter than any highland keeps its detail
  // instead of being cut to white.
  double ceilingGrey = 255;
  double shoulderGrey = 238;  // where the easing begins, below the ceiling
};
QImage Stretched(const std::vector<float>& values, int width, int height, const Ends& ends = {});

// Plain rendering: value 1 is white.
QImage Plain(const std::vector<float>& values, int width, int height);

// Percentiles of the grey levels of a picture (every pixel counts, sky too).
Spread Measure(const QImage& image);

}  // namespace ToneMap
