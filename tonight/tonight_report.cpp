/*
 * Turns command-line arguments into a report on the Moon for one instant and place, written either
 * as text or as one JSON object. RunTonightReport calls ParseRequest to build a ReportRequest,
 * fills a TonightSummary with ComputeTonight, then hands it to WriteJson or WriteText.
 * ComputeTonight gathers the next rise, transit and set, the next phases, the terminator ranking,
 * the favoured limb and the night's events. The summary stores features as indices into `sites`,
 * so both writers must be given the same list that ComputeTonight ranked.
 */
#include "tonight/tonight_report.h"

#include <cmath>
#include <ostream>
#include <string_view>

#include "text/message_excerpt.h"
#include "text/number_text.h"
#include "tonight/command_arguments.h"
#include "tonight/tonight_day.h"

namespace {

// Both ParseRequest, which accepts it as a flag, and WantsTonightReport, which looks for it, use
// this same text.
constexpr std::string_view kReportFlag = "--tonight";

// `at` stays empty when no --at was given, and the caller then uses the current time. `site` keeps
// its default value until ReadSiteOptions returns a place, and that default is also passed in as
// its starting value.
struct ReportRequest {
  std::optional<Instant> at;
  ObserverSite site;
  bool json = false;
};

// Writes JSON null both for a missing instant and for one whose IsoText is empty, so the output
// never holds an empty string where a time belongs.
std::string JsonInstant(const std::optional<Instant>& instant) {
  if (!instant) return "null";
  const std::string text = instant->IsoText();
  return text.empty() ? "null" : JsonText(text);
}

// Reads the arguments; on a fault writes one line naming the argument.
std::optional<ReportRequest> ParseRequest(const std::vector<std::string>& args, std::ostream& err) {
  // The first list names the options that take a value and the second the bare flags. When the
  // reader fails it has already written its message, so this function only returns nothing.
  const std::optional<CommandArguments> a = ReadCommandArguments(
      args, {"--at", "--lat", "--lon"}, {std::string(kReportFlag), "--json"}, err);
  if (!a) return std::nullopt;
  ReportRequest request;
  request.json = a->flags.count("--json") > 0;
  if (a->Has("--at")) {
    const std::string& text = a->values.at("--at");
    // A text that does not parse leaves `at` empty. The message quotes only an excerpt of the
    // text, and the empty result makes RunTonightReport exit with status 2.
    request.at = Instant::FromIsoText(text);
    if (!request.at) {
      err << "selenara: --at: expected YYYY-MM-DDTHH:MM:SSZ, got \"" << MessageExcerpt(text)
          << "\"\n";
      return std::nullopt;
    }
  }
  // The site reader writes its own message on failure, just as the argument reader does.
  const std::optional<ObserverSite> site = ReadSiteOptions(*a, request.site, err);
  if (!site) return std::nullopt;
  request.site = *site;
  return request;
}

const char* SideName(TerminatorSide side) {
  return side == TerminatorSide::Sunrise ? "sunrise" : "sunset";
}

// "night": the Sun's events of the night that holds the instant, and the Moon's time up in it.
std::string NightJson(const NightEvents& n) {
  // Returns two members, "night" and "moon_up", without enclosing braces, so WriteJson can place
  // them straight after a comma inside its object. Each event of the Sun may be null on its own.
  std::string json = "\"night\":{\"sunset\":" + JsonInstant(n.sunset) +
                     ",\"civil_dusk\":" + JsonInstant(n.civilDusk) +
                     ",\"nautical_dusk\":" + JsonInstant(n.nauticalDusk) +
                     ",\"astronomical_dusk\":" + JsonInstant(n.astronomicalDusk) +
                     ",\"astronomical_dawn\":" + JsonInstant(n.astronomicalDawn) +
                     ",\"nautical_dawn\":" + JsonInstant(n.nauticalDawn) +
                     ",\"civil_dawn\":" + JsonInstant(n.civilDawn) +
                     ",\"sunrise\":" + JsonInstant(n.sunrise) + "},\"moon_up\":[";
  for (std::size_t i = 0; i < n.moonUp.size(); ++i) {
    // Only elements after the first get a leading comma. For example, two intervals give
    // `[{"start":…,"end":…},{"start":…,"end":…}]`.
    json += (i ? ",{\"start\":" : "{\"start\":") + JsonInstant(n.moonUp[i].start) +
            ",\"end\":" + JsonInstant(n.moonUp[i].end) + "}";
  }
  return json + "]";
}

// Instants outside 0001-9999 have no text.
std::string InstantOrBeyondRange(Instant instant) {
  const std::string text = instant.IsoText();
  return text.empty() ? "none within range" : text;
}

// A bound of the night, which may lie a few hours outside the years an instant is written for.
std::string NightBoundText(Instant instant) {
  const std::string text = instant.IsoText();
  if (!text.empty()) return text;
  // An instant outside the writable years has empty text, so its sign decides the wording:
  // negative Unix seconds give "before 0001-01-01", and anything else gives "after 9999-12-31".
  return instant.UnixSeconds() < 0 ? "before 0001-01-01" : "after 9999-12-31";
}

void WriteNightText(const NightEvents& n, std::ostream& out) {
  // An event that is absent from the summary prints "not reached". An event that exists but falls
  // outside the writable years prints "none within range".
  const auto line = [&out](const char* name, const std::optional<Instant>& when) {
    out << name << (when ? InstantOrBeyondRange(*when) : std::string("not reached")) << "\n";
  };
  out << "Night from         " << NightBoundText(n.window.start) << " to "
      << NightBoundText(n.window.end) << " (noon to noon; from sunrise on, the coming night)";
  // Only one of these two notes can apply. An ordinary night adds nothing after the window.
  if (n.sun == SunNight::PolarDay) out << ": the Sun does not set";
  if (n.sun == SunNight::PolarNight) out << ": the Sun does not rise";
  out << "\n";
  line("Sunset             ", n.sunset);
  line("Civil dusk         ", n.civilDusk);
  line("Nautical dusk      ", n.nauticalDusk);
  line("Astronomical dusk  ", n.astronomicalDusk);
  line("Astronomical dawn  ", n.astronomicalDawn);
  line("Nautical dawn      ", n.nauticalDawn);
  line("Civil dawn         ", n.civilDawn);
  line("Sunrise            ", n.sunrise);
  out << "Moon up at night   ";
  if (n.moonUp.empty()) out << "never";
  for (std::size_t i = 0; i < n.moonUp.size(); ++i) {
    out << (i ? ", " : "") << NightBoundText(n.moonUp[i].start) << " to "
        << NightBoundText(n.moonUp[i].end);
  }
  out << "\n";
}

// The fields every listed feature has: where, what and whether it has a close-up.
std::string JsonSite(const NamedFeature& site) {
  // The coordinates are written with two decimals. A diameter of zero or less is written as null
  // rather than as a number.
  return "\"name\":" + JsonText(site.name) + ",\"lat_deg\":" + JsonNumberText(site.latDeg, 2) +
         ",\"lon_deg\":" + JsonNumberText(site.lonDeg, 2) + ",\"kind\":\"" +
         FeatureKindName(site.observerKind) + "\",\"diameter_km\":" +
         (site.diameterKm > 0 ? JsonNumberText(site.diameterKm, 1) : std::string("null")) +
         ",\"closeup\":" + (site.CloseUpPath() ? "true" : "false");
}

// Returns a comma-separated list of objects without the brackets, which the caller supplies. Each
// entry's siteIndex must be a valid index into `sites`.
std::string JsonEntries(const std::vector<TerminatorEntry>& entries,
                        const std::vector<NamedFeature>& sites) {
  std::string out;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const TerminatorEntry& e = entries[i];
    out += (i ? ",{" : "{") + JsonSite(sites[e.siteIndex]) +
           ",\"sun_altitude_deg\":" + JsonNumberText(e.sunAltitudeDeg, 2) + ",\"side\":\"" +
           SideName(e.side) + "\",\"at_best\":" + (e.atBest ? "true" : "false") + "}";
  }
  return out;
}

