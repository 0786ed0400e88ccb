#pragma once

#include "ephemeris/precise_moon.h"

// The Sun seen from a place on the Earth, on the same ephemeris and Earth orientation as the
// precise Moon. Times are Unix seconds of UTC, taken as UT1.

// True altitude of the Sun's centre in degrees, topocentric, without refraction: the altitude
// twilight is defined by (-6, -12, -18 degrees). NaN for non-finite input.
double SunAltitudeDeg(double unixSecondsUtc, const ObserverSite& site);
