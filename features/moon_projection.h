#pragma once

#include <optional>

// Orthographic view of the near side on the whole-disc picture, in map units (x right,
// y down, south at the top, east on the left). The renderer draws the pictures with it and
// the program reads the cursor's selenographic position with it, so both agree by design.
namespace MoonProjection {

// Fitted viewing geometry (degrees); tools/imagery refits them and reports the residuals.
constexpr double kSubObserverLatitudeDeg = 6.52;   // B0
constexpr double kSubObserverLongitudeDeg = 5.23;  // L0
constexpr double kRotationDeg = -0.09;             // P

// The limb on the whole-disc picture, map units.
constexpr double kCentreX = 203.0;
constexpr double kCentreY = 204.0;
constexpr double kRadiusUnits = 200.0;
// Pixel rows per map unit down (15 / 14.85185 twips).
constexpr double kPixelsPerUnitY = 0.990123;

// Where the observer sits and how the picture is turned; the asset generator varies it.
struct ViewGeometry {
  double subObserverLatitudeDeg = kSubObserverLatitudeDeg;
  double subObserverLongitudeDeg = kSubObserverLongitudeDeg;
  double rotationDeg = kRotationDeg;
};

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
MapPoint Project(const ViewGeometry& view, double latitudeDeg, double longitudeDeg);

// The selenographic point under a map position; nothing off the disc or for non-finite input.
std::optional<Selenographic> Unproject(double x, double y);
std::optional<Selenographic> Unproject(const ViewGeometry& view, double x, double y);

}  // namespace MoonProjection
