#include "tonight/ephemeris_command.h"

#include <cmath>
#include <ostream>

#include "ephemeris/utc_instant.h"
#include "text/constants.h"
#include "text/number_text.h"
#include "tonight/command_arguments.h"

namespace {
using Constants::kSecondsPerDay;

// The instant whose local clock reads `localSeconds` (seconds from 1970-01-01 on the local
// clock). Two passes settle it away from a change of clock.
double UtcOfLocal(double localSeconds, const std::function<int(double)>& offset) {
  double utc = localSeconds - offset(localSeconds);
  utc = localSeconds - offset(utc);
  return utc;
}

std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

}  // namespace

std::vector<EphemerisDay> EphemerisDays(long long firstDay, int days, int minutesAfterMidnight,
                                        const std::function<int(double unixSeconds)>& offset) {
  std::vector<EphemerisDay> result;
  for (int i = 0; i < days; ++i) {
    const double midnight = static_cast<double>(firstDay + i) * kSecondsPerDay;
    result.push_back({UtcOfLocal(midnight + minutesAfterMidnight * 60.0, offset),
                      UtcOfLocal(midnight, offset), UtcOfLocal(midnight + kSecondsPerDay, offset)});
  }
  return result;
}

std::string LocalClockText(double unixSeconds, int offsetSeconds) {
  const std::string text = UtcInstantText(std::round(unixSeconds / 60) * 60 + offsetSeconds);
  if (text.size() < 16) return std::string();
  return text.substr(0, 10) + ' ' + text.substr(11, 5);
}

int RunEphemerisCommand(const std::vector<std::string>& args, double nowUnixSeconds,
                        const ZoneOffset& zoneOffset, std::ostream& out, std::ostream& err) {
  const auto a =
      ReadCommandArguments(args, {"--from", "--days", "--time", "--lat", "--lon", "--zone"},
                           {"--ephemeris", "--csv"}, err);
  if (!a) return 2;
  const std::string zone = a->Has("--zone") ? a->values.at("--zone") : std::string("UTC");
  if (!zoneOffset(zone, nowUnixSeconds)) {
    err << "selenara: --zone: unknown time zone \"" << zone << "\"\n";
    return 2;
  }
  const auto offset = [&](double t) { return zoneOffset(zone, t).value_or(0); };
  const double nowLocal = nowUnixSeconds + offset(nowUnixSeconds);
  const auto today = static_cast<long long>(std::floor(nowLocal / kSecondsPerDay));
  const auto fromDay = ReadDateOption(*a, "--from", today, err);
  if (!fromDay) return 2;
  const auto days =
      ReadWholeOption(*a, "--days", 1, kEphemerisMostDays, kEphemerisDefaultDays, err);
  if (!days) return 2;
  const auto minutes = ReadClockOption(*a, "--time", kEphemerisDefaultMinutes, err);
  if (!minutes) return 2;
  const auto lat = ReadDegreesOption(*a, "--lat", 90, 0, err);
  if (!lat) return 2;
  const auto lon = ReadDegreesOption(*a, "--lon", 180, 0, err);
  if (!lon) return 2;

  const std::vector<EphemerisRow> rows =
      ComputeEphemerisTable(EphemerisDays(*fromDay, *days, *minutes, offset), {*lat, *lon});
  const auto clock = [&](double t) { return LocalClockText(t, offset(t)); };
  if (a->flags.count("--csv")) {
    out << EphemerisCsv(rows, clock);
    return 0;
  }
  out << "Times in " << zone << "; observer " << FixedNumberText(*lat, 2) << ", "
      << FixedNumberText(*lon, 2) << "\n";
  out << "Date        Time   Colong  Lit %   Age  Lib lat  Lib lon  Limb        Moonrise  "
         "Moonset  Sunset  Sunrise\n";
  const auto hhmm = [&](const std::optional<double>& t) {
    return t ? clock(*t).substr(11) : std::string("--:--");
  };
  for (const EphemerisRow& r : rows) {
    const MoonFigures& m = r.figures;
    std::string limb = r.favouredLimb;
    limb.resize(std::max<std::size_t>(limb.size(), 10), ' ');
    out << clock(r.day.instantUnix) << ' ' << Padded(FixedNumberText(m.colongitudeDeg, 2), 7) << ' '
        << Padded(FixedNumberText(m.illuminatedFraction * 100, 1), 6) << ' '
        << Padded(FixedNumberText(m.ageDays, 1), 5) << ' '
        << Padded(FixedNumberText(m.librationLatDeg, 2), 8) << ' '
        << Padded(FixedNumberText(m.librationLonDeg, 2), 8) << "  " << limb << "  "
        << hhmm(r.moonrise) << "     " << hhmm(r.moonset) << "    " << hhmm(r.sunset) << "   "
        << hhmm(r.sunrise) << '\n';
  }
  return 0;
}
