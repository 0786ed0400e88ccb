/*
 * Fills the panel's date fields from numbers and joins them into the date line.
 */
#include "text/date_fields.h"

#include <cstdio>

#include "text/month_names.h"

namespace {

std::string Padded(int value, int width) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%0*d", width, value);
  return buffer;
}

}  // namespace

DateFields TodayFields(int day, int month, int year) {
  // The month goes through to_string without padding because the name lookup matches only "1" to
  // "12", and "03" would leave the name blank.
  return DateFields{Padded(day, 2), std::to_string(month), Padded(year, 4)};
}

std::string DateLine(const DateFields& fields) {
  return "Date: " + fields.day + " " + MonthNameForField(fields.month).value_or("") + " " +
         fields.year;
}
