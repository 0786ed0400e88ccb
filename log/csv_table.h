#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Comma-separated values as RFC 4180 writes them: records end with CR LF; a cell holding a
// comma, a double quote, a CR or an LF is put in double quotes, a quote inside doubled. What a
// quoted cell holds is kept byte for byte, line breaks included.

// A cell of text a person typed. A spreadsheet takes a cell that begins with "=", "+", "-",
// "@", a tab or a CR for a formula; such a cell is written with a "'" in front, which
// spreadsheets show as text. A cell that begins with "'" gets one more, so that reading takes
// exactly one off (TextFromCell).
std::string GuardedText(std::string_view text);
// The text a guarded cell was written from.
std::string TextFromCell(std::string_view cell);

// One record's line: the cells quoted where they must be, joined by commas, and CR LF.
std::string CsvRecord(const std::vector<std::string>& cells);

struct CsvRecordRead {
  std::size_t line = 0;  // the line the record starts on, from 1
  std::vector<std::string> cells;
};

struct CsvRead {
  std::vector<CsvRecordRead> records;
  // Empty when the whole text was read; else "line n: what", and `records` holds the records
  // before it.
  std::string error;
};

// Reads every record. Lines may end with CR LF, LF or CR; a UTF-8 byte-order mark at the
// start is skipped; a last record without a line end is kept; blank lines are skipped. A
// quote inside an unquoted cell, text after a closing quote, or a quoted cell that runs to
// the end of the text is an error.
CsvRead ReadCsv(std::string_view text);
