#pragma once

#include <cmath>

// Searches in time over a body's track across the sky: sky.At(unixSeconds) gives a sample that
// carries its instant as .unix; value(sample) is the quantity searched.
namespace SkySearch {

constexpr double kGoldenRatio = 0.6180339887498949;

// Golden-section search for the turning point of the value in [a, b], to within the tolerance.
template <typename Sky, typename Value>
auto FindTurning(Sky& sky, double a, double b, bool maximum, Value value, double toleranceSeconds) {
  const double sign = maximum ? 1 : -1;
  double x1 = b - kGoldenRatio * (b - a), x2 = a + kGoldenRatio * (b - a);
  auto s1 = sky.At(x1), s2 = sky.At(x2);
  while (b - a > toleranceSeconds) {
    if (sign * value(s1) > sign * value(s2)) {
      b = x2;
      x2 = x1;
      s2 = s1;
      x1 = b - kGoldenRatio * (b - a);
      s1 = sky.At(x1);
    } else {
      a = x1;
      x1 = x2;
      s1 = s2;
      x2 = a + kGoldenRatio * (b - a);
      s2 = sky.At(x2);
    }
  }
  return sign * value(s1) > sign * value(s2) ? s1 : s2;
}

// Regula falsi with the Illinois change, on a bracket whose ends differ in sign: the sample
// nearest the crossing of zero, to within the tolerance.
template <typename Sky, typename Sample, typename Value>
Sample FindCrossing(Sky& sky, Sample a, Sample b, Value value, double toleranceSeconds) {
  double fa = value(a), fb = value(b);
  int side = 0;
  while (b.unix - a.unix > toleranceSeconds) {
    double t = (a.unix * fb - b.unix * fa) / (fb - fa);
    if (!(t > a.unix && t < b.unix)) t = (a.unix + b.unix) / 2;
    const Sample m = sky.At(t);
    const double fm = value(m);
    if (fm == 0) return m;
    if ((fm > 0) == (fb > 0)) {
      b = m;
      fb = fm;
      if (side == -1) fa /= 2;
      side = -1;
    } else {
      a = m;
      fa = fm;
      if (side == +1) fb /= 2;
      side = +1;
    }
  }
  return std::fabs(fa) < std::fabs(fb) ? a : b;
}

}  // namespace SkySearch
