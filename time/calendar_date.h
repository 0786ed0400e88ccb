#pragma once

// A date of the proleptic Gregorian calendar (year 0 is 1 BC), with no time of day or zone.
struct CalendarDate {
  int year = 1970;
  int month = 1;
  int day = 1;

  // Days from 1970-01-01 to the date (negative before it), and back.
  static CalendarDate FromDaysSinceUnixEpoch(long long days);
  long long DaysSinceUnixEpoch() const;

  static bool IsLeapYear(int year);
  // 0 for a month outside 1..12.
  static int DaysInMonth(int year, int month);

  // Month 1..12 and a day that month has; any year.
  bool IsValid() const;
  CalendarDate PlusDays(long long days) const;
  // Days from `earlier` to this date.
  long long DaysSince(const CalendarDate& earlier) const;
};

bool operator==(const CalendarDate& a, const CalendarDate& b);
bool operator!=(const CalendarDate& a, const CalendarDate& b);
bool operator<(const CalendarDate& a, const CalendarDate& b);
bool operator<=(const CalendarDate& a, const CalendarDate& b);
bool operator>(const CalendarDate& a, const CalendarDate& b);
bool operator>=(const CalendarDate& a, const CalendarDate& b);
