/*
 * Parses the tab-separated programme text into Programme records, reads a programme file under a
 * size cap, writes a light back in the file's form and counts which items the log has seen.
 * ReadProgrammes splits each line into cells and hands the light and instrument cells to ReadLight
 * and ReadAperture. Any failure clears every programme read so far, so a result holds either
 * programmes or an error, never both. ProgressOf pairs each item with its sightings entry by key,
 * keeping the programme's order.
 */
#include "log/programme.h"

#include <cmath>

#include "log/valid_utf8.h"
#include "text/file_bytes.h"
#include "text/message_excerpt.h"
#include "text/number_text.h"

namespace {

// A programme is short; a file this large is not one.
constexpr std::size_t kLargestFileBytes = 1 << 20;
// Counted in bytes, so a reason with multi-byte UTF-8 characters reaches the limit in fewer
// characters.
constexpr std::size_t kLongestReasonBytes = 300;
// Binoculars are taken as 50 mm: the common 10x50.
constexpr double kBinocularApertureMm = 50.0;

// Splits at every tab and keeps empty cells: "a\t\tb" gives three cells and a line with no tab
// gives one, so cells[0] always exists.
std::vector<std::string> Cells(std::string_view line) {
  std::vector<std::string> cells;
  for (;;) {
    const std::size_t tab = line.find('\t');
    cells.emplace_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return cells;
    line.remove_prefix(tab + 1);
  }
}

std::optional<ProgrammeLight> ReadLight(const std::string& text) {
  ProgrammeLight light;
  std::string_view rest = text;
  if (rest.substr(0, 12) == "colongitude ") {
    light.kind = ProgrammeLightKind::Colongitude;
    rest.remove_prefix(12);
  } else if (rest.substr(0, 4) == "sun ") {
    light.kind = ProgrammeLightKind::SunAltitude;
    rest.remove_prefix(4);
  } else {
    return std::nullopt;
  }
  // The dash between the two: the first "-" after a digit (the Sun's lower end may be "-1").
  std::size_t dash = std::string_view::npos;
  // Starting at index 1 lets a leading "-" be a sign: for "sun -1-10" the rest is "-1-10", the
  // dash at index 2 follows '1', so from is -1 and to is 10.
  for (std::size_t i = 1; i < rest.size(); ++i) {
    if (rest[i] == '-' && rest[i - 1] >= '0' && rest[i - 1] <= '9') {
      dash = i;
      break;
    }
  }
  if (dash == std::string_view::npos) return std::nullopt;
  const std::optional<double> from = ParseDecimalNumber(rest.substr(0, dash));
  const std::optional<double> to = ParseDecimalNumber(rest.substr(dash + 1));
  if (!from || !to) return std::nullopt;
  light.fromDeg = *from;
  light.toDeg = *to;
  if (light.kind == ProgrammeLightKind::Colongitude) {
    // A colongitude range may run downward, as "350-10", which is read as wrapping past 360; only
    // equal ends are refused.
    if (*from < 0 || *from >= 360 || *to < 0 || *to >= 360 || *from == *to) return std::nullopt;
  } else if (*from < -1 || *to > 90 || !(*from < *to)) {
    return std::nullopt;
  }
  return light;
}

// "eye" gives 0 and "binoculars" 50; anything else must be a number, then " mm", with the number
// above 0 and at most 2000, so "80mm" and "0 mm" are refused.
std::optional<double> ReadAperture(const std::string& text) {
  if (text == "eye") return 0.0;
  if (text == "binoculars") return kBinocularApertureMm;
  if (text.size() < 4 || text.compare(text.size() - 3, 3, " mm") != 0) return std::nullopt;
  const std::optional<double> mm = ParseDecimalNumber(text.substr(0, text.size() - 3));
  if (!mm || !(*mm > 0) || *mm > 2000) return std::nullopt;
  return mm;
}

// fmod keeps the sign of its input: -10 gives -10, which is lifted to 350, and 370 gives 10.
double Wrap360(double deg) {
  const double wrapped = std::fmod(deg, 360.0);
  return wrapped < 0 ? wrapped + 360 : wrapped;
}

}  // namespace

bool ProgrammeLight::HoldsColongitude(double colongitudeDeg) const {
  const double c = Wrap360(colongitudeDeg);
  // Both ends are inclusive; when fromDeg > toDeg the range wraps, so for 350-10 the values 355
  // and 5 hold and 180 does not.
  return fromDeg <= toDeg ? c >= fromDeg && c <= toDeg : c >= fromDeg || c <= toDeg;
}

std::string LightText(const ProgrammeLight& light) {
  return std::string(light.kind == ProgrammeLightKind::Colongitude ? "colongitude " : "sun ") +
         PlainNumberText(light.fromDeg) + "-" + PlainNumberText(light.toDeg);
}

