#pragma once

#include <cmath>

#include "text/constants.h"

// Angles for per-pixel texture lookups, where std::atan2 would cost more than the rest of the
// pixel's work. Polynomial on [0, 1] after folding the octants; its largest error is about
// 2e-6 rad (0.0001 deg), a thousandth of a texel of the 4096-wide albedo (0.088 deg).
namespace FastAngles {

constexpr float kPi = static_cast<float>(Constants::kPi);

inline float Atan2(float y, float x) {
  const float ax = std::fabs(x), ay = std::fabs(y);
  const float larger = ax > ay ? ax : ay;
  if (larger == 0.0f) return 0.0f;
  const float a = (ax > ay ? ay : ax) / larger;
  const float s = a * a;
  float r =
      ((((-0.0117212f * s + 0.05265332f) * s - 0.11643287f) * s + 0.19354346f) * s - 0.33262347f) *
          s * a +
      0.99997726f * a;
  if (ay > ax) r = kPi / 2 - r;
  if (x < 0) r = kPi - r;
  return y < 0 ? -r : r;
}

}  // namespace FastAngles
