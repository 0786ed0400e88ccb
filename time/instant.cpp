/*
 * Holds a moment as seconds since the Unix epoch in a double. It converts that value to and from
 * Julian days, days since J2000, ISO text, and a calendar date with seconds of day. Terrestrial
 * Time is reached by adding Delta T from piecewise polynomials in the year, and the reverse
 * conversion finds UT by iteration. A NaN value marks no instant; the text and date conversions
 * turn it, and values out of range, into empty or zero results.
 */
#include "time/instant.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "time/time_constants.h"

namespace {
using Constants::kJulianDayJ2000;
using Constants::kJulianDayUnixEpoch;
using Constants::kSecondsPerDay;
using Constants::kWholeSecondsPerDay;

constexpr double kDaysPerTropicalYear = 365.24217;
// The years a four-digit ISO text can hold, both read and written.
constexpr int kFirstIsoYear = 1;
constexpr int kLastIsoYear = 9999;

// Delta T (TT - UT, seconds) as the Espenak-Meeus polynomials (Five Millennium Canon, fitted to
// the Morrison-Stephenson values over -1999..+3000): seconds = sum of c[i] u^i with
// u = (y - originYear) / yearsPerUnit, from fromYear up to the next segment. Before -500 and
// after 2150 the long-term parabola -20 + 32 ((y - 1820) / 100)^2.
constexpr int kDeltaTTerms = 8;
struct DeltaTSegment {
  double fromYear, originYear, yearsPerUnit;
  // Coefficients not written are zero, so every segment runs through the same eight-term Horner
  // loop.
  double coefficients[kDeltaTTerms];
};
constexpr double kLongTermStart = -std::numeric_limits<double>::infinity();
// Segments run in increasing fromYear, and the search keeps the last one at or below the year. The
// first segment, from minus infinity, therefore covers every year before -500, and a NaN year also
// falls to it.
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

// Fixed-width unsigned digits at text[from, from + width).
std::optional<int> Digits(std::string_view text, std::size_t from, std::size_t width) {
  // The caller has checked the text's length, so every index from `from` to `from + width` lies
  // inside.
  int value = 0;
  for (std::size_t i = from; i < from + width; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// Writes the value with leading zeros in exactly `width` digits; any higher digits are dropped.
void Put(std::string& out, int value, int width) {
  std::string digits(width, '0');
  for (int i = width - 1; i >= 0; --i, value /= 10) digits[i] = static_cast<char>('0' + value % 10);
  out += digits;
}

}  // namespace

double DeltaTSeconds(double utDays) {
  // Years counted so that 2000.0 falls on 2000 January 15, as the polynomials were fitted.
  const double y = 2000 + (utDays - 14) / kDaysPerTropicalYear;
  const DeltaTSegment* segment = &kDeltaTSegments[0];
  for (const DeltaTSegment& s : kDeltaTSegments) {
    if (y >= s.fromYear) segment = &s;
  }
  const double u = (y - segment->originYear) / segment->yearsPerUnit;
  double seconds = 0;
  // Horner's rule from the highest coefficient: for the first segment at y = 1820, u = 0 and the
  // result is -20.
  for (int i = kDeltaTTerms - 1; i >= 0; --i) seconds = seconds * u + segment->coefficients[i];
  return seconds;
}

Instant Instant::FromJulianDayUtc(double julianDay) {
  return Instant((julianDay - kJulianDayUnixEpoch) * kSecondsPerDay);
}

Instant Instant::FromDaysSinceJ2000(double utDays) {
  return Instant((utDays + kJulianDayJ2000 - kJulianDayUnixEpoch) * kSecondsPerDay);
}

Instant Instant::FromTtDaysSinceJ2000(double ttDays) {
  // Delta T changes by milliseconds in a day: two rounds settle it.
  double utDays = ttDays;
  // Delta T is a function of UT, so each round evaluates it at the latest UT guess, starting from
  // TT itself.
  for (int i = 0; i < 2; ++i) utDays = ttDays - ::DeltaTSeconds(utDays) / kSecondsPerDay;
  return FromDaysSinceJ2000(utDays);
}

Instant Instant::FromUtc(const CalendarDate& date, double secondsOfDay) {
  return Instant(static_cast<double>(date.DaysSinceUnixEpoch() * kWholeSecondsPerDay) +
                 secondsOfDay);
}

std::optional<Instant> Instant::FromIsoText(std::string_view text) {
  // YYYY-MM-DDTHH:MM:SSZ
  if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':' || text[19] != 'Z') {
    return std::nullopt;
  }
  const auto year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
  const auto hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  const CalendarDate date{*year, *month, *day};
  // Year 0000, dates such as 2023-02-30, and second 60 are all refused.
  if (*year < kFirstIsoYear || !date.IsValid() || *hour > 23 || *minute > 59 || *second > 59) {
    return std::nullopt;
  }
  return FromUtc(date, *hour * 3600 + *minute * 60 + *second);
}

Instant Instant::NotAnInstant() {
  return Instant(std::numeric_limits<double>::quiet_NaN());
}

double Instant::JulianDayUtc() const {
  return unixSeconds_ / kSecondsPerDay + kJulianDayUnixEpoch;
}

double Instant::DaysSinceJ2000() const {
  return (unixSeconds_ / kSecondsPerDay + kJulianDayUnixEpoch) - kJulianDayJ2000;
}

double Instant::DeltaTSeconds() const {
  return ::DeltaTSeconds(DaysSinceJ2000());
}

double Instant::TtDaysSinceJ2000() const {
  const double utDays = DaysSinceJ2000();
  return utDays + ::DeltaTSeconds(utDays) / kSecondsPerDay;
}

CalendarDate Instant::UtcDate() const {
  constexpr double kLimitSeconds = 1e17;  // the day count must fit in a long long
  // NaN and huge times fail the negated test and give the all-zero date, which IsValid rejects.
  if (!(std::fabs(unixSeconds_) < kLimitSeconds)) return CalendarDate{0, 0, 0};
  return CalendarDate::FromDaysSinceUnixEpoch(
      static_cast<long long>(std::floor(unixSeconds_ / kSecondsPerDay)));
}

double Instant::UtcSecondsOfDay() const {
  const double seconds = std::fmod(unixSeconds_, kSecondsPerDay);
  // fmod keeps the sign of the dividend, so a time before the epoch is moved into 0 to 86400: -1 s
  // gives 86399.
  return seconds < 0 ? seconds + kSecondsPerDay : seconds;
}

std::string Instant::IsoText() const {
  if (!IsFinite()) return {};
  // Rounds to the nearest whole second first, so 23:59:59.6 is written as the next day's 00:00:00.
  const double rounded = std::floor(unixSeconds_ + 0.5);
  constexpr double kLimitSeconds = 4e11;  // beyond year 9999 either way
  if (std::fabs(rounded) > kLimitSeconds) return {};
  const auto whole = static_cast<long long>(rounded);
  // Integer division truncates toward zero, so negative times are shifted back a day: -1 gives day
  // -1 and second 86399.
  long long days = whole / kWholeSecondsPerDay;
  long long secondOfDay = whole % kWholeSecondsPerDay;
  if (secondOfDay < 0) {
    secondOfDay += kWholeSecondsPerDay;
    --days;
  }
  const CalendarDate date = CalendarDate::FromDaysSinceUnixEpoch(days);
  // Years outside 1 to 9999 cannot be written in four digits, so they give an empty text.
  if (date.year < kFirstIsoYear || date.year > kLastIsoYear) return {};
  std::string out;
  out.reserve(20);
  Put(out, date.year, 4);
  out += '-';
  Put(out, date.month, 2);
  out += '-';
  Put(out, date.day, 2);
  out += 'T';
  Put(out, static_cast<int>(secondOfDay / 3600), 2);
  out += ':';
  Put(out, static_cast<int>(secondOfDay / 60 % 60), 2);
  out += ':';
  Put(out, static_cast<int>(secondOfDay % 60), 2);
  out += 'Z';
  return out;
}

bool Instant::IsFinite() const {
  return std::isfinite(unixSeconds_);
}

Instant Instant::PlusDays(double days) const {
  return Instant(unixSeconds_ + days * kSecondsPerDay);
}

// Finds the UTC instant whose local reading, that instant plus offsetSeconds at it, equals the
// given reading.
Instant InstantOfLocalReading(Instant reading,
                              const std::function<double(Instant)>& offsetSeconds) {
  // Two passes settle it away from a change of clock.
  const double first = offsetSeconds(reading);
  // The second pass takes the offset at the first estimate of UTC; this estimate is exact unless
  // the reading lies within one offset of a clock change.
  const double second = offsetSeconds(reading.PlusSeconds(-first));
  const Instant utc = reading.PlusSeconds(-second);
  // The result is kept when converting it back reproduces the reading, that is, when the reading
  // exists on the local clock.
  if (utc.PlusSeconds(offsetSeconds(utc)) == reading) return utc;
  // Skipped: the two offsets are those before and after the change; the reading on the clock
  // before it lands past the gap.
  return reading.PlusSeconds(-std::min(first, second));
}
