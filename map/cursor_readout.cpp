#include "map/cursor_readout.h"

#include <cmath>
#include <cstdio>

#include "map/moon_projection.h"

namespace CursorReadout {
namespace {
constexpr int kSignificantDigits = 7;  // what a single-precision value holds

// "N 12.3" style: the letter follows the sign of the value as shown, so 0.0 is never "S".
std::string SideText(double value, const char* positive, const char* negative) {
  const double tenths = std::round(value * 10.0);
  char digits[32];
  std::snprintf(digits, sizeof digits, "%.1f", std::fabs(tenths) / 10.0);
  return std::string(tenths < 0 ? negative : positive) + digits;
}
}  // namespace

std::string PlainNumber(double value) {
  if (!std::isfinite(value)) return std::string();
  const float single = static_cast<float>(value);
  const double magnitude = std::fabs(single);
  int integerDigits = 1;
  for (double bound = 10.0; magnitude >= bound && integerDigits < 40; bound *= 10.0) {
    ++integerDigits;
  }
  const int decimals = integerDigits >= kSignificantDigits ? 0 : kSignificantDigits - integerDigits;
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(single));
  std::string result(text);
  if (result.find('.') != std::string::npos) {
    while (result.back() == '0') result.pop_back();
    if (result.back() == '.') result.pop_back();
  }
  if (result == "-0") result = "0";
  return result;
}

std::string PositionText(double x, double y) {
  return PlainNumber(x) + " - " + PlainNumber(y);
}

std::string SelenographicText(double x, double y) {
  const std::optional<MoonProjection::Selenographic> point = MoonProjection::Unproject(x, y);
  if (!point) return std::string();
  return SideText(point->latitudeDeg, "N ", "S ") + "  " +
         SideText(point->longitudeDeg, "E ", "W ");
}

}  // namespace CursorReadout
