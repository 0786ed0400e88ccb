#pragma once

#include <string>
#include <vector>

// The twelve regional maps: which part of the disc each shows and at what scale.
struct MapRegion {
  int number = 0;      // 1..12
  double centreX = 0;  // map units at the middle of the picture
  double centreY = 0;
  double pixelsPerUnit = 0;  // horizontal pixels per map unit

  std::string Path() const;  // "\maps\map001.bmp"
  // Picture position of a map point.
  double PixelX(double x) const;
  double PixelY(double y) const;
  // Map point under a picture position.
  double UnitX(double px) const;
  double UnitY(double py) const;
  // How far inside the picture a map point lies, as a fraction of the half size (1 = middle,
  // 0 = on the edge, negative = outside).
  double Depth(double x, double y) const;
};

// Size of every regional map: the canvas shows 425 x 403 pixels.
constexpr int kRegionMapWidth = 425;
constexpr int kRegionMapHeight = 403;

// Ten maps around the limb clockwise from the south (top), then two inside.
std::vector<MapRegion> RegionLayout();
