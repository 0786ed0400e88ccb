/*
 * Converts twips to pixels and back at the primary screen's logical DPI, using 1440 twips to the
 * inch. The DPI is read on every call, so a change of primary screen is picked up.
 */
#include "widgets/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace Twips {

double LogicalDpi() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // With no screen, or a non-positive DPI, 96 is used.
  const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
  return dpi > 0 ? dpi : 96.0;
}

int ToPixels(double twips) {
  // At 96 dpi, 1440 twips gives 96 pixels, and 100 twips gives 6.67 pixels, which rounds to 7.
  return static_cast<int>(std::lround(twips * LogicalDpi() / kPerInch));
}

double FromPixels(int pixels) {
  // The result is not rounded, so fractional twips are kept.
  return pixels * kPerInch / LogicalDpi();
}

QRect Rect(int left, int top, int width, int height) {
  return QRect(ToPixels(left), ToPixels(top), ToPixels(width), ToPixels(height));
}

QSize Size(int width, int height) {
  return QSize(ToPixels(width), ToPixels(height));
}

}  // namespace Twips
