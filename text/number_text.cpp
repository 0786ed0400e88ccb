/*
 * Converts doubles to and from the program's number texts with std::to_chars and std::from_chars,
 * which ignore the locale, so the point is always ".". The writers place the point themselves from
 * scientific digits or use fixed format, so no exponent appears. The lenient reader gathers usable
 * characters up to the first it cannot use, while the strict one rejects a whole text on any stray
 * character before converting.
 */
#include "text/number_text.h"

#include <array>
#include <charconv>
#include <cmath>

namespace {

constexpr int kSignificantDigits = 15;  // what a double carries reliably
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

std::string NumberText(double x) {
  if (!std::isfinite(x)) return std::string();
  // The sign takes one character, blank or minus; -0.0 is not below zero and gets the blank,
  // giving " 0".
  std::string text = x < 0 ? "-" : " ";
  const double magnitude = std::fabs(x);
  if (magnitude == 0.0) return text + "0";

  // Scientific form gives the correctly rounded digits and where the point goes; to_chars
  // ignores the user's locale, which would otherwise turn the point into a comma.
  char buffer[64];
  // A precision of 14 after the point gives 15 significant digits: 0.47 becomes
  // "4.70000000000000e-01", so the digits are "470000000000000" and the exponent is -1.
  const std::to_chars_result written =
      std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific,
                    kSignificantDigits - 1);
  const char* const end = written.ptr;
  std::string digits;
  const char* p = buffer;
  for (; p != end && *p != 'e'; ++p) {
    if (*p != '.') digits += *p;
  }
  int exponent = 0;
  if (p != end) {
    ++p;
    if (p != end && *p == '+') ++p;
    std::from_chars(p, end, exponent);
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  // The exponent gives the count of digits before the point. For 0.47 the exponent -1 gives 0, so
  // "." is followed directly by "47". For 12.5 there are two whole digits, giving "12.5". For 9e20
  // there are 21 whole digits but one digit, so twenty zeros follow.
  const int wholeDigits = exponent + 1;
  const int digitCount = static_cast<int>(digits.size());
  if (wholeDigits <= 0) {
    text += '.';
    text.append(static_cast<std::size_t>(-wholeDigits), '0');
    text += digits;
  } else if (wholeDigits >= digitCount) {
    text += digits;
    text.append(static_cast<std::size_t>(wholeDigits - digitCount), '0');
  } else {
    text += digits.substr(0, static_cast<std::size_t>(wholeDigits));
    text += '.';
    text += digits.substr(static_cast<std::size_t>(wholeDigits));
  }
  return text;
}

double ReadNumber(const std::string& text) {
  std::string number;
  bool negative = false;
  bool signAllowed = true;
  bool pointSeen = false;
  bool digitSeen = false;
  for (char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
    // A sign counts only as the first non-blank character; any later sign ends the reading, so
    // "1-2" gives 1.
    if (signAllowed && (c == '-' || c == '+')) {
      negative = c == '-';
    } else if (c >= '0' && c <= '9') {
      number += c;
      digitSeen = true;
    } else if (c == '.' && !pointSeen) {
      number += c;
      pointSeen = true;
    } else {
      break;
    }
    signAllowed = false;
  }
  // No digit at all, as in "", "-" or ".", gives 0 without calling from_chars.
  if (!digitSeen) return 0.0;
  double value = 0.0;
  // The collected text holds only digits and at most one point, possibly leading or trailing: ".4"
  // gives 0.4 and "9." gives 9.
  std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::fixed);
  return negative ? -value : value;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<double> ParseDecimalNumber(std::string_view text) {
  text = TrimBlanks(text);
  bool negative = false;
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
  // A sign alone, a lone point and "1.2.3" are refused here.
  if (digits == 0 || points > 1) return std::nullopt;

  double value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  // An unconverted rest, a conversion error such as a value out of range, or a non-finite result
  // all make the text no number.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

std::string FixedNumberText(double value, int decimals) {
  if (!std::isfinite(value)) return std::string();
  // kTextRoom holds the largest double in fixed form, about 309 whole digits, with room for
  // decimals; a request that does not fit makes to_chars fail and gives an empty text.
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
    const std::size_t last = text.find_last_not_of('0');
    // Trailing zeros go, and so does the point when nothing follows it: "10.000000" becomes "10",
    // and "5.750000" becomes "5.75".
    text.erase(last == point ? point : last + 1);
  }
  return text;
}
