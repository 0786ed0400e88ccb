/*
 * Computes the geocentric Moon and Sun, the Earth's orientation, the observer's horizon and the
 * Moon's rotation with ERFA, taking times as days since J2000. MakeEarthFrame builds the
 * precession-nutation matrices that MoonFromPlace and PhaseLongitude apply; DailyEarthFrame keeps
 * one and rebuilds it only once the instant moves more than a day away. SunGeocentric needs the
 * Moon's position from MoonGeocentric to move from the Earth-Moon barycentre to the Earth.
 * MoonOrientationAt gives the rotation that SelenographicOf applies to a direction.
 */
#include "ephemeris/moon_geometry.h"
#include "text/constants.h"

#include <erfa.h>

#include <cmath>

namespace {
using Constants::kDaysPerJulianCentury;
using Constants::kJulianDayJ2000;
using Constants::kPi;

constexpr double kDeg = kPi / 180;
constexpr double kKmPerAu = 149597870.7;                // IAU 2012
constexpr double kLightAuPerDay = 173.1446326846693;    // speed of light
constexpr int kEarthMoonBarycentre = 3;                 // ERFA's planet number
constexpr double kMoonToEarthMassRatio = 1 / 81.30056;  // IAU 2009
constexpr int kWgs84 = 1;                               // ERFA reference ellipsoid number

// Two-part Julian date for ERFA: J2000 plus days, which keeps full precision in the days.
void TwoPartDate(double days, double& jd1, double& jd2) {
  // ERFA adds the two parts, so the large epoch stays in jd1 and the small day count keeps its
  // digits in jd2.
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

EarthFrame MakeEarthFrame(double ttDays) {
  EarthFrame frame;
  frame.ttDays = ttDays;
  double jd1, jd2;
  TwoPartDate(ttDays, jd1, jd2);
  double dpsi, deps;
  eraNut00b(jd1, jd2, &dpsi, &deps);
  double epsa, rb[3][3], rp[3][3], rbp[3][3], rn[3][3];
  // The last matrix filled is the combined bias-precession-nutation matrix, which becomes
  // toTrueEquator.
  eraPn00(jd1, jd2, dpsi, deps, &epsa, rb, rp, rbp, rn, frame.toTrueEquator);
  // The copy must come before the rotation below, which turns the copy in place.
  eraCr(frame.toTrueEquator, frame.toTrueEcliptic);
  // A turn about x by the true obliquity (mean obliquity plus its nutation) carries the true
  // equator onto the true ecliptic.
  eraRx(epsa + deps, frame.toTrueEcliptic);
  // The GCRS-to-intermediate matrix is derived from the same bias-precession-nutation matrix, so
  // both frames agree.
  eraC2ibpn(jd1, jd2, frame.toTrueEquator, frame.toIntermediate);
  return frame;
}

const EarthFrame& DailyEarthFrame::At(Instant instant, double ttDays) {
  constexpr double kReuseSeconds = Constants::kSecondsPerDay;
  // The first call always builds. Later calls keep the frame while within a day, so its ttDays
  // stays that of the build, not of the call.
  if (!made_ || std::fabs(instant.SecondsSince(instant_)) > kReuseSeconds) {
    frame_ = MakeEarthFrame(ttDays);
    instant_ = instant;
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
  // eraMoon98 gives AU and AU per day; both are scaled to km and km per day.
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
  // scale is km over AU per day. Times a velocity in AU per day the AU factors cancel, leaving
  // light time times the barycentre's velocity as a displacement in km.
  return {sun.x + scale * barycentre[1][0], sun.y + scale * barycentre[1][1],
          sun.z + scale * barycentre[1][2]};
}

ObserverPlace MakeObserverPlace(const ObserverSite& site) {
  ObserverPlace place;
  const double lat = site.latitudeDeg * kDeg;
  const double lon = site.longitudeDeg * kDeg;
  double xyzMetres[3] = {0, 0, 0};
  // Height 0 on the WGS84 ellipsoid; ERFA returns metres, hence the division by 1000 below.
  eraGd2gc(kWgs84, lon, lat, 0.0, xyzMetres);
  place.terrestrialKm = {xyzMetres[0] / 1000, xyzMetres[1] / 1000, xyzMetres[2] / 1000};
  // Unit east, north and up vectors on the terrestrial axes, used by MoonFromPlace to project the
  // topocentric vector.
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
  // The Earth rotation angle takes UT days, not TT.
  const double era = eraEra00(jd1, jd2);
  const Vector3 intermediate = Apply(frame.toIntermediate, moonGcrs);
  const double c = std::cos(era), s = std::sin(era);
  // Turning the intermediate vector by minus the rotation angle about z gives terrestrial axes, on
  // which the observer's position is subtracted.
  const Vector3 terrestrial{c * intermediate.x + s * intermediate.y,
                            -s * intermediate.x + c * intermediate.y, intermediate.z};
  const Vector3 topo = Minus(terrestrial, place.terrestrialKm);
  TopocentricMoon result;
  result.distanceKm = Length(topo);
  result.geometricAltitudeDeg = std::asin(Dot(topo, place.up) / result.distanceKm) / kDeg;
  double azimuth = std::atan2(Dot(topo, place.east), Dot(topo, place.north)) / kDeg;
  // Azimuth runs from north through east, wrapped into 0..360.
  if (azimuth < 0) azimuth += 360;
  result.azimuthDeg = azimuth;
  // Hour angle: westward from the local meridian on the equator.
  const double cl = std::cos(place.longitudeRad), sl = std::sin(place.longitudeRad);
  const double towardMeridian = cl * topo.x + sl * topo.y;
  const double towardEast = -sl * topo.x + cl * topo.y;
  // An object east of the meridian has a positive east component and so a negative hour angle.
  result.hourAngleRad = std::atan2(-towardEast, towardMeridian);
  return result;
}

double RefractionDeg(double geometricAltitudeDeg) {
  // NaN and altitudes outside -90..90 get no refraction.
  if (!(geometricAltitudeDeg > -90) || geometricAltitudeDeg > 90) return 0.0;
  const double h = std::max(geometricAltitudeDeg, -1.0);
  // At the horizon: 1.02 / tan(0 + 10.3/5.11 = 2.016 deg) is about 29 arcminutes, so 0.48 deg.
  double refraction = 1.02 / std::tan((h + 10.3 / (h + 5.11)) * kDeg) / 60;
  // Linear taper below -1: at -45.5 degrees the factor is 44.5/89 = 0.5, half the -1 degree value;
  // at -90 it is zero.
  if (geometricAltitudeDeg < -1.0) refraction *= (geometricAltitudeDeg + 90) / 89;
  return refraction;
}

EclipticMotion PhaseLongitude(const EarthFrame& frame, double ttDays) {
  const MoonState moon = MoonGeocentric(ttDays);
  const Vector3 m = Apply(frame.toTrueEcliptic, moon.position);
  const Vector3 v = Apply(frame.toTrueEcliptic, moon.velocity);
  const double moonLon = std::atan2(m.y, m.x);
  // The z part of r cross v over the squared in-plane distance is the rate of longitude in radians
  // per day.
  const double moonRate = (m.x * v.y - m.y * v.x) / (m.x * m.x + m.y * m.y);
  // The Sun's rate from a short difference; its longitude is smooth at this scale.
  constexpr double kStepDays = 0.01;
  // Moving the Moon linearly by the step only feeds the barycentre shift of the later Sun.
  const Vector3 later{moon.position.x + kStepDays * moon.velocity.x,
                      moon.position.y + kStepDays * moon.velocity.y,
                      moon.position.z + kStepDays * moon.velocity.z};
  const Vector3 s0 = Apply(frame.toTrueEcliptic, SunGeocentric(ttDays, moon.position));
  const Vector3 s1 = Apply(frame.toTrueEcliptic, SunGeocentric(ttDays + kStepDays, later));
  const double sunLon = std::atan2(s0.y, s0.x);
  // remainder keeps the one-step change within plus or minus pi when the longitude wraps past 0.
  const double sunRate = std::remainder(std::atan2(s1.y, s1.x) - sunLon, 2 * kPi) / kStepDays;
  // fmod leaves a negative result for a negative difference, so 2 pi is added to land in 0..2pi.
  double difference = std::fmod(moonLon - sunLon, 2 * kPi);
  if (difference < 0) difference += 2 * kPi;
  return {difference, moonRate - sunRate};
}

MoonOrientation MoonOrientationAt(double ttDays) {
  const double d = ttDays;
  // t is Julian centuries, used by the secular terms of ra and dec; d drives the periodic
  // arguments.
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
  // The rotations compose to Rz(W) Rx(90 - dec) Rz(90 + ra): the pole's place first, then the
  // prime meridian's turn W.
  eraIr(orientation.toBody);
  eraRz((90 + ra) * kDeg, orientation.toBody);
  eraRx((90 - dec) * kDeg, orientation.toBody);
  // W grows by about 13.18 degrees a day, so it is reduced to 0..360 before converting, keeping
  // the sine and cosine accurate.
  eraRz(std::fmod(w, 360.0) * kDeg, orientation.toBody);
  orientation.northPole = {cos(dec * kDeg) * cos(ra * kDeg), cos(dec * kDeg) * sin(ra * kDeg),
                           sin(dec * kDeg)};
  return orientation;
}

Selenographic SelenographicOf(const MoonOrientation& orientation, const Vector3& direction) {
  const Vector3 body = Apply(orientation.toBody, direction);
  const double length = Length(body);
  // Dividing by the length lets the direction be of any length.
  return {std::asin(body.z / length), std::atan2(body.y, body.x)};
}
