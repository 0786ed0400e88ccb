#pragma once

#include <QString>

#include "tools/imagery/moon_renderer.h"

// The 29 phase pictures, one per whole day of the Moon's age, south up like the map and again
// north up.
class PhasePainter {
 public:
  explicit PhasePainter(const MoonRenderer& renderer) : renderer_(renderer) {}

  // Writes folder/000.bmp .. folder/028.bmp.
  bool Paint(const QString& folder, bool northUp) const;

 private:
  const MoonRenderer& renderer_;
};