void WriteJson(const TonightSummary& s, const ObserverSite& site,
               const std::vector<NamedFeature>& sites, std::ostream& out) {
  const MoonFigures& m = s.figures;
  out << "{\"instant\":" << JsonInstant(m.instant);
  // The member is present only when PrecisionNote returns text, that is, for a finite instant
  // outside the checked years.
  if (const auto note = PrecisionNote(m.instant)) out << ",\"precision_note\":" << JsonText(*note);
  out << ",\"observer\":{\"lat_deg\":" << JsonNumberText(site.latitudeDeg, 4)
      << ",\"lon_deg\":" << JsonNumberText(site.longitudeDeg, 4) << '}'
      << ",\"illuminated_fraction\":" << JsonNumberText(m.illuminatedFraction, 4)
      << ",\"phase_angle_deg\":" << JsonNumberText(m.phaseAngleDeg, 3)
      << ",\"elongation_deg\":" << JsonNumberText(m.elongationDeg, 3)
      << ",\"age_days\":" << JsonNumberText(m.ageDays, 3)
      << ",\"distance_km\":" << JsonNumberText(m.distanceKm, 1)
      << ",\"diameter_arcmin\":" << JsonNumberText(m.diameterArcmin, 3)
      << ",\"libration_lat_deg\":" << JsonNumberText(m.librationLatDeg, 3)
      << ",\"libration_lon_deg\":" << JsonNumberText(m.librationLonDeg, 3) << ",\"favoured_limb\":";
  // An empty limb name means no favoured limb, and it is written as null rather than as an object.
  if (s.limb.limb.empty()) {
    out << "null";
  } else {
    out << "{\"name\":" << JsonText(s.limb.limb)
        << ",\"by_deg\":" << JsonNumberText(s.limb.amountDeg, 3)
        << ",\"position_angle_deg\":" << JsonNumberText(s.limb.positionAngleDeg, 3) << '}';
  }
  out << ",\"axis_position_angle_deg\":" << JsonNumberText(m.axisPositionAngleDeg, 3)
      << ",\"bright_limb_position_angle_deg\":" << JsonNumberText(m.brightLimbPositionAngleDeg, 3)
      << ",\"subsolar_lat_deg\":" << JsonNumberText(m.subsolarLatDeg, 3)
      << ",\"subsolar_lon_deg\":" << JsonNumberText(m.subsolarLonDeg, 3)
      << ",\"colongitude_deg\":" << JsonNumberText(m.colongitudeDeg, 3)
      << ",\"altitude_deg\":" << JsonNumberText(m.altitudeDeg, 3)
      << ",\"azimuth_deg\":" << JsonNumberText(m.azimuthDeg, 3)
      << ",\"next_rise\":" << JsonInstant(s.nextRise)
      << ",\"next_transit\":" << JsonInstant(s.nextTransit)
      << ",\"next_set\":" << JsonInstant(s.nextSet)
      << ",\"next_phases\":{\"new\":" << JsonInstant(s.nextPhases[0])
      << ",\"first_quarter\":" << JsonInstant(s.nextPhases[1])
      << ",\"full\":" << JsonInstant(s.nextPhases[2])
      << ",\"last_quarter\":" << JsonInstant(s.nextPhases[3]) << "},\"terminator\":[";
  // WriteText uses the same BestPerSide calls with the same per-side counts, so the text and JSON
  // reports pick the same entries.
  out << JsonEntries(BestPerSide(s.terminator, kRankedPerSide), sites)
      << "],\"terminator_high_sun\":["
      << JsonEntries(BestPerSide(s.terminatorHighSun, kHighSunPerSide), sites)
      << "],\"terminator_maria\":["
      << JsonEntries(BestPerSide(s.terminatorMaria, kMariaPerSide), sites)
      << "],\"full_moon\":" << (s.fullMoon ? "true" : "false") << ",\"bright_features\":[";
  for (std::size_t i = 0; i < s.brightFeatures.size(); ++i)
    out << (i ? "," : "") << "{" << JsonSite(sites[s.brightFeatures[i]]) << "}";
  // NightJson supplies the last two members, and the closing brace finishes the object that began
  // with "instant".
  out << "]," << NightJson(s.night) << "}\n";
}

