/*
 * Reads the command line in two stages. ReadCommandArguments first checks the raw arguments
 * against the sets of known flags and value options and stores them in a CommandArguments. The
 * Read*Option functions then parse single values from that result. A missing option yields the
 * caller's fallback; a malformed one writes one "selenara:" message to err and yields nullopt.
 * JsonText and JsonNumberText format strings and numbers for JSON output.
 */
#include "tonight/command_arguments.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ostream>

#include "text/message_excerpt.h"
#include "text/number_text.h"
#include "time/instant.h"

std::optional<CommandArguments> ReadCommandArguments(const std::vector<std::string>& args,
                                                     const std::set<std::string>& withValue,
                                                     const std::set<std::string>& flags,
                                                     std::ostream& err) {
  CommandArguments result;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::optional<std::string> value;
    // The split happens only for names starting with "--" and holding '='. The value is everything
    // after the first '=', so "--lat=a=b" gives "a=b".
    if (const auto equals = name.find('=');
        name.rfind("--", 0) == 0 && equals != std::string::npos) {
      value = name.substr(equals + 1);
      name.erase(equals);
    }
    // Flags are checked first, so a name listed in both sets acts as a flag.
    if (flags.count(name)) {
      if (value) {
        err << "selenara: " << name << " takes no value\n";
        return std::nullopt;
      }
      result.flags.insert(name);
      continue;
    }
    // The message quotes the whole original argument, including any "=value".
    if (!withValue.count(name)) {
      err << "selenara: unknown argument " << MessageExcerpt(args[i]) << '\n';
      return std::nullopt;
    }
    if (!value) {
      if (i + 1 >= args.size()) {
        err << "selenara: " << name << " needs a value\n";
        return std::nullopt;
      }
      // The next argument is taken even if it looks like an option: "--lat --lon" gives --lat the
      // value "--lon".
      value = args[++i];
    }
    // Only value options are refused when repeated; a repeated flag is not an error.
    if (result.Has(name)) {
      err << "selenara: " << name << " given twice\n";
      return std::nullopt;
    }
    result.values[name] = *value;
  }
  return result;
}

std::optional<double> ReadDegreesOption(const CommandArguments& a, const std::string& name,
                                        double limit, double fallback, std::ostream& err) {
  // The fallback is returned without checking it against the limit.
  if (!a.Has(name)) return fallback;
  const std::string& text = a.values.at(name);
  double value = 0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  // The reports write "+51.5000"; what they write, the commands read. from_chars takes only
  // a minus.
  if (begin != end && *begin == '+' && begin + 1 != end && begin[1] != '-') ++begin;
  // After the plus is skipped, "+-5" and a lone "+" are still left for from_chars to reject.
  const auto parsed = std::from_chars(begin, end, value);
  // Trailing text such as "51.5N" is refused, and so are infinities and NaN. The limit is
  // inclusive: 90 passes, 90.0001 fails.
  if (parsed.ec != std::errc() || parsed.ptr != end || !std::isfinite(value) ||
      std::fabs(value) > limit) {
    err << "selenara: " << name << ": expected degrees from " << -limit << " to " << limit
        << ", got \"" << MessageExcerpt(text) << "\"\n";
    return std::nullopt;
  }
  return value;
}

std::optional<ObserverSite> ReadSiteOptions(const CommandArguments& a, const ObserverSite& fallback,
                                            std::ostream& err) {
  constexpr double kLatitudeLimitDeg = 90;
  constexpr double kLongitudeLimitDeg = 180;
  // Latitude is read first; a bad --lat stops before --lon is read, so only one message is
  // written.
  const std::optional<double> lat =
      ReadDegreesOption(a, "--lat", kLatitudeLimitDeg, fallback.latitudeDeg, err);
  if (!lat) return std::nullopt;
  const std::optional<double> lon =
      ReadDegreesOption(a, "--lon", kLongitudeLimitDeg, fallback.longitudeDeg, err);
  if (!lon) return std::nullopt;
  return ObserverSite{*lat, *lon};
}

