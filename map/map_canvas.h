#pragma once

#include <QFont>
#include <QImage>
#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "map/elliptic_arc.h"
#include "map/map_drawing.h"
#include "map/map_units.h"

// The map canvas. Its content (background picture plus everything drawn on it) lives in a
// persistent image in device pixels that the widget repaints from; drawings stay until the
// background picture is replaced. Positions are map units (MapUnits). At a view scale above 1
// (an enlarged window) the same content is drawn that much larger: the drawings since the
// picture was set are kept as a list and drawn again at the new scale.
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

  // Draws everything `scale` times its designed size (1 as designed); the widget's own size is
  // its owner's to set. Map positions, hover and clicks keep their meaning.
  void SetViewScale(double scale);
  double ViewScale() const { return scale_.ViewScale(); }
  // Makes the default picture at a device factor above 1 (device pixels per designed pixel);
  // asked once per factor, the answer kept. A null answer, or none set, enlarges it smoothly,
  // as every other picture is.
  using Enlarger = std::function<QImage(const QImage& picture, double factor)>;
  void SetDefaultEnlarger(Enlarger enlarger);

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
  // A drawing since the picture was set, to draw again at another scale.
  struct Drawing {
    enum class Kind { Line, Box, Arc, Print } kind = Kind::Line;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Rgb colour{};
    EllipticArc arc;
    std::string text;
    UnitPoint at;
    double fontPoints = kStartFontPoints;
  };
  void NewImage();
  void DrawBackground();
  void Draw(const Drawing& drawing);
  void Keep(Drawing drawing);
  void Segment(Drawing::Kind kind, double x1, double y1, double x2, double y2, Rgb colour);
  static std::string Key(const Drawing& drawing);
  // The picture drawn at one picture pixel per designed pixel on a fresh device image.
  QImage DevicePicture(const QImage& picture);
  // The default picture at the device factor, sharp where an enlarger is set.
  const QImage& EnlargedDefault(double factor);
  // The shading in device pixels, over the sharp default picture where there is one.
  QImage ShadedDevice();
  void UpdateShadingApplies();
  // The logical pixel a map position falls in, and its top-left device pixel.
  QPoint LogicalPixel(double x, double y) const;
  QPoint Device(double x, double y) const;
  // Where a stroke through that logical pixel runs, in device coordinates: its centre.
  QPointF StrokePoint(double x, double y) const;
  static QFont CanvasFont(double points);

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
  std::vector<Drawing> drawings_;
  std::size_t keepLimit_ = 4096;  // before repeated drawings are let go
  QImage shadedPicture_;          // the shading as given, to draw again at another scale
  double viewScale_ = 1.0;
  Enlarger enlarger_;
  std::map<long, QImage> enlargedDefaults_;  // by device factor in hundredths
};
