#include "tools/imagery/region_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "features/moon_projection.h"

namespace {
constexpr double kScale = 2.5;  // the mosaic resolves about three times the whole-disc scale at
                                // the centre and less toward the limb

// Middle of each map in map units: the ring ones toward where their options lie on the small
// disc, pulled in so that each reaches the limb; moved where a listed feature must fit.
struct RegionCentre {
  double x, y;
};
constexpr RegionCentre kCentres[] = {
    {207, 80},  {284, 112}, {335, 140}, {325, 220}, {295, 290}, {240, 330},
    {134, 305}, {85, 250},  {88, 175},  {120, 100}, {212, 155}, {212, 266},
};
}  // namespace

std::string MapRegion::Path() const {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "\\maps\\map%03d.bmp", number);
  return buffer;
}

double MapRegion::PixelX(double x) const {
  return 0.5 * kRegionMapWidth + (x - centreX) * pixelsPerUnit;
}
double MapRegion::PixelY(double y) const {
  return 0.5 * kRegionMapHeight + (y - centreY) * MoonProjection::kPixelsPerUnitY * pixelsPerUnit;
}
double MapRegion::UnitX(double px) const {
  return centreX + (px - 0.5 * kRegionMapWidth) / pixelsPerUnit;
}
double MapRegion::UnitY(double py) const {
  return centreY +
         (py - 0.5 * kRegionMapHeight) / (MoonProjection::kPixelsPerUnitY * pixelsPerUnit);
}
double MapRegion::Depth(double x, double y) const {
  const double fx = 1.0 - std::fabs(PixelX(x) - 0.5 * kRegionMapWidth) / (0.5 * kRegionMapWidth);
  const double fy = 1.0 - std::fabs(PixelY(y) - 0.5 * kRegionMapHeight) / (0.5 * kRegionMapHeight);
  return std::min(fx, fy);
}

std::vector<MapRegion> RegionLayout() {
  std::vector<MapRegion> regions;
  int number = 1;
  for (const RegionCentre& c : kCentres) regions.push_back({number++, c.x, c.y, kScale});
  return regions;
}
