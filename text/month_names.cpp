#include "text/month_names.h"

namespace {

struct MonthName {
  const char* field;
  const char* name;
};
// The month field's text picks the name, so "01" would name no month.
constexpr MonthName kMonthNames[] = {
    {"1", "Jan"}, {"2", "Feb"}, {"3", "Mar"}, {"4", "Apr"},  {"5", "May"},  {"6", "Jun"},
    {"7", "Jul"}, {"8", "Aug"}, {"9", "Sep"}, {"10", "Oct"}, {"11", "Nov"}, {"12", "Dec"},
};

}  // namespace

std::optional<std::string> MonthNameForField(const std::string& monthField) {
  for (const MonthName& entry : kMonthNames) {
    if (monthField == entry.field) return std::string(entry.name);
  }
  return std::nullopt;
}
