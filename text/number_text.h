#pragma once

#include <optional>
#include <string>
#include <string_view>

// Numbers as the program's texts and files write them: "." as the decimal point whatever the
// user's locale, never an exponent.

// The panel's text form of a number: a blank for x >= 0 or a minus sign, then the digits
// rounded to 15 significant digits, "." as the decimal point, trailing zeros and a bare point
// dropped, and no zero before the point of a value below 1 (0.47 -> " .47", 12.5 -> " 12.5",
// 9 -> " 9"). Never an exponent: tiny and huge numbers are written out in full, so cutting
// the text to its first few characters always keeps the leading digits. Non-finite input
// gives an empty text.
std::string NumberText(double x);

// Reads a number the way the panel texts are read back: blanks ignored anywhere, an optional
// sign, digits with at most one point, a missing whole part as 0 (" 12" -> 12, " 9." -> 9,
// " .4" -> 0.4). Reading stops at the first other character; no digits at all gives 0.
double ReadNumber(const std::string& text);

// A whole text that is one decimal number: blanks around it, an optional "+" or "-", digits
// with at most one point ("12", "-9.5", ".5", "7."). No exponent, no thousands separator, no
// decimal comma; anything else (an empty text, a sign alone, two signs) is not a number.
std::optional<double> ParseDecimalNumber(std::string_view text);

// The shortest plain form of a number to six decimals: "10", "-9.5", "5.75", "0" (never "-0").
std::string PlainNumberText(double value);

// A number with exactly the given decimals: FixedNumberText(33.8667, 2) is "33.87"; a value
// that rounds to zero has no sign ("0.00", never "-0.00"). Non-finite input gives "".
std::string FixedNumberText(double value, int decimals);

// The text without the blanks around it.
std::string_view TrimBlanks(std::string_view text);
