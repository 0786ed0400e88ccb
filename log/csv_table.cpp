/*
 * Writes and reads comma-separated records. CsvRecord quotes only the cells that need it, and
 * ReadCsv walks the text once with an index and a line counter. GuardedText and TextFromCell wrap
 * typed text so that spreadsheets do not run it, and take the guard back off on reading. Writing a
 * cell through GuardedText and CsvRecord, then reading it through ReadCsv and TextFromCell, gives
 * the typed text back.
 */
#include "log/csv_table.h"

namespace {

// A byte-order mark at the start of a file is read as none: quoted, a cell keeps its own.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Any one of comma, quote, CR or LF is enough to force quotes; an empty cell is written bare.
bool NeedsQuotes(std::string_view cell) {
  return cell.find_first_of(",\"\r\n") != std::string_view::npos ||
         cell.substr(0, kByteOrderMark.size()) == kByteOrderMark;
}

// The single quote is in the set so that text already starting with "'" is guarded too: "'x" is
// written as "''x" and reads back as "'x".
bool StartsAsFormula(std::string_view text) {
  return !text.empty() &&
         std::string_view("=+-@\t\r'").find(text.front()) != std::string_view::npos;
}

}  // namespace

std::string GuardedText(std::string_view text) {
  return StartsAsFormula(text) ? "'" + std::string(text) : std::string(text);
}

std::string TextFromCell(std::string_view cell) {
  // Only a quote that is followed by a formula start is taken off, so a cell "'abc" from elsewhere
  // stays as it is.
  if (cell.size() >= 2 && cell.front() == '\'' && StartsAsFormula(cell.substr(1)))
    cell.remove_prefix(1);
  return std::string(cell);
}

std::string CsvRecord(const std::vector<std::string>& cells) {
  std::string line;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) line += ',';
    const std::string& cell = cells[i];
    if (!NeedsQuotes(cell)) {
      line += cell;
      continue;
    }
    line += '"';
    for (const char c : cell) {
      // A quote inside the cell is doubled: a"b is written as "a""b".
      if (c == '"') line += '"';
      line += c;
    }
    line += '"';
  }
  return line + "\r\n";
}

CsvRead ReadCsv(std::string_view text) {
  CsvRead read;
  if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark)
    text.remove_prefix(kByteOrderMark.size());
  std::size_t i = 0;
  std::size_t line = 1;
  const auto lineEnd = [&]() {
    // At a CR or LF: step over one line end.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    ++i;
    ++line;
  };
  // Returns the read so far with the error set, so the records before the failing one are kept.
  const auto fail = [&](std::size_t at, const std::string& what) {
    read.error = "line " + std::to_string(at) + ": " + what;
    return read;
  };
  while (i < text.size()) {
    if (text[i] == '\r' || text[i] == '\n') {
      lineEnd();  // a blank line
      continue;
    }
    CsvRecordRead record;
    record.line = line;
    for (;;) {
      std::string cell;
      if (i < text.size() && text[i] == '"') {
        // An unclosed quote is reported at the line where it opened, not at the line where the
        // text ran out.
        const std::size_t opened = line;
        ++i;
        for (;;) {
          if (i >= text.size())
            return fail(opened, "a quoted cell is not closed before the end of the file");
          const char c = text[i];
          if (c == '"') {
            if (i + 1 < text.size() && text[i + 1] == '"') {
              cell += '"';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          // Line breaks kept inside a quoted cell still advance the line count; CR LF counts once,
          // through its LF.
          if (c == '\n' || (c == '\r' && !(i + 1 < text.size() && text[i + 1] == '\n'))) ++line;
          cell += c;
          ++i;
        }
        if (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n')
          return fail(line, "text follows a closing quote");
      } else {
        while (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
          if (text[i] == '"') return fail(line, "a quote inside a cell that is not quoted");
          cell += text[i++];
        }
      }
      record.cells.push_back(std::move(cell));
      // A trailing comma gives one more, empty cell: "a," reads as two cells.
      if (i < text.size() && text[i] == ',') {
        ++i;
        continue;
      }
      break;
    }
    read.records.push_back(std::move(record));
    // Steps over the line end at which the cell loop stopped; at the end of the text there is none
    // to step over.
    if (i < text.size()) lineEnd();
  }
  return read;
}
