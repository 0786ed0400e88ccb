#pragma once

#include <QImage>
#include <vector>

#include "tools/imagery/gazetteer.h"
#include "tools/imagery/lunar_surface.h"

// An oblique view over real lunar terrain: heights integrated from the normal map, the craters
// of the gazetteer modelled on top, coloured with the albedo mosaic under a low sun.
class TerrainView {
 public:
  struct Scene {
    double centreLatitudeDeg = 0;
    double centreLongitudeDeg = 0;
    double spanKm = 400;        // side of the modelled square
    double cameraBackKm = 150;  // camera south of the centre
    double cameraHeightKm = 18;
    double headingDeg = 0;       // 0 looks north
    double pitchDeg = -9;        // down is negative
    double sunAzimuthDeg = 100;  // from north through east
    double sunElevationDeg = 9;
  };

  TerrainView(const LunarSurface& surface, const std::vector<GazetteerEntry>& craters)
      : surface_(surface), craters_(craters) {}

  // Draws the ground over the given sky picture, which sets the size.
  QImage Render(const QImage& sky, const Scene& scene) const;

 private:
  const LunarSurface& surface_;
  std::vector<GazetteerEntry> craters_;
};
