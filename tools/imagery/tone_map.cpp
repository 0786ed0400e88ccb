#include "tools/imagery/tone_map.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTailShare = 0.005;  // left beyond each end: craterlets, shadows
// Stretching a flat sea further only shows the mosaic's grain; but a picture must span this
// many grey levels between its 1st and 99th percentile to show anything.
constexpr double kMaxGainOverPlain = 3.0;
constexpr double kMinSpreadGreys = 130;

// The place of a fraction in n sorted values, rounded to the nearest.
size_t Rank(size_t n, double fraction) {
  return std::min(n - 1, static_cast<size_t>(std::floor(fraction * (n - 1) + 0.5)));
}

// The values that are ground (sky is negative).
std::vector<float> Ground(const std::vector<float>& values) {
  std::vector<float> ground;
  ground.reserve(values.size());
  for (const float v : values)
    if (v >= 0) ground.push_back(v);
  return ground;
}

// Eases grey levels above a knee in under a ceiling: the brightest grey of the picture (top)
// lands on the ceiling and the curve leaves the knee at the slope it came with.
struct Shoulder {
  double knee = 255, ceiling = 255, top = 255;
  double k = 0;  // 0: no easing needed

  Shoulder() = default;
  Shoulder(double kneeGrey, double ceilingGrey, double topGrey)
      : knee(kneeGrey), ceiling(ceilingGrey), top(topGrey) {
    const double squeeze = (top - knee) / std::max(1e-9, ceiling - knee);
    if (ceiling >= 255 || squeeze <= 1) return;
    // k / ln(1 + k) grows from 1 without bound: halve the interval down to the squeeze.
    double lo = 1e-9, hi = 1e12;
    for (int i = 0; i < 200; ++i) {
      const double mid = std::sqrt(lo * hi);
      (mid / std::log1p(mid) < squeeze ? lo : hi) = mid;
    }
    k = lo;
  }
  double operator()(double grey) const {
    if (k <= 0 || grey <= knee) return grey;
    const double t = std::min(1.0, (grey - knee) / (top - knee));
    return knee + (ceiling - knee) * std::log1p(k * t) / std::log1p(k);
  }
};

QImage FromGreys(const std::vector<float>& values, int width, int height, double offset,
                 double gain, double gamma = 1.0, double floor = 0, const Shoulder& shoulder = {}) {
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const float v = values[static_cast<size_t>(y) * width + x];
      double grey = std::clamp(shoulder(offset + gain * v), 0.0, 255.0);
      if (gamma != 1.0)
        grey = floor +
               (255.0 - floor) * std::pow(std::max(0.0, grey - floor) / (255.0 - floor), gamma);
      const int g = v < 0 ? 0 : std::clamp(static_cast<int>(std::lround(grey)), 0, 255);
      line[x] = qRgb(g, g, g);
    }
  }
  return image;
}
}  // namespace

namespace ToneMap {

QImage Stretched(const std::vector<float>& values, int width, int height, const Ends& ends) {
  // Four percentiles of one sorted copy.
  std::vector<float> ground = Ground(values);
  std::sort(ground.begin(), ground.end());
  const auto at = [&ground](double fraction) -> double {
    return ground.empty() ? 0 : ground[Rank(ground.size(), fraction)];
  };
  const double low = at(kTailShare);
  const double high = at(1 - kTailShare);
  const double p1 = at(0.01), p99 = at(0.99);
  const double full = (ends.brightGrey - ends.darkGrey) / std::max(1e-6, high - low);
  double gain = std::min(full, kMaxGainOverPlain * 255.0);
  gain = std::max(gain, kMinSpreadGreys / std::max(1e-6, p99 - p1));
  const double middle = 0.5 * (low + high);
  const double offset = 0.5 * (ends.darkGrey + ends.brightGrey) - gain * middle;
  const Shoulder shoulder(std::min(ends.shoulderGrey, offset + gain * high), ends.ceilingGrey,
                          offset + gain * (ground.empty() ? high : ground.back()));
  return FromGreys(values, width, height, offset, gain, ends.gamma, ends.darkGrey, shoulder);
}

QImage Plain(const std::vector<float>& values, int width, int height) {
  return FromGreys(values, width, height, 0, 255.0);
}

Spread Measure(const QImage& image) {
  std::vector<int> greys;
  greys.reserve(static_cast<size_t>(image.width()) * image.height());
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) greys.push_back(qGray(image.pixel(x, y)));
  std::sort(greys.begin(), greys.end());
  const auto at = [&greys](double fraction) { return greys[Rank(greys.size(), fraction)]; };
  Spread spread;
  spread.p1 = at(0.01);
  spread.median = at(0.5);
  spread.p99 = at(0.99);
  const auto bright = std::count_if(greys.begin(), greys.end(), [](int g) { return g >= 250; });
  spread.shareAt250 = static_cast<double>(bright) / static_cast<double>(greys.size());
  return spread;
}

}  // namespace ToneMap
