#include "map/cursor_readout.h"

#include <charconv>
#include <cmath>

#include "features/moon_projection.h"

namespace CursorReadout {
namespace {
constexpr int kSignificantDigits = 7;  // what a single-precision value holds

// Fixed-point text with a point whatever the user's locale.
std::string FixedText(double value, int decimals) {
  char text[400];  // room for any double in full
  const std::to_chars_result written =
      std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  return written.ec == std::errc() ? std::string(text, written.ptr) : std::string();
}

// "N 12.3" style: the letter follows the sign of the value as shown, so 0.0 is never "S".
std::string SideText(double value, const char* positive, const char* negative) {
  const double tenths = std::round(value * 10.0);
  return std::string(tenths < 0 ? negative : positive) + FixedText(std::fabs(tenths) / 10.0, 1);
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
  std::string result = FixedText(static_cast<double>(single), decimals);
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
