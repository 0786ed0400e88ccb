#pragma once

#include "text/file_bytes.h"  // the readers of this syntax take their bytes from it

#include <cstddef>
#include <optional>
#include <string>

// Reads the comma-and-line-end separated text fields of the location list and the
// captions file, one after another from the start.
//
// - A field ends at a comma or at a line end (CR LF, LF alone or CR alone).
// - Blanks (spaces and tabs) before a field are skipped, and so are blank lines: a line end
//   only closes the field before it, so empty lines hold no fields. An empty field comes
//   from a comma: "a,,b" and "a,<line end>b" both give "a", "", "b".
// - A field that begins with a double quote runs to the next double quote, line ends and
//   commas included; the quotes are not part of the value. Anything between the closing
//   quote and the next separator is dropped. A quote never closed runs to the end of the
//   text.
// - Any other field runs to the next comma or line end; blanks before that separator are
//   not part of the value.
// - Values are the file's own single-byte (Latin-1) text, unchanged.
class SequentialFieldReader {
 public:
  explicit SequentialFieldReader(std::string bytes);

  // The next field, or nothing once AtEnd().
  std::optional<std::string> Next();

  // True when no field is left: only blanks and line ends remain (so a missing or an extra
  // final line end makes no difference), and the last field did not end with a comma.
  bool AtEnd() const;

 private:
  void SkipBlanks();
  void SkipBlanksAndLineEnds();
  // Consumes one separator (comma or one line end) if one stands at the cursor.
  void ConsumeSeparator();

  std::string bytes_;
  std::size_t pos_ = 0;
  bool fieldOwedAfterComma_ = false;
};
