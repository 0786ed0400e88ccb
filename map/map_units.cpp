/*
 * Builds the scales once. Because deviceX_ and deviceY_ are initialised after the members they
 * read, they use the fallback values. For example, at ratio 2: 15 × 96 / 1440 × 2 × 1 = 2 device
 * pixels per unit across.
 */
#include "map/map_units.h"

#include <cmath>

namespace {
// NaN and infinities fail std::isfinite, so they fall back just as zero and negatives do.
double PositiveOr(double value, double fallback) {
  return std::isfinite(value) && value > 0 ? value : fallback;
}
}  // namespace

MapUnits::MapUnits(double logicalDpi, double devicePixelRatio, double viewScale)
    : logicalDpi_(PositiveOr(logicalDpi, kDesignDpi)),
      devicePixelRatio_(PositiveOr(devicePixelRatio, 1.0)),
      viewScale_(PositiveOr(viewScale, 1.0)),
      deviceX_(kTwipsPerUnitX * logicalDpi_ / kTwipsPerInch * devicePixelRatio_ * viewScale_),
      deviceY_(kTwipsPerUnitY * logicalDpi_ / kTwipsPerInch * devicePixelRatio_ * viewScale_) {}
