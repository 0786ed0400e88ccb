#pragma once

#include <iosfwd>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ephemeris/precise_moon.h"
#include "time/calendar_date.h"

// Arguments of the planning commands: "--name value", "--name=value" or a bare "--flag". Every
// fault gives one line on `err` naming the argument.
struct CommandArguments {
  std::map<std::string, std::string> values;
  std::set<std::string> flags;

  bool Has(const std::string& name) const { return values.count(name) > 0; }
};

// `withValue` names the options that take a value, `flags` those that take none.
std::optional<CommandArguments> ReadCommandArguments(const std::vector<std::string>& args,
                                                     const std::set<std::string>& withValue,
                                                     const std::set<std::string>& flags,
                                                     std::ostream& err);

// Each reader writes one line naming the option when the text does not fit and gives nothing.
std::optional<double> ReadDegreesOption(const CommandArguments& a, const std::string& name,
                                        double limit, double fallback, std::ostream& err);
std::optional<int> ReadWholeOption(const CommandArguments& a, const std::string& name, int lowest,
                                   int highest, int fallback, std::ostream& err);
// The observer's "--lat" (-90..90) and "--lon" (-180..180), each the fallback's when absent.
std::optional<ObserverSite> ReadSiteOptions(const CommandArguments& a, const ObserverSite& fallback,
                                            std::ostream& err);
// "YYYY-MM-DD", years 0001-9999.
std::optional<CalendarDate> ReadDateOption(const CommandArguments& a, const std::string& name,
                                           const CalendarDate& fallback, std::ostream& err);
// The last date a day of a table or a plan can be: a day's events run into the next, and no
// instant after 9999-12-31 can be written.
constexpr CalendarDate kLastTableDate{9999, 12, 30};
// How many of `days` days from `first` fall on or before kLastTableDate (0 when none does).
int DaysWithinRange(const CalendarDate& first, int days);

// "--days" (1..most, the fallback when absent) for days from `first` ("--from"); refused when
// the last of them would fall after kLastTableDate.
std::optional<int> ReadDaySpan(const CommandArguments& a, const CalendarDate& first, int most,
                               int fallback, std::ostream& err);
// "HH:MM" as minutes after midnight.
std::optional<int> ReadClockOption(const CommandArguments& a, const std::string& name, int fallback,
                                   std::ostream& err);

// JSON text of a string and of a number (null when not finite).
std::string JsonText(std::string_view text);
std::string JsonNumberText(double value, int decimals);
