/*
 * Splits a byte string into fields with one cursor. After each field, ConsumeSeparator takes at
 * most one comma or line end and records whether it took a comma. Next and AtEnd both read that
 * flag, so a trailing comma still owes one more field.
 */
#include "text/sequential_fields.h"

#include <utility>

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
bool IsLineEnd(char c) {
  return c == '\r' || c == '\n';
}
bool IsSeparator(char c) {
  return c == ',' || IsLineEnd(c);
}

}  // namespace

SequentialFieldReader::SequentialFieldReader(std::string bytes) : bytes_(std::move(bytes)) {}

bool SequentialFieldReader::AtEnd() const {
  // A trailing comma owes an empty field even when only blanks follow: "a," gives "a" and then "".
  if (fieldOwedAfterComma_) return false;
  for (std::size_t i = pos_; i < bytes_.size(); ++i) {
    if (!IsBlank(bytes_[i]) && !IsLineEnd(bytes_[i])) return false;
  }
  return true;
}

std::optional<std::string> SequentialFieldReader::Next() {
  if (AtEnd()) return std::nullopt;
  // After a comma a line end closes an empty field; otherwise blank lines are skipped.
  if (fieldOwedAfterComma_) {
    SkipBlanks();
  } else {
    SkipBlanksAndLineEnds();
  }
  fieldOwedAfterComma_ = false;

  std::string value;
  if (pos_ < bytes_.size() && bytes_[pos_] == '"') {
    const std::size_t start = pos_ + 1;
    const std::size_t close = bytes_.find('"', start);
    // An unclosed quote takes the rest of the text and leaves no separator to consume.
    if (close == std::string::npos) {
      value = bytes_.substr(start);
      pos_ = bytes_.size();
      return value;
    }
    value = bytes_.substr(start, close - start);
    pos_ = close + 1;
    while (pos_ < bytes_.size() && !IsSeparator(bytes_[pos_])) ++pos_;
  } else {
    const std::size_t start = pos_;
    while (pos_ < bytes_.size() && !IsSeparator(bytes_[pos_])) ++pos_;
    std::size_t end = pos_;
    while (end > start && IsBlank(bytes_[end - 1])) --end;
    value = bytes_.substr(start, end - start);
  }
  ConsumeSeparator();
  return value;
}

void SequentialFieldReader::SkipBlanks() {
  while (pos_ < bytes_.size() && IsBlank(bytes_[pos_])) ++pos_;
}

void SequentialFieldReader::SkipBlanksAndLineEnds() {
  while (pos_ < bytes_.size() && (IsBlank(bytes_[pos_]) || IsLineEnd(bytes_[pos_]))) ++pos_;
}

void SequentialFieldReader::ConsumeSeparator() {
  if (pos_ >= bytes_.size()) return;
  const char c = bytes_[pos_];
  if (c == ',') {
    ++pos_;
    fieldOwedAfterComma_ = true;
  } else if (c == '\r') {
    ++pos_;
    // CR LF counts as one line end, so it never closes two fields.
    if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
  } else if (c == '\n') {
    ++pos_;
  }
}
