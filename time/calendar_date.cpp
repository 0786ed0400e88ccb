/*
 * Converts proleptic Gregorian dates to and from a count of days since 1970-01-01, using integer
 * arithmetic on 400-year eras of 146097 days. The year is counted from March, so the leap day
 * falls at its end. Adding days and taking differences both go through that count, and comparisons
 * order by year, then month, then day.
 */
#include "time/calendar_date.h"

#include <tuple>

// Civil-calendar day counting on 400-year eras (H. Hinnant's public-domain algorithms).
long long CalendarDate::DaysSinceUnixEpoch() const {
  // January and February belong to the previous March-based year: 2000-02-29 uses y = 1999.
  const long long y = static_cast<long long>(year) - (month <= 2);
  // Floor division for negative years: y = -1 gives era -1, not 0.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yearOfEra = y - era * 400;
  // In long long throughout, so that even an invalid date's fields cannot overflow.
  const long long m = month, d = day;
  // Counts days from 1 March, where March is month index 0: 1 March gives 0, and 1 January, index
  // 10, gives (153 * 10 + 2) / 5 = 306.
  const long long dayOfYear = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 719468 is the day of 1970-01-01 counted from 0000-03-01, so that date returns 0.
  return era * 146097 + dayOfEra - 719468;
}

CalendarDate CalendarDate::FromDaysSinceUnixEpoch(long long days) {
  days += 719468;
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const long long dayOfEra = days - era * 146097;
  const long long yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // The month index counts from March: day 306 of the March-based year gives (5 * 306 + 2) / 153 =
  // 10, which is January.
  const long long monthIndex = (5 * dayOfYear + 2) / 153;
  CalendarDate date;
  date.day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  date.month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  date.year = static_cast<int>(yearOfEra + era * 400 + (date.month <= 2));
  return date;
}

bool CalendarDate::IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int CalendarDate::DaysInMonth(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool CalendarDate::IsValid() const {
  return day >= 1 && day <= DaysInMonth(year, month);
}

CalendarDate CalendarDate::PlusDays(long long days) const {
  return FromDaysSinceUnixEpoch(DaysSinceUnixEpoch() + days);
}

long long CalendarDate::DaysSince(const CalendarDate& earlier) const {
  return DaysSinceUnixEpoch() - earlier.DaysSinceUnixEpoch();
}

bool operator==(const CalendarDate& a, const CalendarDate& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day;
}
bool operator!=(const CalendarDate& a, const CalendarDate& b) {
  return !(a == b);
}
bool operator<(const CalendarDate& a, const CalendarDate& b) {
  return std::tie(a.year, a.month, a.day) < std::tie(b.year, b.month, b.day);
}
bool operator<=(const CalendarDate& a, const CalendarDate& b) {
  return !(b < a);
}
bool operator>(const CalendarDate& a, const CalendarDate& b) {
  return b < a;
}
bool operator>=(const CalendarDate& a, const CalendarDate& b) {
  return !(a < b);
}
