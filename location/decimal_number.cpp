/*
 * Reads and writes decimal text without the locale. ParseDecimalNumber vets every character
 * itself, then hands the unsigned digits to from_chars in fixed format. The writers use to_chars
 * with a set number of decimals, and PlainNumberText then trims the trailing zeros.
 */
#include "location/decimal_number.h"

#include <array>
#include <charconv>
#include <cmath>

namespace {

// Six decimals: finer than any zone, latitude or longitude the dialog takes.
constexpr int kPlainDecimals = 6;
// Room for any double written out in full with six decimals.
constexpr std::size_t kTextRoom = 400;

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<double> ParseDecimalNumber(std::string_view text) {
  text = TrimBlanks(text);
  bool negative = false;
  // The sign is taken off here because from_chars accepts "-" but not "+", so both signs get the
  // same treatment.
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int digits = 0;
  int points = 0;
  for (char c : text) {
    if (IsDigit(c)) {
      ++digits;
    } else if (c == '.') {
      ++points;
    } else {
      return std::nullopt;
    }
  }
  // Rejects "." alone, a bare sign left empty, and "1.2.3".
  if (digits == 0 || points > 1) return std::nullopt;

  double value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  // A digit run too large for a double makes from_chars report result_out_of_range.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  // "-0" yields negative zero.
  return negative ? -value : value;
}

std::string FixedNumberText(double value, int decimals) {
  if (!std::isfinite(value)) return std::string();
  std::array<char, kTextRoom> buffer{};
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                          std::chars_format::fixed, decimals);
  if (error != std::errc()) return std::string();
  std::string text(buffer.data(), end);
  // A value that rounds to zero is written without a sign.
  if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
  return text;
}

std::string PlainNumberText(double value) {
  std::string text = FixedNumberText(value, kPlainDecimals);
  const std::size_t point = text.find('.');
  if (point != std::string::npos) {
    // For example, "5.750000" keeps up to its last '5' and becomes "5.75". In "10.000000" the last
    // non-zero is the point itself, so the point goes too and "10" remains.
    const std::size_t last = text.find_last_not_of('0');
    text.erase(last == point ? point : last + 1);
  }
  return text;
}
