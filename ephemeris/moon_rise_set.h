#pragma once

// Local clock times of moonrise and moonset for one calendar date and one place, from a
// low-precision lunar theory sampled at the start, middle and end of the local day,
// interpolated hour by hour, with a quadratic through the altitude inside any hour whose
// ends lie on opposite sides of the horizon. Good to a few minutes at moderate latitudes.

struct MoonRiseSetInput {
  double Year = 0.0;
  double Month = 0.0;  // 1..12
  double Day = 0.0;
  double LatitudeDeg = 0.0;       // north positive
  double LongitudeDeg = 0.0;      // east positive
  double HoursToUniversal = 0.0;  // added to local clock time gives UT: -10 at 10 h east
};

struct MoonRiseSetResult {
  bool RiseFound = false;
  int RiseHour = 0;  // 0..24; 24:00 is an event in the last half minute of the day
  int RiseMinute = 0;
  bool SetFound = false;
  int SetHour = 0;
  int SetMinute = 0;
  // Sign (-1, 0, +1) of the Moon's altitude above the rise/set horizon at the end of the
  // local day: with no event, +1 means up all day and -1 down all day.
  int EndAltitudeSign = 0;
};

// Right ascension (radians, not reduced to one turn), declination (radians) and distance
// (Earth radii) of the Moon.
struct MoonSample {
  double RightAscensionRad = 0.0;
  double DeclinationRad = 0.0;
  double DistanceEarthRadii = 0.0;
};

// Rise and set within the local day; when the day holds two rises (or sets), the later one.
// Non-finite input finds nothing and gives an EndAltitudeSign of 0.
MoonRiseSetResult MoonRiseSet(const MoonRiseSetInput& input);

// Days from Julian day 2451545 to 0 h UT of the date; years before 1582 count as Julian
// calendar years. 1 January 2000 gives -0.5. A fractional day adds its time of day.
double DayNumber(double year, double month, double day);

// The Moon at t days from Julian day 2451545.
MoonSample MoonPosition(double t);

// Three-point interpolation: f0 at p = 0, f1 at p = 0.5, f2 at p = 1.
double Interpolate3(double f0, double f1, double f2, double p);
