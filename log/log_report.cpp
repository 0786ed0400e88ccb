/*
 * Builds the plain-text report of the log. LogReportText writes a heading with the entry count and
 * the UTC dates of the earliest and latest starts, then hands each entry to EntryText. EntryText
 * asks the ZoneOffsetOf callback for the offset at each instant (0 when no callback is given) and
 * formats times with ClockText and OffsetText. It then writes indented lines for features,
 * instrument, sky, Moon figures, notes and picture. Figures still NaN print as "?", and instrument
 * names come per entry from the InstrumentNamer callback, or stay empty without one.
 */
#include "log/log_report.h"

#include <cmath>
#include <cstdlib>

#include "text/number_text.h"

namespace {

constexpr char kDegree[] = "\u00B0";
constexpr char kIndent[] = "  ";
// Notes sit under their heading, indented further.
constexpr char kNoteIndent[] = "    ";

// Any non-finite value, including the NaN of a figure not worked out, prints as "?" instead of
// digits.
std::string Number(double value, int decimals) {
  return std::isfinite(value) ? FixedNumberText(value, decimals) : std::string("?");
}

// A "+" is added only when the rounded text is not the zero text. With one decimal, 12.34 gives
// "+12.3" but 0.04 gives "0.0", not "+0.0". Negative values keep the minus that FixedNumberText
// writes.
std::string Signed(double value, int decimals) {
  const std::string text = Number(value, decimals);
  return std::isfinite(value) && value >= 0 && text != FixedNumberText(0.0, decimals) ? "+" + text
                                                                                      : text;
}

// Prints the magnitude to four decimals, then the letter. Zero takes the positive letter, so
// longitude -0.1278 gives "0.1278 W" and 0 gives "0.0000 E".
std::string Hemisphere(double value, char positive, char negative) {
  return FixedNumberText(std::fabs(value), 4) + " " + (value >= 0 ? positive : negative);
}

std::string EntryText(const LogEntry& e, const LoggedFeatures& features,
                      const EntryInstrumentNames& instruments, const ZoneOffsetOf& offsetOf) {
  // Start and end are each looked up at their own instant, so a session that crosses a clock
  // change shows each time on the clock that held then.
  const int offset = offsetOf ? offsetOf(e.zoneId, e.start) : 0;
  std::string text = ClockText(e.start, offset);
  if (e.end) {
    // The first ten characters are the date and the clock starts at index 11. If both dates match,
    // "2027-03-16 21:05" and "2027-03-16 23:40" give "2027-03-16 21:05 to 23:40"; otherwise the
    // end keeps its full date.
    const std::string end = ClockText(*e.end, offsetOf ? offsetOf(e.zoneId, *e.end) : 0);
    // The same day: the end's clock alone.
    text += " to " + (end.substr(0, 10) == text.substr(0, 10) ? end.substr(11) : end);
  }
  // Only the start's offset is printed, even when the end's differs.
  text += " " + OffsetText(offset);
  if (!e.placeName.empty()) text += ", " + e.placeName;
  text += " (" + Hemisphere(e.site.latitudeDeg, 'N', 'S') + ", " +
          Hemisphere(e.site.longitudeDeg, 'E', 'W') + ")\n";

  // The Features line is written for every entry, even one with no features.
  text += kIndent + std::string("Features: ");
  for (std::size_t i = 0; i < e.features.size(); ++i) {
    if (i > 0) text += ", ";
    text += features.DisplayName(e.features[i]);
    if (std::isfinite(e.features[i].sunAltitudeDeg))
      text += " (Sun " + Signed(e.features[i].sunAltitudeDeg, 1) + kDegree + ")";
  }
  text += "\n";
  // The instrument line appears only when there is something to show. The comma goes between
  // telescope and eyepiece only when both are present, and magnification is rounded to a whole
  // number, as in "120x".
  if (!instruments.telescope.empty() || !instruments.eyepiece.empty() || e.magnification > 0) {
    text += kIndent + std::string("Instrument: ") + instruments.telescope;
    if (!instruments.eyepiece.empty())
      text += (instruments.telescope.empty() ? "" : ", ") + instruments.eyepiece;
    if (e.magnification > 0) text += ", " + FixedNumberText(e.magnification, 0) + "x";
    text += "\n";
  }
  // Gives "Seeing III, transparency 4 of 5", "Seeing III" or "Transparency 4 of 5"; when both are
  // 0 the line is left out.
  if (e.seeing > 0 || e.transparency > 0) {
    text += kIndent;
    if (e.seeing > 0) text += "Seeing " + SeeingNumeral(e.seeing);
    if (e.seeing > 0 && e.transparency > 0)
      text += ", transparency ";
    else if (e.transparency > 0)
      text += "Transparency ";
    if (e.transparency > 0) text += std::to_string(e.transparency) + " of 5";
    text += "\n";
  }
  const EntryFigures& f = e.figures;
  // The Moon line is always written. The illuminated fraction is scaled to a percentage, so 0.523
  // prints as "52.3 % lit".
  text += kIndent + std::string("Moon: colongitude ") + Number(f.colongitudeDeg, 2) + kDegree +
          ", " + Number(100 * f.illuminatedFraction, 1) + " % lit, age " + Number(f.ageDays, 2) +
          " days, libration " + Signed(f.librationLatDeg, 2) + kDegree + " lat " +
          Signed(f.librationLonDeg, 2) + kDegree + " lon, altitude " +
          Number(f.moonAltitudeDeg, 1) + kDegree + "\n";
  if (!e.notes.empty()) {
    text += kIndent + std::string("Notes:\n");
    // Each line of the notes goes on its own indented line. CR LF counts as one break, and a lone
    // CR or LF counts as one each. The loop runs while start <= size, so a trailing break yields a
    // last empty line: "a\n" prints "a" and then an empty indented line.
    std::size_t start = 0;
    while (start <= e.notes.size()) {
      std::size_t end = e.notes.find_first_of("\r\n", start);
      if (end == std::string::npos) end = e.notes.size();
      text += kNoteIndent + e.notes.substr(start, end - start) + "\n";
      if (end == e.notes.size()) break;
      // Steps past two characters only when the break is a CR followed by LF.
      start = end + (e.notes.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
  }
  if (!e.picture.empty()) text += kIndent + std::string("Picture: ") + e.picture + "\n";
  return text;
}

}  // namespace

// Shifts the instant by the offset, then keeps the date and HH:MM from the ISO text. An ISO text
// of "2027-03-16T20:05…" with 3600 gives "2027-03-16 21:05"; text shorter than 16 characters gives
// "?".
std::string ClockText(Instant instant, int offsetSeconds) {
  const std::string iso = instant.PlusSeconds(offsetSeconds).IsoText();
  if (iso.size() < 16) return "?";
  return iso.substr(0, 10) + " " + iso.substr(11, 5);
}

// Seconds are cut to whole minutes, and the sign comes from the offset itself. -12600 is 210
// minutes, which prints as "UTC-03:30"; 0 prints as "UTC+00:00".
std::string OffsetText(int offsetSeconds) {
  const int minutes = std::abs(offsetSeconds) / 60;
  std::string text = "UTC";
  text += offsetSeconds < 0 ? '-' : '+';
  const auto two = [](int n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
  return text + two(minutes / 60) + ":" + two(minutes % 60);
}

std::string LogReportText(const std::vector<LogEntry>& entries, const LoggedFeatures& features,
                          const InstrumentNamer& instruments, const ZoneOffsetOf& offset) {
  // "1 entry" against "N entries". The date span scans for the least and greatest start, so the
  // input does not need to be sorted.
  std::string text = "Observing log: " + std::to_string(entries.size()) +
                     (entries.size() == 1 ? " entry" : " entries");
  if (!entries.empty()) {
    Instant first = entries.front().start, last = first;
    for (const LogEntry& e : entries) {
      if (e.start < first) first = e.start;
      if (e.start > last) last = e.start;
    }
    text += ", " + first.IsoText().substr(0, 10) + " to " + last.IsoText().substr(0, 10) + " (UTC)";
  }
  text += "\n";
  // A blank line goes before each entry's block.
  for (const LogEntry& e : entries)
    text += "\n" +
            EntryText(e, features, instruments ? instruments(e) : EntryInstrumentNames{}, offset);
  return text;
}
