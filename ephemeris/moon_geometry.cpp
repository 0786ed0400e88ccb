#include "ephemeris/moon_geometry.h"
#include "text/constants.h"

#include <erfa.h>

#include <cmath>
#include <limits>

namespace {
using Constants::kDaysPerJulianCentury;
using Constants::kJulianDayJ2000;
using Constants::kJulianDayUnixEpoch;
using Constants::kPi;
using Constants::kSecondsPerDay;

constexpr double kDeg = kPi / 180;
constexpr double kKmPerAu = 149597870.7;  // IAU 2012
constexpr double kDaysPerTropicalYear = 365.24217;
constexpr double kLightAuPerDay = 173.1446326846693;    // speed of light
constexpr int kEarthMoonBarycentre = 3;                 // ERFA's planet number
constexpr double kMoonToEarthMassRatio = 1 / 81.30056;  // IAU 2009
constexpr int kWgs84 = 1;                               // ERFA reference ellipsoid number

// Delta T (TT - UT, seconds) as the Espenak-Meeus polynomials (Five Millennium Canon, fitted to
// the Morrison-Stephenson values over -1999..+3000): seconds = sum of c[i] u^i with
// u = (y - originYear) / yearsPerUnit, from fromYear up to the next segment. Before -500 and
// after 2150 the long-term parabola -20 + 32 ((y - 1820) / 100)^2.
constexpr int kDeltaTTerms = 8;
struct DeltaTSegment {
  double fromYear, originYear, yearsPerUnit;
  double coefficients[kDeltaTTerms];
};
constexpr double kLongTermStart = -std::numeric_limits<double>::infinity();
constexpr DeltaTSegment kDeltaTSegments[] = {
    {kLongTermStart, 1820, 100, {-20, 0, 32}},
    {-500, 0, 100, {10583.6, -1014.41, 33.78311, -5.952053, -0.1798452, 0.022174192, 0.0090316521}},
    {500, 1000, 100, {1574.2, -556.01, 71.23472, 0.319781, -0.8503463, -0.005050998, 0.0083572073}},
    {1600, 1600, 1, {120, -0.9808, -0.01532, 1.0 / 7129}},
    {1700, 1700, 1, {8.83, 0.1603, -0.0059285, 0.00013336, -1.0 / 1174000}},
    {1800,
     1800,
     1,
     {13.72, -0.332447, 0.0068612, 0.0041116, -0.00037436, 0.0000121272, -0.0000001699,
      0.000000000875}},
    {1860, 1860, 1, {7.62, 0.5737, -0.251754, 0.01680668, -0.0004473624, 1.0 / 233174}},
    {1900, 1900, 1, {-2.79, 1.494119, -0.0598939, 0.0061966, -0.000197}},
    {1920, 1920, 1, {21.20, 0.84493, -0.076100, 0.0020936}},
    {1941, 1950, 1, {29.07, 0.407, -1.0 / 233, 1.0 / 2547}},
    {1961, 1975, 1, {45.45, 1.067, -1.0 / 260, -1.0 / 718}},
    {1986, 2000, 1, {63.86, 0.3345, -0.060374, 0.0017275, 0.000651814, 0.00002373599}},
    {2005, 2000, 1, {62.92, 0.32217, 0.005589}},
    // -20 + 32 u^2 - 0.5628 (2150 - y), with 2150 - y = 330 - 100 u.
    {2050, 1820, 100, {-20 - 0.5628 * 330, 0.5628 * 100, 32}},
    {2150, 1820, 100, {-20, 0, 32}},
};

// Two-part Julian date for ERFA: J2000 plus days, which keeps full precision in the days.
void TwoPartDate(double days, double& jd1, double& jd2) {
  jd1 = kJulianDayJ2000;
  jd2 = days;
}

}  // namespace

