#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ephemeris/precise_moon.h"

// One row a day for a date range at a chosen clock time: the Moon's figures at that instant
// and the day's risings and settings. The caller turns local dates and times into instants.

struct EphemerisDay {
  Instant instant;   // the chosen clock time on that date
  Instant dayStart;  // local midnight starting the date
  Instant dayEnd;    // local midnight ending it
  Instant noon;      // local noon of the date: the row's evening and night follow it
};

struct EphemerisRow {
  EphemerisDay day;
  MoonFigures figures;       // at the instant
  std::string favouredLimb;  // "north", "south-east", ... ("" with no libration)
  // The moonrise and the sunset within the local date; the moonset is the first after the
  // date's noon, the one that ends the Moon's evening (the next morning, or once a month past
  // the next noon, when it is up late);
  // the sunrise is the next one after the date's sunset (the morning that ends the night), or
  // after the date's start when the Sun does not set.
  std::optional<Instant> moonrise, moonset, sunset, sunrise;
};

// Non-finite days give rows of NaN figures and no events.
std::vector<EphemerisRow> ComputeEphemerisTable(const std::vector<EphemerisDay>& days,
                                                const ObserverSite& site);

// Sunrises (true) and sunsets (false) in [from, to): the upper limb on the horizon with
// standard refraction, the Sun's centre 50' below it.
struct SunEvent {
  Instant instant;
  bool rise;
};
std::vector<SunEvent> SunRiseSetEvents(Instant from, Instant to, const ObserverSite& site);

// The table as CSV, one header line and one line a row; instants through `clock`, which turns
// an instant into the text wanted ("2026-12-13 21:00"); an absent event is an empty cell.
std::string EphemerisCsv(const std::vector<EphemerisRow>& rows,
                         const std::function<std::string(Instant)>& clock);
