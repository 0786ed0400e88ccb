/*
 * Builds an iCalendar text from a feature's plan windows. PlanCalendar writes the calendar header,
 * then one VEVENT per window, then the closing line. Every line goes through AddLine, which folds
 * it and appends CR LF, so no caller adds line ends itself. Times pass through IcsTime into the
 * basic UTC form and free text through IcsText for escaping. The UID joins the window's start, a
 * slug of the feature name and the site rounded to two decimals. PlanEventSummary gives the same
 * summary text the events carry.
 */
#include "ephemeris/plan_calendar.h"

#include <cctype>
#include <cmath>

#include "text/number_text.h"

namespace {

constexpr char kLineEnd[] = "\r\n";
// Content lines longer than this many octets are folded (RFC 5545, 3.1).
constexpr std::size_t kLongestLineOctets = 75;
// When narrow literals are UTF-8 this is two octets, which AddLine keeps together on one line.
constexpr char kDegree[] = "\u00B0";

// "2027-03-16T19:30:00Z" as "20270316T193000Z".
std::string IcsTime(Instant instant) {
  std::string text;
  // Only '-' and ':' are removed; every other character of IsoText passes through unchanged.
  for (const char c : instant.IsoText())
    if (c != '-' && c != ':') text += c;
  return text;
}

// TEXT values escape the backslash, the semicolon, the comma and line breaks.
std::string IcsText(const std::string& text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '\\' || c == ';' || c == ',') {
      escaped += '\\';
      escaped += c;
    } else if (c == '\n') {
      escaped += "\\n";
    } else if (c != '\r') {
      escaped += c;
    }
  }
  return escaped;
}

// One content line, folded by a line end and a blank wherever it passes 75 octets, never inside
// a UTF-8 character.
void AddLine(std::string& out, const std::string& line) {
  std::size_t width = 0;
  for (std::size_t i = 0; i < line.size();) {
    std::size_t length = 1;
    const unsigned char c = static_cast<unsigned char>(line[i]);
    // The lead octet gives the character's length: 0xF0 and up is four, 0xE0 three, 0xC0 two.
    // ASCII and continuation octets count as one.
    if (c >= 0xF0)
      length = 4;
    else if (c >= 0xE0)
      length = 3;
    else if (c >= 0xC0)
      length = 2;
    // Clamped so that a character cut short at the end of the line never reads past it.
    length = std::min(length, line.size() - i);
    // Folds before the character that would pass 75. At width 74 a two-octet degree sign would
    // make 76, so the sign starts the next line.
    if (width + length > kLongestLineOctets) {
      out += kLineEnd;
      out += ' ';
      // The leading blank of a continuation line counts toward that line's 75 octets.
      width = 1;
    }
    out.append(line, i, length);
    width += length;
    i += length;
  }
  out += kLineEnd;
}

// Letters and digits of the name, lower case, the rest as dashes: part of a UID.
std::string Slug(const std::string& name) {
  std::string slug;
  for (const char c : name) {
    const unsigned char u = static_cast<unsigned char>(c);
    // Only ASCII letters and digits are kept. Each run of other octets, including all octets of a
    // UTF-8 character, becomes one dash, and no dash leads.
    if (u < 0x80 && std::isalnum(u))
      slug += static_cast<char>(std::tolower(u));
    else if (!slug.empty() && slug.back() != '-')
      slug += '-';
  }
  while (!slug.empty() && slug.back() == '-') slug.pop_back();
  // An empty name, or one without any ASCII letter or digit, gives "feature", so all such names
  // share this slug.
  return slug.empty() ? "feature" : slug;
}

std::string Degrees(double value, int decimals) {
  return FixedNumberText(value, decimals) + kDegree;
}

std::string SideName(TerminatorSide side) {
  return side == TerminatorSide::Sunrise ? "sunrise" : "sunset";
}

}  // namespace

std::string PlanEventSummary(const NamedFeature& feature, const PlanWindow& w) {
  return feature.name + ": Sun " + Degrees(w.featureSunStartDeg, 1) + " to " +
         Degrees(w.featureSunEndDeg, 1) + " (" + SideName(w.side) + ")";
}

std::string PlanCalendar(const NamedFeature& feature, const ObserverSite& site,
                         const std::vector<PlanWindow>& windows, Instant stamp) {
  std::string out;
  AddLine(out, "BEGIN:VCALENDAR");
  AddLine(out, "VERSION:2.0");
  AddLine(out, "PRODID:-//Selenara//When to see it//EN");
  AddLine(out, "CALSCALE:GREGORIAN");
  AddLine(out, "METHOD:PUBLISH");
  // GEO takes latitude and longitude separated by a semicolon. The value is not passed through
  // IcsText, since that would escape the separator.
  const std::string place =
      FixedNumberText(site.latitudeDeg, 4) + ";" + FixedNumberText(site.longitudeDeg, 4);
  const std::string placeId =
      FixedNumberText(site.latitudeDeg, 2) + "_" + FixedNumberText(site.longitudeDeg, 2);
  for (const PlanWindow& w : windows) {
    std::string description =
        "The Sun " + Degrees(w.featureSunStartDeg, 1) + " to " + Degrees(w.featureSunEndDeg, 1) +
        " over " + feature.name + " (" + SideName(w.side) + "), the Moon up to " +
        Degrees(w.moonAltitudeMaxDeg, 0) + ", colongitude " + Degrees(w.colongitudeStartDeg, 2) +
        ".\nAt its best for " + FixedNumberText(w.bestMinutes, 0) + " min; window " +
        std::to_string(w.rank) + " of " + std::to_string(windows.size()) + " by that.\nLibration " +
        Degrees(w.librationLatDeg, 1) + " lat, " + Degrees(w.librationLonDeg, 1) + " lon";
    if (w.byLibration)
      description += ": turns it " + Degrees(w.turnedTowardUsDeg, 1) + " toward us";
    description += ".";
    AddLine(out, "BEGIN:VEVENT");
    // The same start, feature slug and rounded place give the same UID in each export. Places that
    // round to the same two decimals therefore share it.
    AddLine(out,
            "UID:" + IcsTime(w.start) + "-" + Slug(feature.name) + "-" + placeId + "@selenara");
    // Every event of one export carries the same DTSTAMP.
    AddLine(out, "DTSTAMP:" + IcsTime(stamp));
    AddLine(out, "DTSTART:" + IcsTime(w.start));
    AddLine(out, "DTEND:" + IcsTime(w.end));
    AddLine(out, "SUMMARY:" + IcsText(PlanEventSummary(feature, w)));
    AddLine(out, "DESCRIPTION:" + IcsText(description));
    AddLine(out, "GEO:" + place);
    // TRANSPARENT marks the event as not taking busy time in the calendar.
    AddLine(out, "TRANSP:TRANSPARENT");
    AddLine(out, "END:VEVENT");
  }
  AddLine(out, "END:VCALENDAR");
  return out;
}
