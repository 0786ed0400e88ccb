#pragma once

#include <optional>

#include "map/globe_surface.h"
#include "map/relief_renderer.h"

// How the Moon is drawn in the Tonight picture.
//   NorthUp:  as the naked eye sees it with the sky's north up (Mare Crisium on the right).
//   SouthUp:  turned half a circle, as an astronomical telescope shows it.
//   Mirrored: north up with east and west swapped, as through a star diagonal.
enum class DiscOrientation { NorthUp, SouthUp, Mirrored };

// Orthographic view of the Moon from the Earth: libration, the axis position angle, the turn
// into the observer's sky and the instrument's orientation. Screen pixels, y down.
struct DiscView {
  double subObserverLatDeg = 0;     // libration in latitude
  double subObserverLonDeg = 0;     // libration in longitude
  double axisPositionAngleDeg = 0;  // of the north pole, from the sky's north through east
  double skyTurnDeg = 0;            // parallactic angle when turned to the sky, else 0
  DiscOrientation orientation = DiscOrientation::NorthUp;
  double centreX = 0, centreY = 0, radiusPixels = 1;

  struct ScreenPoint {
    double x = 0, y = 0;
    bool visible = false;  // on the Earth-facing hemisphere
  };
  ScreenPoint ToScreen(double latitudeDeg, double longitudeDeg) const;
  // The selenographic point under a screen position; nothing off the disc.
  std::optional<SurfacePoint> FromScreen(double x, double y) const;
  // FromScreen for every pixel centre as one linear map (for the relief renderer).
  OrthographicMap Orthographic() const;
  BodyVector TowardObserver() const;
};

// Angle (degrees) by which the sky's north stands turned clockwise from the zenith direction at
// an object at altitude/azimuth (azimuth from north through east), for an observer's latitude.
double ParallacticAngleDeg(double altitudeDeg, double azimuthDeg, double latitudeDeg);
