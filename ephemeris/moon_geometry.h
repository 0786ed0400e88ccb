#pragma once

#include "ephemeris/precise_moon.h"

// Building blocks of the precise ephemeris, shared by the figures and the event searches.
// Vectors are geocentric, in kilometres, on the axes of the GCRS unless named otherwise.

struct Vector3 {
  double x = 0.0, y = 0.0, z = 0.0;
};

// Times inside the ephemeris are days from J2000.0, on TT for the bodies and on UT for the
// Earth's rotation (Instant::TtDaysSinceJ2000 and Instant::DaysSinceJ2000).

// Earth orientation at one TT instant: precession-nutation (IAU 2000B) and the true ecliptic.
// It moves by well under an arcsecond in a day, so a search reuses one for nearby instants.
struct EarthFrame {
  double ttDays = 0.0;
  double toTrueEquator[3][3] = {};   // GCRS -> true equator and equinox of date
  double toTrueEcliptic[3][3] = {};  // GCRS -> true ecliptic and equinox of date
  double toIntermediate[3][3] = {};  // GCRS -> celestial intermediate system
};

EarthFrame MakeEarthFrame(double ttDays);

// The frame for a search over nearby instants: made again only once the instant has moved
// more than a day from the one it was made for (precession-nutation moves < 0.3" in a day).
class DailyEarthFrame {
 public:
  const EarthFrame& At(Instant instant, double ttDays);

 private:
  EarthFrame frame_;
  Instant instant_;
  bool made_ = false;
};

struct MoonState {
  Vector3 position;  // km
  Vector3 velocity;  // km per day
};

MoonState MoonGeocentric(double ttDays);

// Apparent geocentric Sun (aberration included), km; the Moon's place moves the Earth about
// the barycentre of the pair.
Vector3 SunGeocentric(double ttDays, const Vector3& moonKm);

// Observer fixed to the Earth, with the axes of its local horizon.
struct ObserverPlace {
  Vector3 terrestrialKm;  // on the terrestrial axes (polar motion neglected)
  Vector3 east, north, up;
  double longitudeRad = 0.0;
};

ObserverPlace MakeObserverPlace(const ObserverSite& site);

struct TopocentricMoon {
  double geometricAltitudeDeg = 0.0;  // centre, no refraction
  double azimuthDeg = 0.0;
  double distanceKm = 0.0;
  double hourAngleRad = 0.0;  // -pi..pi, negative east of the meridian
};

TopocentricMoon MoonFromPlace(const EarthFrame& frame, const Vector3& moonGcrs, double utDays,
                              const ObserverPlace& place);

// Refraction (degrees) to add to a geometric altitude: Saemundsson's formula for standard air,
// held at its -1 degree value below that and tapered to zero at the nadir.
double RefractionDeg(double geometricAltitudeDeg);

// Ecliptic longitude (radians) and its rate (radians per day) on the true ecliptic of date.
struct EclipticMotion {
  double longitudeRad = 0.0;
  double rateRadPerDay = 0.0;
};

// Moon minus Sun in apparent ecliptic longitude, 0..2pi, with its rate.
EclipticMotion PhaseLongitude(const EarthFrame& frame, double ttDays);

// Selenographic latitude and longitude (radians) of the direction given on the GCRS axes, from
// the IAU rotation model of the Moon (mean Earth / polar axis frame).
struct Selenographic {
  double latRad = 0.0;
  double lonRad = 0.0;
};

struct MoonOrientation {
  double toBody[3][3] = {};  // GCRS -> Moon-fixed
  Vector3 northPole;         // unit vector, GCRS
};

MoonOrientation MoonOrientationAt(double ttDays);
Selenographic SelenographicOf(const MoonOrientation& orientation, const Vector3& direction);

double Dot(const Vector3& a, const Vector3& b);
double Length(const Vector3& a);
Vector3 Minus(const Vector3& a, const Vector3& b);
Vector3 Apply(const double m[3][3], const Vector3& v);
