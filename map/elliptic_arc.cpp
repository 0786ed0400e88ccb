#include "map/elliptic_arc.h"

#include <algorithm>
#include <cmath>

#include "map/map_units.h"
#include "text/constants.h"

namespace {
using Constants::kTwoPi;
// Narrower steps than this only add points on the same pixel.
constexpr double kFinestStepUnits = 0.05;
// Keeps a pathological radius from asking for millions of points.
constexpr int kMostPoints = 100000;

double Normalised(double angleRad) {
  double a = std::fmod(angleRad, kTwoPi);
  if (a < 0) a += kTwoPi;
  return a;
}
}  // namespace

bool EllipticArc::IsDrawable() const {
  for (double v : {centreX, centreY, radius, startRad, endRad, aspect}) {
    if (!std::isfinite(v)) return false;
  }
  return radius >= 0 && aspect > 0;
}

EllipticArc::Radii EllipticArc::RadiiAcross() const {
  if (aspect < 1) return {radius, radius * aspect};
  return {radius / aspect, radius};
}

double EllipticArc::SweepRad() const {
  const double sweep = Normalised(Normalised(endRad) - Normalised(startRad));
  return sweep == 0 ? kTwoPi : sweep;
}

UnitPoint EllipticArc::PointAt(double angleRad) const {
  const Radii r = RadiiAcross();
  // Up on the screen is towards smaller y; a vertical unit is slightly shorter than one across.
  return {centreX + r.horizontal * std::cos(angleRad),
          centreY - r.vertical * MapUnits::kVerticalPerHorizontal * std::sin(angleRad)};
}

std::vector<UnitPoint> EllipticArc::Sample(double maxStepUnits) const {
  std::vector<UnitPoint> points;
  if (!IsDrawable() || !std::isfinite(maxStepUnits)) return points;
  const Radii r = RadiiAcross();
  const double largest = std::max(r.horizontal, r.vertical * MapUnits::kVerticalPerHorizontal);
  const double step = std::max(maxStepUnits, kFinestStepUnits);
  const double sweep = SweepRad();
  const double wanted = std::ceil(sweep * largest / step);
  const int segments = static_cast<int>(std::clamp(wanted, 1.0, double(kMostPoints)));
  points.reserve(segments + 1);
  const double start = Normalised(startRad);
  for (int i = 0; i <= segments; ++i) points.push_back(PointAt(start + sweep * i / segments));
  return points;
}