// Adds a plus sign unless the formatted text already starts with a minus. For example, 9.6 with
// one decimal gives "+9.6".
std::string Signed(double value, int decimals) {
  const std::string text = FixedNumberText(value, decimals);
  return text[0] == '-' ? text : "+" + text;
}

std::string InstantOrNone(const std::optional<Instant>& instant) {
  // The number comes from kTonightEventSearchDays, so with 2.0 the line reads "none in the next 2
  // days".
  if (!instant) return "none in the next " + FixedNumberText(kTonightEventSearchDays, 0) + " days";
  return InstantOrBeyondRange(*instant);
}

// "Copernicus (+9.6, -20.1), crater 96 km".
std::string SiteText(const NamedFeature& site) {
  std::string text = site.name + " (" + Signed(site.latDeg, 1) + ", " + Signed(site.lonDeg, 1) +
                     "), " + FeatureKindName(site.observerKind);
  if (site.diameterKm > 0) text += " " + FixedNumberText(site.diameterKm, 0) + " km";
  return text;
}

// The layout follows WriteJson except in two places. At full Moon the terminator lines are
// replaced by the bright features and the function returns early. The favoured-limb and precision
// lines appear only when they apply.
void WriteText(const TonightSummary& s, const ReportRequest& request,
               const std::vector<NamedFeature>& sites, std::ostream& out) {
  const MoonFigures& m = s.figures;
  out << "The Moon at " << m.instant.IsoText() << ", seen from latitude "
      << Signed(request.site.latitudeDeg, 4) << ", longitude "
      << Signed(request.site.longitudeDeg, 4) << "\n";
  if (const auto note = PrecisionNote(m.instant)) out << "Precision          " << *note << "\n";
  out << "Illuminated        " << FixedNumberText(m.illuminatedFraction * 100, 1)
      << " % (phase angle " << FixedNumberText(m.phaseAngleDeg, 2) << " deg, elongation "
      << FixedNumberText(m.elongationDeg, 2) << " deg)\n"
      << "Age                " << FixedNumberText(m.ageDays, 2) << " days\n"
      << "Distance           " << FixedNumberText(m.distanceKm, 0) << " km, apparent diameter "
      << FixedNumberText(m.diameterArcmin, 2) << " arcmin\n"
      << "Libration          latitude " << Signed(m.librationLatDeg, 2) << " deg, longitude "
      << Signed(m.librationLonDeg, 2) << " deg\n";
  if (!s.limb.limb.empty()) {
    out << "Favoured limb      " << s.limb.limb << ", by " << FixedNumberText(s.limb.amountDeg, 2)
        << " deg, at position angle " << FixedNumberText(s.limb.positionAngleDeg, 1) << " deg\n";
  }
  out << "Position angles    axis " << FixedNumberText(m.axisPositionAngleDeg, 2)
      << " deg, bright limb " << FixedNumberText(m.brightLimbPositionAngleDeg, 2) << " deg\n"
      << "Sub-solar point    latitude " << Signed(m.subsolarLatDeg, 2) << " deg, longitude "
      << Signed(m.subsolarLonDeg, 2) << " deg\n"
      << "Colongitude        " << FixedNumberText(m.colongitudeDeg, 2) << " deg\n"
      << "Altitude           " << Signed(m.altitudeDeg, 2) << " deg, azimuth "
      << FixedNumberText(m.azimuthDeg, 2) << " deg\n"
      << "Next rise          " << InstantOrNone(s.nextRise) << "\n"
      << "Next transit       " << InstantOrNone(s.nextTransit) << "\n"
      << "Next set           " << InstantOrNone(s.nextSet) << "\n"
      << "Next new moon      " << InstantOrBeyondRange(s.nextPhases[0]) << "\n"
      << "Next first quarter " << InstantOrBeyondRange(s.nextPhases[1]) << "\n"
      << "Next full moon     " << InstantOrBeyondRange(s.nextPhases[2]) << "\n"
      << "Next last quarter  " << InstantOrBeyondRange(s.nextPhases[3]) << "\n";
  WriteNightText(s.night, out);
  // At full Moon the terminator lists are not printed; only the bright rays and albedo features
  // are.
  if (s.fullMoon) {
    out << "On the terminator  none: full Moon, no terminator on the side facing the Earth\n"
           "Bright rays and albedo features:";
    for (const std::size_t index : s.brightFeatures) out << "\n  " << SiteText(sites[index]);
    out << (s.brightFeatures.empty() ? " none\n" : "\n");
    return;
  }
  const std::vector<TerminatorEntry> best = BestPerSide(s.terminator, kRankedPerSide);
  // For each side it prints the ranked entries first and then the higher-Sun showpieces. " none"
  // is printed only when neither list has an entry on that side.
  for (const TerminatorSide side : {TerminatorSide::Sunrise, TerminatorSide::Sunset}) {
    out << "On the terminator, " << SideName(side) << " side:";
    bool any = false;
    for (const TerminatorEntry& e : best) {
      if (e.side != side) continue;
      out << "\n  " << SiteText(sites[e.siteIndex]) << ", sun " << Signed(e.sunAltitudeDeg, 1)
          << " deg" << (e.atBest ? ", at its best" : "");
      any = true;
    }
    for (const TerminatorEntry& e : BestPerSide(s.terminatorHighSun, kHighSunPerSide)) {
      if (e.side != side) continue;
      out << "\n  " << SiteText(sites[e.siteIndex]) << ", sun " << Signed(e.sunAltitudeDeg, 1)
          << " deg, higher Sun" << (e.atBest ? ", at its best" : "");
      any = true;
    }
    out << (any ? "\n" : " none\n");
  }
  out << "Maria and basins  ";
  // Maria are listed on a single line, each one tagged with its side, and are not split by side.
  const std::vector<TerminatorEntry> maria = BestPerSide(s.terminatorMaria, kMariaPerSide);
  for (std::size_t i = 0; i < maria.size(); ++i) {
    out << (i ? ", " : "") << sites[maria[i].siteIndex].name << " (" << SideName(maria[i].side)
        << ", sun " << Signed(maria[i].sunAltitudeDeg, 1) << " deg)";
  }
  out << (maria.empty() ? "none on the terminator\n" : "\n");
}

}  // namespace