double Dot(const Vector3& a, const Vector3& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

double Length(const Vector3& a) {
  return std::sqrt(Dot(a, a));
}

Vector3 Minus(const Vector3& a, const Vector3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

Vector3 Apply(const double m[3][3], const Vector3& v) {
  return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
          m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
          m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

double DeltaTSeconds(double utDays) {
  // Years counted so that 2000.0 falls on 2000 January 15, as the polynomials were fitted.
  const double y = 2000 + (utDays - 14) / kDaysPerTropicalYear;
  const DeltaTSegment* segment = &kDeltaTSegments[0];
  for (const DeltaTSegment& s : kDeltaTSegments) {
    if (y >= s.fromYear) segment = &s;
  }
  const double u = (y - segment->originYear) / segment->yearsPerUnit;
  double seconds = 0;
  for (int i = kDeltaTTerms - 1; i >= 0; --i) seconds = seconds * u + segment->coefficients[i];
  return seconds;
}

EphemerisTime TimeFromUnix(double unixSecondsUtc) {
  EphemerisTime t;
  t.utDays = (unixSecondsUtc / kSecondsPerDay + kJulianDayUnixEpoch) - kJulianDayJ2000;
  t.ttDays = t.utDays + DeltaTSeconds(t.utDays) / kSecondsPerDay;
  return t;
}

double UnixFromTtDays(double ttDays) {
  // Delta T changes by milliseconds in a day: two rounds settle it.
  double utDays = ttDays;
  for (int i = 0; i < 2; ++i) utDays = ttDays - DeltaTSeconds(utDays) / kSecondsPerDay;
  return (utDays + kJulianDayJ2000 - kJulianDayUnixEpoch) * kSecondsPerDay;
}

EarthFrame MakeEarthFrame(double ttDays) {
  EarthFrame frame;
  frame.ttDays = ttDays;
  double jd1, jd2;
  TwoPartDate(ttDays, jd1, jd2);
  double dpsi, deps;
  eraNut00b(jd1, jd2, &dpsi, &deps);
  double epsa, rb[3][3], rp[3][3], rbp[3][3], rn[3][3];
  eraPn00(jd1, jd2, dpsi, deps, &epsa, rb, rp, rbp, rn, frame.toTrueEquator);
  eraCr(frame.toTrueEquator, frame.toTrueEcliptic);
  eraRx(epsa + deps, frame.toTrueEcliptic);
  eraC2ibpn(jd1, jd2, frame.toTrueEquator, frame.toIntermediate);
  return frame;
}

const EarthFrame& DailyEarthFrame::At(double unixSeconds, double ttDays) {
  constexpr double kReuseSeconds = Constants::kSecondsPerDay;
  if (!made_ || std::fabs(unixSeconds - unixSeconds_) > kReuseSeconds) {
    frame_ = MakeEarthFrame(ttDays);
    unixSeconds_ = unixSeconds;
    made_ = true;
  }
  return frame_;
}

MoonState MoonGeocentric(double ttDays) {
  double jd1, jd2;
  TwoPartDate(ttDays, jd1, jd2);
  double pv[2][3];
  eraMoon98(jd1, jd2, pv);
  MoonState moon;
  moon.position = {pv[0][0] * kKmPerAu, pv[0][1] * kKmPerAu, pv[0][2] * kKmPerAu};
  moon.velocity = {pv[1][0] * kKmPerAu, pv[1][1] * kKmPerAu, pv[1][2] * kKmPerAu};
  return moon;
}

Vector3 SunGeocentric(double ttDays, const Vector3& moonKm) {
  double jd1, jd2;
  TwoPartDate(ttDays, jd1, jd2);
  // Earth-Moon barycentre about the Sun, Simon et al. 1994 (a few arcseconds), on the J2000
  // mean equator: the 23 mas frame bias to the GCRS does not matter here.
  double barycentre[2][3];
  eraPlan94(jd1, jd2, kEarthMoonBarycentre, barycentre);
  // From the barycentre to the Earth's centre.
  const double k = kMoonToEarthMassRatio / (1 + kMoonToEarthMassRatio);
  const Vector3 sun{-barycentre[0][0] * kKmPerAu + k * moonKm.x,
                    -barycentre[0][1] * kKmPerAu + k * moonKm.y,
                    -barycentre[0][2] * kKmPerAu + k * moonKm.z};
  // Annual aberration: the light arrives displaced toward the Earth's motion.
  const double scale = Length(sun) / kLightAuPerDay;
  return {sun.x + scale * barycentre[1][0], sun.y + scale * barycentre[1][1],
          sun.z + scale * barycentre[1][2]};
}

ObserverPlace MakeObserverPlace(const ObserverSite& site) {
  ObserverPlace place;
  const double lat = site.latitudeDeg * kDeg;
  const double lon = site.longitudeDeg * kDeg;
  double xyzMetres[3] = {0, 0, 0};
  eraGd2gc(kWgs84, lon, lat, 0.0, xyzMetres);
  place.terrestrialKm = {xyzMetres[0] / 1000, xyzMetres[1] / 1000, xyzMetres[2] / 1000};
  place.east = {-std::sin(lon), std::cos(lon), 0.0};
  place.north = {-std::sin(lat) * std::cos(lon), -std::sin(lat) * std::sin(lon), std::cos(lat)};
  place.up = {std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
  place.longitudeRad = lon;
  return place;
}

TopocentricMoon MoonFromPlace(const EarthFrame& frame, const Vector3& moonGcrs, double utDays,
                              const ObserverPlace& place) {
  double jd1, jd2;
  TwoPartDate(utDays, jd1, jd2);
  const double era = eraEra00(jd1, jd2);
  const Vector3 intermediate = Apply(frame.toIntermediate, moonGcrs);
  const double c = std::cos(era), s = std::sin(era);
  const Vector3 terrestrial{c * intermediate.x + s * intermediate.y,
                            -s * intermediate.x + c * intermediate.y, intermediate.z};
  const Vector3 topo = Minus(terrestrial, place.terrestrialKm);
  TopocentricMoon result;
  result.distanceKm = Length(topo);
  result.geometricAltitudeDeg = std::asin(Dot(topo, place.up) / result.distanceKm) / kDeg;
  double azimuth = std::atan2(Dot(topo, place.east), Dot(topo, place.north)) / kDeg;
  if (azimuth < 0) azimuth += 360;
  result.azimuthDeg = azimuth;
  // Hour angle: westward from the local meridian on the equator.
  const double cl = std::cos(place.longitudeRad), sl = std::sin(place.longitudeRad);
  const double towardMeridian = cl * topo.x + sl * topo.y;
  const double towardEast = -sl * topo.x + cl * topo.y;
  result.hourAngleRad = std::atan2(-towardEast, towardMeridian);
  return result;
}

double RefractionDeg(double geometricAltitudeDeg) {
  if (!(geometricAltitudeDeg > -90) || geometricAltitudeDeg > 90) return 0.0;
  const double h = std::max(geometricAltitudeDeg, -1.0);
  double refraction = 1.02 / std::tan((h + 10.3 / (h + 5.11)) * kDeg) / 60;
  if (geometricAltitudeDeg < -1.0) refraction *= (geometricAltitudeDeg + 90) / 89;
  return refraction;
}

EclipticMotion PhaseLongitude(const EarthFrame& frame, double ttDays) {
  const MoonState moon = MoonGeocentric(ttDays);
  const Vector3 m = Apply(frame.toTrueEcliptic, moon.position);
  const Vector3 v = Apply(frame.toTrueEcliptic, moon.velocity);
  const double moonLon = std::atan2(m.y, m.x);
  const double moonRate = (m.x * v.y - m.y * v.x) / (m.x * m.x + m.y * m.y);
  // The Sun's rate from a short difference; its longitude is smooth at this scale.
  constexpr double kStepDays = 0.01;
  const Vector3 later{moon.position.x + kStepDays * moon.velocity.x,
                      moon.position.y + kStepDays * moon.velocity.y,
                      moon.position.z + kStepDays * moon.velocity.z};
  const Vector3 s0 = Apply(frame.toTrueEcliptic, SunGeocentric(ttDays, moon.position));
  const Vector3 s1 = Apply(frame.toTrueEcliptic, SunGeocentric(ttDays + kStepDays, later));
  const double sunLon = std::atan2(s0.y, s0.x);
  const double sunRate = std::remainder(std::atan2(s1.y, s1.x) - sunLon, 2 * kPi) / kStepDays;
  double difference = std::fmod(moonLon - sunLon, 2 * kPi);
  if (difference < 0) difference += 2 * kPi;
  return {difference, moonRate - sunRate};
}

MoonOrientation MoonOrientationAt(double ttDays) {
  const double d = ttDays;
  const double t = d / kDaysPerJulianCentury;
  // Arguments E1..E13 and the series of the IAU working group on cartographic coordinates
  // and rotational elements (2009), degrees.
  const double e[14] = {0,
                        (125.045 - 0.0529921 * d) * kDeg,
                        (250.089 - 0.1059842 * d) * kDeg,
                        (260.008 + 13.0120009 * d) * kDeg,
                        (176.625 + 13.3407154 * d) * kDeg,
                        (357.529 + 0.9856003 * d) * kDeg,
                        (311.589 + 26.4057084 * d) * kDeg,
                        (134.963 + 13.0649930 * d) * kDeg,
                        (276.617 + 0.3287146 * d) * kDeg,
                        (34.226 + 1.7484877 * d) * kDeg,
                        (15.134 - 0.1589763 * d) * kDeg,
                        (119.743 + 0.0036096 * d) * kDeg,
                        (239.961 + 0.1643573 * d) * kDeg,
                        (25.053 + 12.9590088 * d) * kDeg};
  using std::cos;
  using std::sin;
  const double ra = 269.9949 + 0.0031 * t - 3.8787 * sin(e[1]) - 0.1204 * sin(e[2]) +
                    0.0700 * sin(e[3]) - 0.0172 * sin(e[4]) + 0.0072 * sin(e[6]) -
                    0.0052 * sin(e[10]) + 0.0043 * sin(e[13]);
  const double dec = 66.5392 + 0.0130 * t + 1.5419 * cos(e[1]) + 0.0239 * cos(e[2]) -
                     0.0278 * cos(e[3]) + 0.0068 * cos(e[4]) - 0.0029 * cos(e[6]) +
                     0.0009 * cos(e[7]) + 0.0008 * cos(e[10]) - 0.0009 * cos(e[13]);
  const double w = 38.3213 + (13.17635815 - 1.4e-12 * d) * d + 3.5610 * sin(e[1]) +
                   0.1208 * sin(e[2]) - 0.0642 * sin(e[3]) + 0.0158 * sin(e[4]) +
                   0.0252 * sin(e[5]) - 0.0066 * sin(e[6]) - 0.0047 * sin(e[7]) -
                   0.0046 * sin(e[8]) + 0.0028 * sin(e[9]) + 0.0052 * sin(e[10]) +
                   0.0040 * sin(e[11]) + 0.0019 * sin(e[12]) - 0.0044 * sin(e[13]);
  MoonOrientation orientation;
  eraIr(orientation.toBody);
  eraRz((90 + ra) * kDeg, orientation.toBody);
  eraRx((90 - dec) * kDeg, orientation.toBody);
  eraRz(std::fmod(w, 360.0) * kDeg, orientation.toBody);
  orientation.northPole = {cos(dec * kDeg) * cos(ra * kDeg), cos(dec * kDeg) * sin(ra * kDeg),
                           sin(dec * kDeg)};
  return orientation;
}

Selenographic SelenographicOf(const MoonOrientation& orientation, const Vector3& direction) {
  const Vector3 body = Apply(orientation.toBody, direction);
  const double length = Length(body);
  return {std::asin(body.z / length), std::atan2(body.y, body.x)};
}