ProgrammesRead ReadProgrammes(std::string_view text, const std::string& fileName) {
  ProgrammesRead read;
  std::size_t lineNumber = 0;
  // Captures lineNumber by reference, so the message names the line being read when fail is
  // called; it returns the emptied result by value.
  const auto fail = [&](const std::string& what) {
    read.programmes.clear();
    read.error = fileName + " line " + std::to_string(lineNumber) + ": " + what;
    return read;
  };
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A last line without a newline takes the whole remainder, which ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Removes one trailing CR so files with CRLF line ends read the same as LF files.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Skipped lines still count in lineNumber, so messages match the line numbers an editor shows;
    // comment lines are skipped before the UTF-8 check.
    if (line.empty() || line.front() == '#') continue;
    if (!IsValidUtf8(line)) return fail("the text is not UTF-8");
    const std::vector<std::string> cells = Cells(line);
    if (cells[0] == "programme") {
      if (cells.size() != 3) return fail("a programme line has a name and a description");
      if (cells[1].empty()) return fail("the programme has no name");
      for (const Programme& p : read.programmes) {
        // Names are compared exactly, so "Craters" and "craters" are two programmes.
        if (p.name == cells[1]) return fail("a second programme \"" + cells[1] + "\"");
      }
      read.programmes.push_back({cells[1], cells[2], {}});
      continue;
    }
    if (cells[0] != "item")
      return fail("\"" + MessageExcerpt(cells[0]) + "\" where \"programme\" or \"item\" belongs");
    if (read.programmes.empty()) return fail("an item before any programme");
    // The count in the message leaves out the leading "item" cell.
    if (cells.size() != 6)
      return fail("an item has a key, light, difficulty, instrument and reason, " +
                  std::to_string(cells.size() - 1) + " cells given");
    ProgrammeItem item;
    item.line = lineNumber;
    item.key = cells[1];
    if (item.key.empty()) return fail("the item has no feature key");
    const std::optional<ProgrammeLight> light = ReadLight(cells[2]);
    if (!light)
      return fail("the light \"" + MessageExcerpt(cells[2]) +
                  "\" is not \"colongitude A-B\" (0 to 360) or \"sun A-B\" (-1 to 90)");
    item.light = *light;
    const std::optional<double> difficulty = ParseDecimalNumber(cells[3]);
    // Parsed as a decimal and then required to be whole: "3.0" is read as 3 and "2.5" is refused.
    if (!difficulty || *difficulty != std::floor(*difficulty) || *difficulty < kEasiestItem ||
        *difficulty > kHardestItem)
      return fail("the difficulty \"" + MessageExcerpt(cells[3]) +
                  "\" is not a whole number 1 to 5");
    item.difficulty = static_cast<int>(*difficulty);
    const std::optional<double> aperture = ReadAperture(cells[4]);
    if (!aperture)
      return fail("the instrument \"" + MessageExcerpt(cells[4]) +
                  "\" is not \"eye\", \"binoculars\" or an aperture such as \"80 mm\"");
    item.instrument = cells[4];
    item.apertureMm = *aperture;
    item.reason = cells[5];
    if (item.reason.empty()) return fail("the item gives no reason");
    if (item.reason.size() > kLongestReasonBytes) return fail("the reason is longer than a line");
    Programme& programme = read.programmes.back();
    // Duplicate keys are sought only within the current programme; the same key may appear in
    // different programmes.
    for (const ProgrammeItem& other : programme.items) {
      if (other.key == item.key)
        return fail("\"" + item.key + "\" is in \"" + programme.name + "\" twice");
    }
    programme.items.push_back(std::move(item));
  }
  // Checked only after every line is read, so this message names the file but no line.
  for (const Programme& p : read.programmes) {
    if (p.items.empty()) {
      read.error = fileName + ": the programme \"" + p.name + "\" has no items";
      read.programmes.clear();
      return read;
    }
  }
  return read;
}

ProgrammesRead LoadProgrammes(const std::string& nativePath) {
  // A read error, including one caused by the size cap, is passed through unchanged with no
  // programmes.
  const FileBytes file = ReadFileBytes(nativePath, kLargestFileBytes);
  if (!file.ok) {
    ProgrammesRead read;
    read.error = file.error;
    return read;
  }
  return ReadProgrammes(file.bytes, nativePath);
}

ProgrammeProgress ProgressOf(const Programme& programme, const Sightings& sightings) {
  ProgrammeProgress progress;
  progress.items.reserve(programme.items.size());
  for (const ProgrammeItem& item : programme.items) {
    ItemProgress p;
    const auto found = sightings.find(item.key);
    // An entry with a count of 0 counts as unseen, the same as an absent key; progress.seen counts
    // items, not sightings.
    if (found != sightings.end() && found->second.count > 0) {
      p.seen = true;
      p.count = found->second.count;
      p.lastSeen = found->second.last;
      ++progress.seen;
    }
    progress.items.push_back(p);
  }
  return progress;
}
