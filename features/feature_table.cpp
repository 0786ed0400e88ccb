/*
 * Parses the tab-separated feature table into MapEntry rows and finds the row under a map point.
 * LoadFeatureTable reads the text line by line and checks the column count, the four whole-number
 * bounds, the name and the rectangle. It stops at the first bad line. The result then holds only
 * the error, with its one-based line number, and ok stays false. LastFeatureAt searches the loaded
 * rows for the hover.
 */
#include "features/feature_table.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "text/message_excerpt.h"

namespace {
constexpr std::size_t kColumns = 11;

std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> cells;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = line.find('\t', start);
    // A line ending in a tab yields a final empty cell, so "a\t" has two cells.
    cells.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos) return cells;
    start = tab + 1;
  }
}

std::optional<int> WholeNumber(const std::string& cell) {
  if (cell.empty()) return std::nullopt;
  // One leading sign is allowed, but a sign alone is refused.
  std::size_t i = (cell[0] == '-' || cell[0] == '+') ? 1 : 0;
  if (i == cell.size()) return std::nullopt;
  for (std::size_t k = i; k < cell.size(); ++k) {
    if (cell[k] < '0' || cell[k] > '9') return std::nullopt;
  }
  // strtol sets errno only on failure, so it is cleared first; the INT range check covers a long
  // wider than int.
  errno = 0;
  const long value = std::strtol(cell.c_str(), nullptr, 10);
  if (errno == ERANGE || value < INT_MIN || value > INT_MAX) return std::nullopt;
  return static_cast<int>(value);
}

FeatureTableLoad Failure(const std::string& fileName, std::size_t lineNumber,
                         const std::string& what) {
  // A fresh load is returned, so rows read before the bad line are not kept.
  FeatureTableLoad load;
  load.error = fileName + " line " + std::to_string(lineNumber) + ": " + what;
  return load;
}
}  // namespace

FeatureTableLoad LoadFeatureTable(const std::string& text, const std::string& fileName) {
  static const char* const kNumberColumns[4] = {"Left", "Right", "Top", "Bottom"};
  FeatureTableLoad load;
  std::size_t lineNumber = 0;
  std::size_t start = 0;
  // A last line without "\n" is still read; a trailing "\n" ends the loop without an extra empty
  // line.
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    // Comment and blank lines are counted too, so the reported number is the line in the file.
    ++lineNumber;
    // A file saved with CR LF line ends reads the same.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;

    const std::vector<std::string> cells = SplitTabs(line);
    if (cells.size() != kColumns) {
      return Failure(fileName, lineNumber,
                     "expected 11 tab-separated columns, found " + std::to_string(cells.size()));
    }
    int bounds[4];
    for (int k = 0; k < 4; ++k) {
      // Cells 1 to 4 are Left, Right, Top and Bottom, in the order of kNumberColumns.
      const std::optional<int> value = WholeNumber(cells[1 + k]);
      if (!value) {
        return Failure(fileName, lineNumber,
                       std::string(kNumberColumns[k]) + " is not a whole number: \"" +
                           MessageExcerpt(cells[1 + k]) + "\"");
      }
      bounds[k] = *value;
    }
    MapEntry row;
    row.Name = cells[0];
    row.Left = bounds[0];
    row.Right = bounds[1];
    row.Top = bounds[2];
    row.Bottom = bounds[3];
    row.ImagePath = cells[5];
    row.TitleLine = cells[6];
    row.SizeLine = cells[7];
    row.LatitudeLine = cells[8];
    row.LongitudeLine = cells[9];
    row.RegionMapPath = cells[10];
    if (row.Name.empty()) return Failure(fileName, lineNumber, "Name is empty");
    // Width and height must be positive; equal edges would leave no strictly inside point.
    if (row.Right <= row.Left || row.Bottom <= row.Top) {
      return Failure(fileName, lineNumber,
                     "the rectangle of \"" + MessageExcerpt(row.Name) + "\" is empty");
    }
    load.rows.push_back(std::move(row));
  }
  load.ok = true;
  return load;
}

std::optional<std::size_t> LastFeatureAt(const std::vector<MapEntry>& rows, double x, double y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return std::nullopt;
  // Scanning from the end makes a later row win where rectangles overlap; i-- > 0 stops at index 0
  // without wrapping.
  for (std::size_t i = rows.size(); i-- > 0;) {
    if (rows[i].Contains(x, y)) return i;
  }
  return std::nullopt;
}
