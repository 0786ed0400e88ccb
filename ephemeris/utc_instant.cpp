/*
 * Converts between UTC text of the form YYYY-MM-DDTHH:MM:SSZ and Unix seconds. ParseUtcInstant
 * checks the fixed layout and each field's range, then turns the date into a day count with
 * DaysFromCivil and adds the time of day. UtcInstantText goes the other way: it rounds to a whole
 * second, splits that into days and a second of the day, gets the date from CivilFromDays, and
 * writes zero-padded fields with Put.
 */
#include "ephemeris/utc_instant.h"

#include <cmath>

#include "text/constants.h"

namespace {

constexpr long long kSecondsPerDay = Constants::kWholeSecondsPerDay;
constexpr int kFirstYear = 1;
constexpr int kLastYear = 9999;

// Fixed-width unsigned digits at text[from, from + width).
std::optional<int> Digits(std::string_view text, std::size_t from, std::size_t width) {
  // The caller must keep text[from, from + width) in range; ParseUtcInstant does this by checking
  // the length is 20 first.
  int value = 0;
  for (std::size_t i = from; i < from + width; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // month must be 1..12; the range checks before this call short-circuit any other month.
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

void Put(std::string& out, int value, int width) {
  std::string digits(width, '0');
  // Only the lowest `width` digits are written, so the value must be non-negative and fit the
  // width.
  for (int i = width - 1; i >= 0; --i, value /= 10) digits[i] = static_cast<char>('0' + value % 10);
  out += digits;
}

}  // namespace

// Civil-calendar day counting on 400-year eras (H. Hinnant's public-domain algorithms).
long long DaysFromCivil(int year, int month, int day) {
  // Years are counted from March so a leap day falls last. For 1970-01-01: y 1969, era 4,
  // yearOfEra 369, dayOfYear 306, dayOfEra 135080, and 584388 + 135080 - 719468 gives 0.
  const long long y = year - (month <= 2);
  // Division rounds toward zero, so negative years are shifted to get floor division.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yearOfEra = y - era * 400;
  const long long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return era * 146097 + dayOfEra - 719468;
}

void CivilFromDays(long long days, int& year, int& month, int& day) {
  days += 719468;
  const long long era = (days >= 0 ? days : days - 146096) / 146097;
  const long long dayOfEra = days - era * 146097;
  const long long yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const long long monthIndex = (5 * dayOfYear + 2) / 153;
  day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  // January and February belong to the March-based year before, so they add one.
  year = static_cast<int>(yearOfEra + era * 400 + (month <= 2));
}

std::optional<double> ParseUtcInstant(std::string_view text) {
  // YYYY-MM-DDTHH:MM:SSZ
  if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':' || text[19] != 'Z') {
    return std::nullopt;
  }
  const auto year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
  const auto hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
  if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
  if (*year < kFirstYear || *month < 1 || *month > 12 || *day < 1 ||
      *day > DaysInMonth(*year, *month) || *hour > 23 || *minute > 59 || *second > 59) {
    return std::nullopt;
  }
  const long long days = DaysFromCivil(*year, *month, *day);
  return static_cast<double>(days * kSecondsPerDay + *hour * 3600 + *minute * 60 + *second);
}

std::string UtcInstantText(double unixSeconds) {
  if (!std::isfinite(unixSeconds)) return {};
  const double rounded = std::floor(unixSeconds + 0.5);
  constexpr double kLimitSeconds = 4e11;  // beyond year 9999 either way
  if (std::fabs(rounded) > kLimitSeconds) return {};
  const auto whole = static_cast<long long>(rounded);
  long long days = whole / kSecondsPerDay;
  long long secondOfDay = whole % kSecondsPerDay;
  // Division truncates toward zero. For -1 second this gives day -1 at 86399, which is
  // 1969-12-31T23:59:59.
  if (secondOfDay < 0) {
    secondOfDay += kSecondsPerDay;
    --days;
  }
  int year, month, day;
  CivilFromDays(days, year, month, day);
  // Only years 0001 to 9999 fit the four-digit field.
  if (year < kFirstYear || year > kLastYear) return {};
  std::string out;
  out.reserve(20);
  Put(out, year, 4);
  out += '-';
  Put(out, month, 2);
  out += '-';
  Put(out, day, 2);
  out += 'T';
  Put(out, static_cast<int>(secondOfDay / 3600), 2);
  out += ':';
  Put(out, static_cast<int>(secondOfDay / 60 % 60), 2);
  out += ':';
  Put(out, static_cast<int>(secondOfDay % 60), 2);
  out += 'Z';
  return out;
}
