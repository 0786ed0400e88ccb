#pragma once

#include <QImage>
#include <QString>
#include <vector>

#include "tools/imagery/gazetteer.h"
#include "tools/imagery/lunar_surface.h"
#include "tools/imagery/moon_renderer.h"

// The pictures of the About and Splash windows and the link cursor.
class ArtworkPainter {
 public:
  ArtworkPainter(const LunarSurface& surface, const MoonRenderer& renderer,
                 std::vector<GazetteerEntry> craters, QString titleFontPath, QString textFontPath);

  QImage AboutTitle() const;    // 305 x 241
  QImage SplashBanner() const;  // 750 x 140
  QImage FullMoon() const;      // 197 x 193
  QImage Binoculars() const;    // 145 x 128
  QImage Telescope() const;     // 154 x 135
  QImage BookCover() const;     // 90 x 139
  QImage LinkCursor() const;    // 32 x 32, transparent, hotspot at the top-left

 private:
  QImage StarrySky(int width, int height, unsigned seed) const;

  const LunarSurface& surface_;
  const MoonRenderer& renderer_;
  std::vector<GazetteerEntry> craters_;
  QString titleFamily_;
  QString textFamily_;
};
