#pragma once

#include <optional>

// Orthographic view of the near side on the whole-disc picture, in map units (x right,
// y down, south at the top, east on the left). The renderer draws the pictures with it and
// the program reads the cursor's selenographic position with it, so both agree by design.
namespace MoonProjection {

// Fitted viewing geometry (degrees); tools/ refits them and reports the residuals.
constexpr double kSubObserverLatitudeDeg = 6.3;   // B0
constexpr double kSubObserverLongitudeDeg = 5.3;  // L0
constexpr double kRotationDeg = 0.0;              // P

// The limb on the whole-disc picture, map units.
constexpr double kCentreX = 203.0;
constexpr double kCentreY = 204.0;
constexpr double kRadiusUnits = 200.0;
// Pixel rows per map unit down (15 / 14.85185 twips).
constexpr double kPixelsPerUnitY = 0.990123;

struct MapPoint {
  double x = 0;  // map units
  double y = 0;
  bool visible = false;  // on the Earth-facing hemisphere
};

struct Selenographic {
  double latitudeDeg = 0;   // north positive
  double longitudeDeg = 0;  // east positive, -180..180
};

// Where a selenographic point falls on the disc.
MapPoint Project(double latitudeDeg, double longitudeDeg);

// The selenographic point under a map position; nothing off the disc or for non-finite input.
std::optional<Selenographic> Unproject(double x, double y);

}  // namespace MoonProjection
