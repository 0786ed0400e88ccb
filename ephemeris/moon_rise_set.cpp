#include "ephemeris/moon_rise_set.h"

#include <array>
#include <cmath>

#include "text/constants.h"

namespace {

// The circle constant to eight decimals, as the lunar series were fitted with it.
constexpr double Pi = Constants::kPiRiseSetSeries;
constexpr double TwoPi = 2 * Pi;
constexpr double Deg = Pi / 180;
// Sidereal angle swept in one hour of clock time, radians.
constexpr double HourAngleStep = 15 * Deg * 1.0027379;

constexpr double JulianDayOfEpoch = Constants::kJulianDayJ2000;
constexpr double FirstGregorianYear = 1582;  // earlier years are Julian calendar years
constexpr double DaysPerCentury = Constants::kDaysPerJulianCentury;
constexpr double SecondsPerDay = Constants::kSecondsPerDay;
constexpr double HoursPerDay = 24;
constexpr int HoursScanned = 24;
constexpr double MeanDistanceEarthRadii = 60.40974;  // scales the distance series
// Zenith distance of the upper limb at rise and set: 90 degrees plus refraction, less the
// horizontal parallax minus the semidiameter (degrees times Earth radii).
constexpr double HorizonZenithDeg = 90.567;
constexpr double ParallaxLessSemidiameter = 41.685;
// Half a minute in hours, so that the minute comes out rounded.
constexpr double HalfMinuteHours = 1.0 / 120;

double Fraction(double x) {
  return x - std::floor(x);
}

int Sign(double x) {
  return (x > 0) - (x < 0);
}

// One term of a series: coefficient times sin or cos of a whole-number combination of the
// mean anomaly M, argument of latitude F, elongation D, node N and solar anomaly G.
struct SeriesTerm {
  double coefficient;
  int m, f, d, n, g;
};

constexpr std::array<SeriesTerm, 13> kSeriesV = {{
    {+0.39558, 0, 1, 0, 1, 0},
    {+0.082, 0, 1, 0, 0, 0},
    {+0.03257, 1, -1, 0, -1, 0},
    {+0.01092, 1, 1, 0, 1, 0},
    {+0.00666, 1, -1, 0, 0, 0},
    {-0.00644, 1, 1, -2, 1, 0},
    {-0.00331, 0, 1, -2, 1, 0},
    {-0.00304, 0, 1, -2, 0, 0},
    {-0.0024, 1, -1, -2, -1, 0},
    {+0.00226, 1, 1, 0, 0, 0},
    {-0.00108, 1, 1, -2, 0, 0},
    {-0.00079, 0, 1, 0, -1, 0},
    {+0.00078, 0, 1, 2, 1, 0},
}};

constexpr std::array<SeriesTerm, 7> kSeriesU = {{
    {-0.10828, 1, 0, 0, 0, 0},
    {-0.0188, 1, 0, -2, 0, 0},
    {-0.01479, 0, 0, 2, 0, 0},
    {+0.00181, 2, 0, -2, 0, 0},
    {-0.00147, 2, 0, 0, 0, 0},
    {-0.00105, 0, 0, 2, 0, -1},
    {-0.00075, 1, 0, -2, 0, 1},
}};

constexpr std::array<SeriesTerm, 14> kSeriesW = {{
    {+0.10478, 1, 0, 0, 0, 0},
    {-0.04105, 0, 2, 0, 2, 0},
    {-0.0213, 1, 0, -2, 0, 0},
    {-0.01779, 0, 2, 0, 1, 0},
    {+0.01774, 0, 0, 0, 1, 0},
    {+0.00987, 0, 0, 2, 0, 0},
    {-0.00338, 1, -2, 0, -2, 0},
    {-0.00309, 0, 0, 0, 0, 1},
    {-0.0019, 0, 2, 0, 0, 0},
    {-0.00144, 1, 0, 0, 1, 0},
    {-0.00144, 1, -2, 0, -1, 0},
    {-0.00113, 1, 2, 0, 2, 0},
    {-0.00094, 1, 0, -2, 0, 1},
    {-0.00092, 2, 0, -2, 0, 0},
}};

struct Arguments {
  double m, f, d, n, g;
};

double ArgumentOf(const SeriesTerm& term, const Arguments& a) {
  return term.m * a.m + term.f * a.f + term.d * a.d + term.n * a.n + term.g * a.g;
}

template <std::size_t N>
double SineSum(const std::array<SeriesTerm, N>& series, const Arguments& a) {
  double sum = 0;
  for (const SeriesTerm& term : series) sum += term.coefficient * std::sin(ArgumentOf(term, a));
  return sum;
}

template <std::size_t N>
double CosineSum(const std::array<SeriesTerm, N>& series, const Arguments& a) {
  double sum = 0;
  for (const SeriesTerm& term : series) sum += term.coefficient * std::cos(ArgumentOf(term, a));
  return sum;
}

// Sine of the Moon's altitude less that of the rise/set horizon, for hour angle h and
// declination d.
struct AltitudeFunction {
  double sinLat, cosLat, cosZenith;
  double operator()(double h, double d) const {
    return sinLat * std::sin(d) + cosLat * std::cos(d) * std::cos(h) - cosZenith;
  }
};

}  // namespace

