#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Window geometry is laid out in twips, 1440 to the logical inch. At 96 logical dots per inch
// that is 15 twips to a pixel; Qt's device pixel ratio takes care of high-density screens.
namespace Twips {

constexpr double kPerInch = 1440.0;

// Logical dots per inch of the primary screen (96 when there is none).
double LogicalDpi();

int ToPixels(double twips);
double FromPixels(int pixels);
QRect Rect(int left, int top, int width, int height);
QSize Size(int width, int height);

}  // namespace Twips
