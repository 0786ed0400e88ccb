/*
 * Turns Qt text into plain ASCII bytes. Fold decomposes the text canonically, keeps ASCII code
 * units and drops non-spacing marks. It maps a fixed set of other characters through the
 * replacement table and fails on the first character none of these covers. IsPrintable checks a
 * finished byte string on its own.
 */
#include "tools/textdata/ascii_text.h"

#include <array>

namespace {

// Letters and signs that no accent-stripping reaches.
struct Replacement {
  char16_t from;
  const char* to;
};
constexpr std::array<Replacement, 24> kReplacements{{
    {u'\u00DF', "ss"}, {u'\u00C6', "AE"}, {u'\u00E6', "ae"}, {u'\u00D8', "O"}, {u'\u00F8', "o"},
    {u'\u0152', "OE"}, {u'\u0153', "oe"}, {u'\u0141', "L"},  {u'\u0142', "l"}, {u'\u0110', "D"},
    {u'\u0111', "d"},  {u'\u00D0', "D"},  {u'\u00F0', "d"},  {u'\u0131', "i"}, {u'\u2018', "'"},
    {u'\u2019', "'"},  {u'\u02BB', "'"},  {u'\u02BC', "'"},  {u'\u201C', "'"}, {u'\u201D', "'"},
    {u'\u2013', "-"},  {u'\u2014', "-"},  {u'\u2212', "-"},  {u'\u00A0', " "},
}};

}  // namespace

namespace AsciiText {

std::optional<std::string> Fold(const QString& text, QString* offending) {
  // Canonical decomposition splits "é" into "e" and a combining accent, which is dropped.
  const QString decomposed = text.normalized(QString::NormalizationForm_D);
  std::string out;
  out.reserve(static_cast<std::size_t>(decomposed.size()));
  for (const QChar c : decomposed) {
    const char16_t code = c.unicode();
    if (code < 0x80) {
      out.push_back(static_cast<char>(code));
      continue;
    }
    // This runs only after the ASCII test, so the accent split from "é" is skipped while its base
    // "e" has already been kept.
    if (c.category() == QChar::Mark_NonSpacing) continue;
    bool replaced = false;
    for (const Replacement& r : kReplacements) {
      if (r.from == code) {
        out += r.to;
        replaced = true;
        break;
      }
    }
    if (!replaced) {
      // Only the first unmapped character is reported, and the partly built output is discarded.
      if (offending) *offending = QString(c);
      return std::nullopt;
    }
  }
  return out;
}

bool IsPrintable(const std::string& text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Tab is the only control byte allowed; 0x7F and every byte from 0x80 up fail too, so a UTF-8
    // lead byte such as 0xC3 is rejected.
    if (byte != '\t' && (byte < 0x20 || byte > 0x7E)) return false;
  }
  return true;
}

}  // namespace AsciiText
