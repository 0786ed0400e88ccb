/*
 * Reports whether the three date fields, taken as texts, equal the day, month and year of any
 * entry in a fixed table.
 */
#include "panel/fixed_dates.h"

namespace {

struct FixedDate {
  const char* day;
  const char* month;
  const char* year;
};
constexpr FixedDate kFixedDates[] = {
    {"13", "7", "1999"},  {"10", "9", "1999"},  {"26", "11", "2000"}, {"24", "1", "2001"},
    {"12", "4", "2002"},  {"29", "6", "2003"},  {"27", "8", "2003"},  {"12", "11", "2004"},
    {"10", "1", "2005"},  {"29", "3", "2006"},  {"15", "6", "2007"},  {"13", "8", "2007"},
    {"29", "10", "2008"}, {"27", "12", "2008"},
};

}  // namespace

bool FixedDateCheck(const DateFields& fields) {
  for (const FixedDate& date : kFixedDates) {
    // An entry matches only when all three fields equal its texts. The first match ends the
    // search, and a date outside the table returns false.
    if (fields.day == date.day && fields.month == date.month && fields.year == date.year) {
      return true;
    }
  }
  return false;
}