std::optional<int> ReadWholeOption(const CommandArguments& a, const std::string& name, int lowest,
                                   int highest, int fallback, std::ostream& err) {
  if (!a.Has(name)) return fallback;
  const std::string& text = a.values.at(name);
  int value = 0;
  const char* end = text.data() + text.size();
  // from_chars takes no leading '+' for integers, so "+3" is refused, as are values too big for
  // int.
  const auto parsed = std::from_chars(text.data(), end, value);
  if (parsed.ec != std::errc() || parsed.ptr != end || value < lowest || value > highest) {
    err << "selenara: " << name << ": expected a whole number from " << lowest << " to " << highest
        << ", got \"" << MessageExcerpt(text) << "\"\n";
    return std::nullopt;
  }
  return value;
}

std::optional<CalendarDate> ReadDateOption(const CommandArguments& a, const std::string& name,
                                           const CalendarDate& fallback, std::ostream& err) {
  if (!a.Has(name)) return fallback;
  const std::string& text = a.values.at(name);
  // A date is a valid instant at its midnight, which refuses 2027-02-30.
  const std::optional<Instant> midnight =
      text.size() == 10 ? Instant::FromIsoText(text + "T00:00:00Z") : std::nullopt;
  // Only exactly ten characters are tried, so "2027-2-3" fails. The ISO parse also refuses
  // impossible dates and years outside 0001-9999.
  if (!midnight) {
    err << "selenara: " << name << ": expected a date YYYY-MM-DD, got \"" << MessageExcerpt(text)
        << "\"\n";
    return std::nullopt;
  }
  return midnight->UtcDate();
}

int DaysWithinRange(const CalendarDate& first, int days) {
  // Room counts from first through kLastTableDate inclusive: a first two days before it gives 3. A
  // first past it, or a negative days, clamps to 0.
  const long long room = kLastTableDate.DaysSince(first) + 1;
  return static_cast<int>(std::clamp<long long>(room, 0, std::max(days, 0)));
}

std::optional<int> ReadDaySpan(const CommandArguments& a, const CalendarDate& first, int most,
                               int fallback, std::ostream& err) {
  // The value is checked against 1..most before the range check.
  const std::optional<int> days = ReadWholeOption(a, "--days", 1, most, fallback, err);
  if (!days) return std::nullopt;
  const int room = DaysWithinRange(first, *days);
  // Since days is at least 1, room is 0 only when first lies past kLastTableDate.
  if (room == 0) {
    err << "selenara: --from: the last date that can be shown is 9999-12-30, got \""
        << MessageExcerpt(a.Has("--from") ? a.values.at("--from") : std::string()) << "\"\n";
    return std::nullopt;
  }
  // A span running past the end is refused rather than shortened.
  if (room < *days) {
    err << "selenara: --days: at most " << room << " from "
        << Instant::FromUtc(first).IsoText().substr(0, 10)
        << " (9999-12-30 is the last date that can be shown), got \"" << *days << "\"\n";
    return std::nullopt;
  }
  return days;
}

std::optional<int> ReadClockOption(const CommandArguments& a, const std::string& name, int fallback,
                                   std::ostream& err) {
  if (!a.Has(name)) return fallback;
  const std::string& text = a.values.at(name);
  auto digit = [&](std::size_t i) { return text[i] >= '0' && text[i] <= '9'; };
  // Exactly "HH:MM" with two digits each; "9:30" and "24:00" fail. The result is minutes since
  // midnight: "21:45" gives 1305.
  if (text.size() == 5 && digit(0) && digit(1) && text[2] == ':' && digit(3) && digit(4)) {
    const int hours = (text[0] - '0') * 10 + (text[1] - '0');
    const int minutes = (text[3] - '0') * 10 + (text[4] - '0');
    if (hours < 24 && minutes < 60) return hours * 60 + minutes;
  }
  err << "selenara: " << name << ": expected a time HH:MM, got \"" << MessageExcerpt(text)
      << "\"\n";
  return std::nullopt;
}

std::string JsonText(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (byte < 0x20) {
      static const char kHex[] = "0123456789abcdef";
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 15];
    } else {
      out += c;
    }
  }
  return out + '"';
}

std::string JsonNumberText(double value, int decimals) {
  // NaN and infinities become null, since JSON numbers cannot express them.
  return std::isfinite(value) ? FixedNumberText(value, decimals) : "null";
}
