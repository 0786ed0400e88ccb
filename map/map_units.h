#pragma once

// The canvas's own coordinates: 15 twips per unit across and 14.85185 down, origin at the
// top-left, y downwards. At 96 logical dots per inch one unit is one pixel across and
// 0.990 pixel down; the device pixel ratio of a high-density screen multiplies both, and so
// does the view scale of an enlarged window (2 for a map drawn at twice its designed size).
class MapUnits {
 public:
  static constexpr double kTwipsPerUnitX = 15.0;      // designed scale across
  static constexpr double kTwipsPerUnitY = 14.85185;  // designed scale down
  static constexpr double kTwipsPerInch = 1440.0;
  static constexpr double kDesignDpi = 96.0;  // the screens the map was drawn for
  // Canvas extent in units (6375 x 6045 twips).
  static constexpr double kWidthUnits = 425.0;
  static constexpr double kHeightUnits = 407.0;

  // Non-finite or non-positive values fall back to the design screen.
  MapUnits(double logicalDpi = kDesignDpi, double devicePixelRatio = 1.0, double viewScale = 1.0);

  double LogicalDpi() const { return logicalDpi_; }
  double DevicePixelRatio() const { return devicePixelRatio_; }
  double ViewScale() const { return viewScale_; }
  // Device pixels per pixel of the designed map: the picture grid the overlays are laid on.
  double DevicePerDesignPixel() const { return devicePixelRatio_ * viewScale_; }

  // Units to device pixels (of the canvas's persistent image).
  double ToDeviceX(double x) const { return x * deviceX_; }
  double ToDeviceY(double y) const { return y * deviceY_; }

  // Logical (widget) pixels to units, as mouse positions arrive.
  double FromLogicalX(double px) const { return px * devicePixelRatio_ / deviceX_; }
  double FromLogicalY(double px) const { return px * devicePixelRatio_ / deviceY_; }

  // Vertical units per horizontal unit of the same screen length; radii are measured across.
  static constexpr double kVerticalPerHorizontal = kTwipsPerUnitX / kTwipsPerUnitY;

 private:
  double logicalDpi_;
  double devicePixelRatio_;
  double viewScale_;
  double deviceX_;  // device pixels per unit across
  double deviceY_;  // device pixels per unit down
};
