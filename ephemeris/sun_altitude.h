#pragma once

#include <vector>

#include "ephemeris/precise_moon.h"

// The Sun seen from a place on the Earth, on the same ephemeris and Earth orientation as the
// precise Moon.

// True altitude of the Sun's centre in degrees, topocentric, without refraction: the altitude
// twilight is defined by (-6, -12, -18 degrees). NaN for non-finite input.
double SunAltitudeDeg(Instant instant, const ObserverSite& site);

// The same for many instants within a day or two, cheaply: one Earth orientation shared, and the
// Earth's swing about the Earth-Moon barycentre (6", under half a second of time) left out.
std::vector<double> SunAltitudesDeg(const std::vector<Instant>& instants, const ObserverSite& site);