// Gives no note for a non-finite instant, because it has no date. For example, year 1949 gets the
// note and year 2024 does not.
std::optional<std::string> PrecisionNote(Instant instant) {
  if (!instant.IsFinite()) return std::nullopt;
  const int year = instant.UtcDate().year;
  if (year >= kCheckedFromYear && year <= kCheckedToYear) return std::nullopt;
  return "the lunar series is checked for " + std::to_string(kCheckedFromYear) + " to " +
         std::to_string(kCheckedToYear) +
         " only; at this date positions may be off by an arcminute or more";
}

TonightSummary ComputeTonight(Instant instant, const ObserverSite& site,
                              const std::vector<NamedFeature>& sites,
                              std::optional<NightWindow> nightWindow) {
  // Works out the precise figures for the site and then delegates to the overload that takes them.
  return ComputeTonight(ComputeMoonFigures(instant, site), site, sites, nightWindow);
}

TonightSummary ComputeTonight(const MoonFigures& figures, const ObserverSite& site,
                              const std::vector<NamedFeature>& sites,
                              std::optional<NightWindow> nightWindow) {
  const Instant instant = figures.instant;
  TonightSummary s;
  s.figures = figures;
  // Each slot keeps only the first event of its kind met in the search window, and later ones are
  // ignored. Any kind other than Rise or Transit goes to nextSet.
  for (const HorizonEvent& e :
       MoonHorizonEvents(instant, instant.PlusDays(kTonightEventSearchDays), site)) {
    std::optional<Instant>& slot = e.kind == HorizonEventKind::Rise      ? s.nextRise
                                   : e.kind == HorizonEventKind::Transit ? s.nextTransit
                                                                         : s.nextSet;
    if (!slot) slot = e.instant;
  }
  for (int phase = 0; phase < 4; ++phase) {
    // Relies on LunarPhase values 0 to 3 matching the slots that the writers read: 0 new, 1 first
    // quarter, 2 full, 3 last quarter.
    s.nextPhases[phase] = NextLunarPhase(instant, static_cast<LunarPhase>(phase));
  }
  TerminatorRanking ranking = RankTerminator(sites, s.figures);
  s.terminator = std::move(ranking.features);
  s.terminatorHighSun = std::move(ranking.highSun);
  s.terminatorMaria = std::move(ranking.maria);
  s.terminatorLeftOut = std::move(ranking.leftOut);
  s.fullMoon = ranking.fullMoon;
  s.brightFeatures = std::move(ranking.bright);
  s.limb = FavouredLimb(sites, s.figures);
  // With no window given, the default uses one fixed offset derived from the longitude for every
  // instant, rather than a time zone with daylight saving.
  if (!nightWindow) {
    const double offset = MeanTimeOffsetSeconds(site.longitudeDeg);
    nightWindow = TonightNightWindow(instant, site, [offset](Instant) { return offset; });
  }
  s.night = ComputeNightEvents(*nightWindow, site);
  return s;
}

bool WantsTonightReport(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    // Matches only the exact argument, so a form such as "--tonight=1" does not count.
    if (arg == kReportFlag) return true;
  }
  return false;
}

int RunTonightReport(const std::vector<std::string>& args, const std::vector<NamedFeature>& sites,
                     Instant now, std::ostream& out, std::ostream& err) {
  const std::optional<ReportRequest> request = ParseRequest(args, err);
  // ParseRequest has already written the message, so only the status is left to return.
  if (!request) return 2;
  // The current time is cut down to a whole second, so that, for example, 12.7 seconds becomes 12.
  const Instant instant =
      request->at.value_or(Instant::FromUnixSeconds(std::floor(now.UnixSeconds())));
  const TonightSummary summary = ComputeTonight(instant, request->site, sites);
  if (request->json) {
    WriteJson(summary, request->site, sites, out);
  } else {
    WriteText(summary, *request, sites, out);
  }
  return 0;
}
