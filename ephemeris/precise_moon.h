#pragma once

#include <optional>
#include <vector>

#include "time/instant.h"

// The Moon for an instant and a place on the Earth, to a few arcseconds: ERFA's lunar series,
// its Earth-Moon barycentre theory and Earth orientation, the IAU rotation model of the Moon
// and searches for phases, rises, transits and sets. Instants are UTC, taken as UT1; the
// ephemeris runs on TT = UT + delta T.

struct ObserverSite {
  double latitudeDeg = 0.0;   // geodetic, north positive
  double longitudeDeg = 0.0;  // east positive; height 0 on the WGS84 ellipsoid
};

struct MoonFigures {
  Instant instant;
  double illuminatedFraction = 0.0;  // 0..1
  double phaseAngleDeg = 0.0;        // Sun-Moon-Earth angle, 0 at full moon
  double elongationDeg = 0.0;        // Sun-Earth-Moon angle
  double ageDays = 0.0;              // since the last new moon
  double distanceKm = 0.0;           // geocentric, centre to centre
  double diameterArcmin = 0.0;       // geocentric
  // From the observer: up to 2 % nearer and larger than from the Earth's centre with the Moon
  // high, as it shows in a telescope.
  double topocentricDistanceKm = 0.0;
  double topocentricDiameterArcmin = 0.0;
  // Selenographic place of the sub-Earth point (geocentric), optical and physical together;
  // longitude positive toward Mare Crisium.
  double librationLatDeg = 0.0;
  double librationLonDeg = 0.0;
  // Position angles on the sky, from the north point of the true equator of date through east.
  double axisPositionAngleDeg = 0.0;        // of the Moon's north pole
  double brightLimbPositionAngleDeg = 0.0;  // of the midpoint of the bright limb
  double subsolarLatDeg = 0.0;
  double subsolarLonDeg = 0.0;  // -180..180, east positive
  double colongitudeDeg = 0.0;  // 90 - sub-solar longitude, 0..360; 0 near first quarter
  // Topocentric, standard refraction; azimuth from north through east, 0..360.
  double altitudeDeg = 0.0;
  double azimuthDeg = 0.0;
};

// Non-finite input gives NaN figures.
MoonFigures ComputeMoonFigures(Instant instant, const ObserverSite& site);

// Apparent altitude of the Moon's centre with standard refraction, without the other figures.
double MoonAltitudeDeg(Instant instant, const ObserverSite& site);

enum class LunarPhase { New, FirstQuarter, Full, LastQuarter };

// First instant strictly after the given one when the Moon's apparent ecliptic longitude
// leads the Sun's by 0, 90, 180 or 270 degrees.
Instant NextLunarPhase(Instant instant, LunarPhase phase);

enum class HorizonEventKind { Rise, Transit, Set };

struct HorizonEvent {
  HorizonEventKind kind;
  Instant instant;
  double altitudeDeg;  // apparent altitude of the centre at the event
};

// Every rise, transit and set in [from, to), in time order. Rise and set are the upper limb on
// the horizon with standard refraction (34'); transit is the upper meridian passage. An empty
// list for a day means the Moon stays up (or down) all day. Searches stop 400 days after `from`.
std::vector<HorizonEvent> MoonHorizonEvents(Instant from, Instant to, const ObserverSite& site);

// The first event of that kind in [from, from + searchDays).
std::optional<Instant> NextMoonEvent(HorizonEventKind kind, Instant from, const ObserverSite& site,
                                     double searchDays = 2.0);
