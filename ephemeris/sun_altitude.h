#pragma once

#include "ephemeris/precise_moon.h"

// Geometric altitude of the Sun's centre above the observer's horizon, degrees, without
// refraction: twilight limits (-6, -12, -18) are defined on it. NaN for non-finite input.
double SunAltitudeDeg(double unixSeconds, const ObserverSite& site);
