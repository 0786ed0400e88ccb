#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "time/calendar_date.h"

// TT - UT in seconds for a UT instant given as days from J2000: the Espenak-Meeus polynomials,
// which fall back on the long-term parabola before -500 and after 2150.
double DeltaTSeconds(double utDays);

// One moment of time: UTC as Unix seconds, leap seconds not counted (as the system clock and
// the time zone database count them), taken as UT1 by the ephemeris. Every other form of an
// instant (Julian day, days from J2000 on UT or TT, a UTC calendar date and time of day, the
// ISO text) is made from it and back here.
class Instant {
 public:
  // 1970-01-01T00:00:00Z.
  constexpr Instant() = default;

  static constexpr Instant FromUnixSeconds(double unixSeconds) { return Instant(unixSeconds); }
  static Instant FromJulianDayUtc(double julianDay);
  static Instant FromDaysSinceJ2000(double utDays);
  // The UT instant of a TT one, through delta T.
  static Instant FromTtDaysSinceJ2000(double ttDays);
  // Midnight UTC starting the date plus the seconds (which may pass the day either way).
  static Instant FromUtc(const CalendarDate& date, double secondsOfDay = 0.0);
  // "YYYY-MM-DDTHH:MM:SSZ", years 0001-9999; nothing for any other text or an impossible date.
  static std::optional<Instant> FromIsoText(std::string_view text);
  // An instant that is not one (NaN): what a failed computation carries.
  static Instant NotAnInstant();

  constexpr double UnixSeconds() const { return unixSeconds_; }
  double JulianDayUtc() const;
  double DaysSinceJ2000() const;  // UT
  double DeltaTSeconds() const;
  double TtDaysSinceJ2000() const;
  // The UTC date holding the instant (an invalid one for a non-finite instant) and the seconds
  // since its midnight, 0 <= s < 86400.
  CalendarDate UtcDate() const;
  double UtcSecondsOfDay() const;
  // Rounded to the nearest second; empty for a non-finite instant or one outside 0001-9999.
  std::string IsoText() const;

  bool IsFinite() const;

  constexpr Instant PlusSeconds(double seconds) const { return Instant(unixSeconds_ + seconds); }
  Instant PlusDays(double days) const;
  // Seconds from `earlier` to this instant.
  constexpr double SecondsSince(Instant earlier) const {
    return unixSeconds_ - earlier.unixSeconds_;
  }

  // NaN compares as a double does: unequal to everything, ordered with nothing.
  friend constexpr bool operator==(Instant a, Instant b) {
    return a.unixSeconds_ == b.unixSeconds_;
  }
  friend constexpr bool operator!=(Instant a, Instant b) {
    return a.unixSeconds_ != b.unixSeconds_;
  }
  friend constexpr bool operator<(Instant a, Instant b) { return a.unixSeconds_ < b.unixSeconds_; }
  friend constexpr bool operator<=(Instant a, Instant b) {
    return a.unixSeconds_ <= b.unixSeconds_;
  }
  friend constexpr bool operator>(Instant a, Instant b) { return a.unixSeconds_ > b.unixSeconds_; }
  friend constexpr bool operator>=(Instant a, Instant b) {
    return a.unixSeconds_ >= b.unixSeconds_;
  }

 private:
  constexpr explicit Instant(double unixSeconds) : unixSeconds_(unixSeconds) {}

  double unixSeconds_ = 0.0;
};

// The instant a local clock shows `reading` (the clock's date and time taken as if they were
// UTC), given the clock's offset east of UTC in seconds at each instant. A reading the clock
// skips at a change (01:30 the night London springs forward, 02:30 in New York) is taken as
// far later as the clock jumped (02:30 in London, 03:30 in New York).
Instant InstantOfLocalReading(Instant reading, const std::function<double(Instant)>& offsetSeconds);
