/*
 * Builds every font from one family with a sans-serif style hint, so the system picks a sans face
 * where that family is absent. The three entry points differ only in their defaults.
 */
#include "widgets/fonts.h"

namespace {
QFont Make(const char* family, double pointSize, bool bold) {
  QFont font(QString::fromLatin1(family));
  font.setStyleHint(QFont::SansSerif);
  // Fractional sizes such as 8.25 are kept and not rounded to whole points.
  font.setPointSizeF(pointSize);
  font.setBold(bold);
  return font;
}
}  // namespace

namespace Fonts {

QFont Window(double pointSize, bool bold) {
  return Make("Liberation Sans", pointSize, bold);
}

QFont Small(double pointSize) {
  return Make("Liberation Sans", pointSize, false);
}

QFont Arial(double pointSize, bool bold) {
  return Make("Liberation Sans", pointSize, bold);
}

}  // namespace Fonts