double Interpolate3(double f0, double f1, double f2, double p) {
  const double a = f1 - f0;
  const double b = f2 - f1 - a;
  return f0 + p * (2 * a + b * (2 * p - 1));
}

double DayNumber(double year, double month, double day) {
  const double g = year < FirstGregorianYear ? 0 : 1;
  const double wholeDay = std::floor(day);
  double f = day - wholeDay - 0.5;
  double j = -std::floor(7 * (std::floor((month + 9) / 12) + year) / 4);
  double j3 = 0;
  if (g == 1) {
    const double s = Sign(month - 9);
    const double a = std::fabs(month - 9);
    j3 = std::floor(year + s * std::floor(a / 7));
    j3 = -std::floor((std::floor(j3 / 100) + 1) * 3 / 4);
  }
  j = j + std::floor(275 * month / 9) + wholeDay + g * j3;
  j = j + 1721027 + 2 * g + 367 * year;
  if (f < 0) {
    f = f + 1;
    j = j - 1;
  }
  return (j - JulianDayOfEpoch) + f;
}

MoonSample MoonPosition(double t) {
  const double l = Fraction(0.606434 + 0.03660110129 * t) * TwoPi;
  const Arguments a{
      Fraction(0.374897 + 0.03629164709 * t) * TwoPi,
      Fraction(0.259091 + 0.0367481952 * t) * TwoPi,
      Fraction(0.827362 + 0.03386319198 * t) * TwoPi,
      Fraction(0.347343 - 0.00014709391 * t) * TwoPi,
      Fraction(0.993126 + 0.0027377785 * t) * TwoPi,
  };
  const double v = SineSum(kSeriesV, a);
  const double u = 1 + CosineSum(kSeriesU, a);
  const double w = SineSum(kSeriesW, a);

  MoonSample sample;
  double s = w / std::sqrt(u - v * v);
  sample.RightAscensionRad = l + std::atan(s / std::sqrt(1 - s * s));
  s = v / std::sqrt(u);
  sample.DeclinationRad = std::atan(s / std::sqrt(1 - s * s));
  sample.DistanceEarthRadii = MeanDistanceEarthRadii * std::sqrt(u);
  return sample;
}

