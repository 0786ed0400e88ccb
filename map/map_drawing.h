#pragma once

#include <string>

#include "map/elliptic_arc.h"

struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;
  bool operator==(const Rgb& other) const { return r == other.r && g == other.g && b == other.b; }
  bool operator!=(const Rgb& other) const { return !(*this == other); }
};

// The drawing operations of the map canvas, in map units. The canvas keeps a fore colour,
// a font size and a text position from one call to the next; every line or box moves the
// text position to its second corner, and text is printed with its top-left corner there.
class MapDrawing {
 public:
  virtual ~MapDrawing() = default;

  virtual void SetForeColour(Rgb colour) = 0;
  virtual Rgb ForeColour() const = 0;
  virtual void SetFontSize(double points) = 0;
  virtual double FontSize() const = 0;

  // A one-pixel solid line; zero length only moves the text position.
  virtual void Line(double x1, double y1, double x2, double y2, Rgb colour) = 0;
  // A line in the fore colour.
  void Line(double x1, double y1, double x2, double y2) { Line(x1, y1, x2, y2, ForeColour()); }
  // A one-pixel box outline; corners in any order, a box of zero size only moves the text
  // position, one of zero width or height is a straight line.
  virtual void Box(double x1, double y1, double x2, double y2, Rgb colour) = 0;
  virtual void Arc(const EllipticArc& arc, Rgb colour) = 0;
  // UTF-8 text in the fore colour, no background box.
  virtual void Print(const std::string& text) = 0;
  // Shows the persistent image again; erases nothing.
  virtual void Repaint() = 0;
};
