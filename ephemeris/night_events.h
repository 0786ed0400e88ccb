#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "ephemeris/precise_moon.h"

// The observing night: the Sun's setting, the three twilights and its rising, and when the Moon
// is up in between.

// From one local noon to the next.
struct NightWindow {
  Instant start;
  Instant end;
};

// The night that holds the instant: from local noon on, the coming night; before local noon,
// the night that began the previous evening. utcOffsetSecondsAt gives the local clock's offset
// from UTC at an instant (it may change with daylight saving).
NightWindow NightHolding(Instant instant, const std::function<double(Instant)>& utcOffsetSecondsAt);

// The local mean time of a longitude, for a place known without its zone: 4 minutes a degree.
double MeanTimeOffsetSeconds(double longitudeDeg);

enum class SunNight {
  Ordinary,    // the Sun sets or rises in the window
  PolarDay,    // it stays up from noon to noon
  PolarNight,  // it stays down from noon to noon
};

enum class MoonStay { RisesOrSets, UpThroughout, DownThroughout };

struct TimeSpan {
  Instant start;
  Instant end;
};

// The Moon's rises and sets are looked for this far either side of the window, seconds.
constexpr double kNightMoonMarginSeconds = 43200;

// One stay of the Moon above the horizon that overlaps the night; a rise or set farther than
// the margin outside the window is not looked for.
struct MoonVisit {
  std::optional<Instant> rise;
  std::optional<Instant> set;
};

struct NightEvents {
  NightWindow window;
  // By the upper limb with standard refraction; twilights by the centre at -6, -12, -18 deg.
  // Absent where the Sun does not reach that altitude in the window.
  std::optional<Instant> sunset, civilDusk, nauticalDusk, astronomicalDusk;
  std::optional<Instant> astronomicalDawn, nauticalDawn, civilDawn, sunrise;
  SunNight sun = SunNight::Ordinary;
  // Sunset to sunrise, a missing one replaced by the window's end; empty in polar day.
  TimeSpan night;
  std::vector<TimeSpan> moonUp;               // within the night, in time order
  std::vector<MoonVisit> moonVisits;          // the stays those spans belong to
  MoonStay moonStay = MoonStay::RisesOrSets;  // over the window
  // Every rise, transit and set from half a day before the window to half a day after it.
  std::vector<HorizonEvent> moonEvents;
};

NightEvents ComputeNightEvents(const NightWindow& window, const ObserverSite& site);