MoonRiseSetResult MoonRiseSet(const MoonRiseSetInput& input) {
  MoonRiseSetResult result;
  const double inputs[] = {input.Year,        input.Month,        input.Day,
                           input.LatitudeDeg, input.LongitudeDeg, input.HoursToUniversal};
  for (double x : inputs) {
    if (!std::isfinite(x)) return result;
  }

  double t = DayNumber(input.Year, input.Month, input.Day);

  // Local sidereal time at the start of the local day.
  const double z0 = input.HoursToUniversal / HoursPerDay;
  const double l5 = input.LongitudeDeg / 360;
  const double t0 = t / DaysPerCentury;
  double s = 24110.5 + 8640184.813 * t0 + 86636.6 * z0 + SecondsPerDay * l5;
  s = s / SecondsPerDay;
  s = s - std::floor(s);
  const double st0 = s * 360 * Deg;
  t = t + z0;

  // The Moon at local midnight, noon and the next midnight.
  std::array<MoonSample, 3> samples;
  for (MoonSample& sample : samples) {
    sample = MoonPosition(t);
    t = t + 0.5;
  }
  // Right ascension kept increasing so that interpolation never crosses 0 h.
  if (samples[1].RightAscensionRad <= samples[0].RightAscensionRad) {
    samples[1].RightAscensionRad += TwoPi;
  }
  if (samples[2].RightAscensionRad <= samples[1].RightAscensionRad) {
    samples[2].RightAscensionRad += TwoPi;
  }

  const double zenith =
      Deg * (HorizonZenithDeg - ParallaxLessSemidiameter / samples[1].DistanceEarthRadii);
  const AltitudeFunction altitude{std::sin(Deg * input.LatitudeDeg),
                                  std::cos(Deg * input.LatitudeDeg), std::cos(zenith)};

  double a0 = samples[0].RightAscensionRad;
  double d0 = samples[0].DeclinationRad;
  double v0 = 0;
  double v2 = 0;
  for (int c0 = 0; c0 < HoursScanned; ++c0) {
    const double p = (c0 + 1) / HoursPerDay;
    double a2 = Interpolate3(samples[0].RightAscensionRad, samples[1].RightAscensionRad,
                             samples[2].RightAscensionRad, p);
    const double d2 = Interpolate3(samples[0].DeclinationRad, samples[1].DeclinationRad,
                                   samples[2].DeclinationRad, p);
    const double l0 = st0 + c0 * HourAngleStep;
    const double l2 = l0 + HourAngleStep;
    if (a2 < a0) a2 += TwoPi;

    const double h0 = l0 - a0;
    const double h2 = l2 - a2;
    const double h1 = (h2 + h0) / 2;
    const double d1 = (d2 + d0) / 2;

    if (c0 == 0) v0 = altitude(h0, d0);
    v2 = altitude(h2, d2);

    if (Sign(v0) != Sign(v2)) {
      const double v1 = altitude(h1, d1);
      const double a = 2 * v2 - 4 * v1 + 2 * v0;
      const double b = 4 * v1 - 3 * v0 - v2;
      double e = 0;
      bool rootFound = false;
      if (a == 0) {
        // The three values lie on a straight line: its root through the hour's ends.
        e = v0 / (v0 - v2);
        rootFound = true;
      } else {
        double disc = b * b - 4 * a * v0;
        if (disc >= 0) {
          disc = std::sqrt(disc);
          e = (-b + disc) / (2 * a);
          if (e > 1 || e < 0) e = (-b - disc) / (2 * a);
          rootFound = true;
        }
      }
      // A root far outside the hour can only come from rounding; it would not fit an int.
      if (rootFound && std::isfinite(e) && std::fabs(e) <= HoursScanned) {
        const double t3 = c0 + e + HalfMinuteHours;
        const int hour = static_cast<int>(std::floor(t3));
        const int minute = static_cast<int>(std::floor(60 * (t3 - hour)));
        if (v0 < 0 && v2 > 0) {
          result.RiseFound = true;
          result.RiseHour = hour;
          result.RiseMinute = minute;
        }
        if (v0 > 0 && v2 < 0) {
          result.SetFound = true;
          result.SetHour = hour;
          result.SetMinute = minute;
        }
      }
    }

    a0 = a2;
    d0 = d2;
    v0 = v2;
  }
  result.EndAltitudeSign = Sign(v2);
  return result;
}
