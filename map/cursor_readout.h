#pragma once

#include <string>

// Texts about the point under the cursor on the whole-disc picture.
namespace CursorReadout {

// A coordinate in plain decimal form: no padding, no exponent, no trailing zeros, at most
// the seven significant digits a single-precision value carries ("48.47881", "237").
std::string PlainNumber(double value);

// "x - y" in plain decimal form.
std::string PositionText(double x, double y);

// Selenographic latitude and longitude under a map position, with side letters and one
// decimal: "S 43.2  W 11.4". Zero reads as north and east. Empty off the disc.
std::string SelenographicText(double x, double y);

}  // namespace CursorReadout
