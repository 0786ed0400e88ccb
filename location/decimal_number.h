#pragma once

#include <optional>
#include <string>
#include <string_view>

// Decimal numbers as the location texts hold them, independent of the user's locale.

// A whole text that is one decimal number: blanks around it, an optional "+" or "-", digits
// with at most one point ("12", "-9.5", ".5", "7."). No exponent, no thousands separator, no
// decimal comma; anything else (an empty text, a sign alone, two signs) is not a number.
std::optional<double> ParseDecimalNumber(std::string_view text);

// The shortest plain form of a number to six decimals: "10", "-9.5", "5.75", "0" (never "-0").
std::string PlainNumberText(double value);

// A number with exactly the given decimals: FixedNumberText(33.8667, 2) is "33.87".
std::string FixedNumberText(double value, int decimals);

// The text without the blanks around it.
std::string_view TrimBlanks(std::string_view text);
