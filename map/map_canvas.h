#pragma once

#include <QFont>
#include <QImage>
#include <QWidget>

#include <vector>

#include "map/elliptic_arc.h"
#include "map/map_drawing.h"
#include "map/map_units.h"

// The map canvas. Its content (background picture plus everything drawn on it) lives in a
// persistent image in device pixels that the widget repaints from; drawings stay until the
// background picture is replaced. Positions are map units (MapUnits).
class MapCanvas : public QWidget, public MapDrawing {
  Q_OBJECT

 public:
  static constexpr Rgb kStartForeColour{0, 255, 255};
  static constexpr double kStartFontPoints = 8.25;  // the window's font

  explicit MapCanvas(QWidget* parent = nullptr);

  // Replaces the background picture, shown at its own pixel size from the top-left corner;
  // every drawing is discarded. Fore colour, font size and text position stay.
  void SetPicture(const QImage& picture);

  // The picture the canvas returns to (the built-in whole disc); set once at start-up.
  void SetDefaultPicture(const QImage& picture);
  const QImage& DefaultPicture() const { return defaultPicture_; }
  // Makes the default picture the background again, discarding every drawing.
  void RestoreDefaultMap();

  // Display-only shading of one background picture: while the background is `source`, the
  // pixels nothing has been drawn over show `shaded` (same size) instead. The persistent image,
  // and so every drawing, reading and hit test, stays as it is. A null `source` ends it.
  void SetBackgroundShading(const QImage& source, const QImage& shaded);
  bool ShadingShown() const { return shadingApplies_; }
  // What the canvas puts on the screen, in device pixels.
  QImage ShownImage() const;

  // The persistent image, in device pixels.
  const QImage& Image() const { return image_; }
  const MapUnits& Scale() const { return scale_; }
  // The colour of the persistent image at a map position.
  QColor PixelAt(double x, double y) const;
  UnitPoint TextPosition() const { return textPosition_; }

  // A mark laid over the picture but not part of it: painted at every repaint until
  // cleared or the picture is replaced. Polylines in map units.
  using Strokes = std::vector<std::vector<UnitPoint>>;
  void SetMarker(Strokes strokes);
  void ClearMarker();
  const Strokes& Marker() const { return marker_; }

  // MapDrawing
  void SetForeColour(Rgb colour) override { foreColour_ = colour; }
  Rgb ForeColour() const override { return foreColour_; }
  void SetFontSize(double points) override;
  double FontSize() const override { return fontPoints_; }
  using MapDrawing::Line;
  void Line(double x1, double y1, double x2, double y2, Rgb colour) override;
  void Box(double x1, double y1, double x2, double y2, Rgb colour) override;
  void Arc(const EllipticArc& arc, Rgb colour) override;
  void Print(const std::string& text) override;
  void Repaint() override;

 signals:
  // Positions in map units; buttons and modifiers as the event gave them.
  void MouseMoved(double x, double y, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
  void MouseReleased(double x, double y, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
  void MouseLeft();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  void NewImage();
  // The picture drawn at one picture pixel per logical pixel on a fresh device image.
  QImage DevicePicture(const QImage& picture) const;
  void UpdateShadingApplies();
  // The logical pixel a map position falls in, and its top-left device pixel.
  QPoint LogicalPixel(double x, double y) const;
  QPoint Device(double x, double y) const;
  // Where a stroke through that logical pixel runs, in device coordinates: its centre.
  QPointF StrokePoint(double x, double y) const;
  QFont CanvasFont() const;

  MapUnits scale_;
  QImage image_;
  Rgb foreColour_ = kStartForeColour;
  double fontPoints_ = kStartFontPoints;
  UnitPoint textPosition_;
  QImage defaultPicture_;
  QImage background_;     // the picture last given to SetPicture
  QImage pristine_;       // the persistent image as the picture left it
  QImage shadingSource_;  // the background picture the shading belongs to
  QImage shadedDevice_;   // the shaded picture in device pixels
  bool shadingApplies_ = false;
  Strokes marker_;
};
