#pragma once

#include <vector>

struct UnitPoint {
  double x = 0;  // map units
  double y = 0;
};

// An arc of an axis-aligned ellipse on the canvas. Aspect is the vertical radius over the
// horizontal one; below 1 the radius is the horizontal radius, otherwise the vertical one.
// Radii are measured in units across, so aspect 1 is a circle on the screen. Angles are
// radians counter-clockwise as seen on the screen (0 to the right, pi/2 up); the arc runs
// counter-clockwise from start to end, and equal angles mean the whole ellipse.
struct EllipticArc {
  double centreX = 0;
  double centreY = 0;
  double radius = 0;
  double startRad = 0;
  double endRad = 0;
  double aspect = 1;

  // Both radii in units across.
  struct Radii {
    double horizontal = 0;
    double vertical = 0;
  };
  Radii RadiiAcross() const;

  // Angle swept counter-clockwise from start to end, in (0, 2 pi].
  double SweepRad() const;

  // The point of the ellipse at an angle, in map units (y down).
  UnitPoint PointAt(double angleRad) const;

  // Points along the arc from start to end, no two further apart than maxStepUnits.
  // Empty for a non-finite field, a negative radius or an aspect that is not positive.
  std::vector<UnitPoint> Sample(double maxStepUnits) const;

  bool IsDrawable() const;
};
