#include "map/map_canvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <cmath>
#include <utility>

#include "widgets/fonts.h"
#include "widgets/twips.h"

namespace {
constexpr double kMetresPerInch = 0.0254;
// The located-feature mark: bright yellow on a dark edge, legible on any part of the disc.
const QColor kMarkerColour(255, 255, 0);
const QColor kMarkerEdge(0, 0, 0);
constexpr double kMarkerEdgeWidth = 3.0;  // logical pixels
// Arc points no further apart than this many pixels make a gap-free curve.
constexpr double kArcStepPixels = 0.75;

QColor ToQColor(Rgb colour) {
  return QColor(colour.r, colour.g, colour.b);
}
}  // namespace

MapCanvas::MapCanvas(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
  NewImage();
}

void MapCanvas::NewImage() {
  scale_ = MapUnits(Twips::LogicalDpi(), devicePixelRatioF());
  const int width = static_cast<int>(std::lround(scale_.ToDeviceX(MapUnits::kWidthUnits)));
  const int height = static_cast<int>(std::lround(scale_.ToDeviceY(MapUnits::kHeightUnits)));
  image_ = QImage(width, height, QImage::Format_RGB32);
  // Point sizes of the canvas font follow the screen's logical resolution.
  const int dotsPerMetre = static_cast<int>(
      std::lround(scale_.LogicalDpi() * scale_.DevicePixelRatio() / kMetresPerInch));
  image_.setDotsPerMeterX(dotsPerMetre);
  image_.setDotsPerMeterY(dotsPerMetre);
  image_.fill(Qt::black);
}

void MapCanvas::SetPicture(const QImage& picture) {
  NewImage();
  marker_.clear();  // it marks a place on the picture it was set over
  if (!picture.isNull()) {
    QPainter painter(&image_);
    const double ratio = scale_.DevicePixelRatio();
    // One picture pixel per logical pixel: the overlays are laid out on the picture's grid.
    painter.drawImage(QRectF(0, 0, picture.width() * ratio, picture.height() * ratio), picture);
  }
  background_ = picture;
  pristine_ = image_;
  UpdateShadingApplies();
  update();
}

QImage MapCanvas::DevicePicture(const QImage& picture) const {
  QImage device(image_.size(), QImage::Format_RGB32);
  device.fill(Qt::black);
  QPainter painter(&device);
  const double ratio = scale_.DevicePixelRatio();
  painter.drawImage(QRectF(0, 0, picture.width() * ratio, picture.height() * ratio), picture);
  return device;
}

void MapCanvas::SetDefaultPicture(const QImage& picture) {
  // Kept in the canvas's own format: the shading test compares it with the background on
  // every relight, and same-format copies share their data and compare at once.
  defaultPicture_ = picture.convertToFormat(QImage::Format_RGB32);
}

void MapCanvas::RestoreDefaultMap() {
  SetPicture(defaultPicture_);
}

void MapCanvas::SetBackgroundShading(const QImage& source, const QImage& shaded) {
  // Compared by content: the same picture may arrive in another pixel format.
  shadingSource_ = source.convertToFormat(QImage::Format_RGB32);
  shadedDevice_ = source.isNull() || shaded.isNull() ? QImage() : DevicePicture(shaded);
  UpdateShadingApplies();
  update();
}

void MapCanvas::UpdateShadingApplies() {
  shadingApplies_ = !shadedDevice_.isNull() && shadedDevice_.size() == image_.size() &&
                    !background_.isNull() && background_.size() == shadingSource_.size() &&
                    background_.convertToFormat(QImage::Format_RGB32) == shadingSource_;
}

QImage MapCanvas::ShownImage() const {
  if (!shadingApplies_ || pristine_.size() != image_.size()) return image_;
  QImage shown = image_.copy();
  for (int y = 0; y < shown.height(); ++y) {
    QRgb* out = reinterpret_cast<QRgb*>(shown.scanLine(y));
    const QRgb* clean = reinterpret_cast<const QRgb*>(pristine_.constScanLine(y));
    const QRgb* shaded = reinterpret_cast<const QRgb*>(shadedDevice_.constScanLine(y));
    for (int x = 0; x < shown.width(); ++x) {
      // Untouched background shows shaded; overlays keep their own colours.
      if (out[x] == clean[x]) out[x] = shaded[x];
    }
  }
  return shown;
}

QColor MapCanvas::PixelAt(double x, double y) const {
  const QPoint point = Device(x, y);
  if (!image_.rect().contains(point)) return QColor();
  return image_.pixelColor(point);
}

void MapCanvas::SetFontSize(double points) {
  if (std::isfinite(points) && points > 0) fontPoints_ = points;
}

QPoint MapCanvas::LogicalPixel(double x, double y) const {
  const double ratio = scale_.DevicePixelRatio();
  return QPoint(static_cast<int>(std::lround(scale_.ToDeviceX(x) / ratio)),
                static_cast<int>(std::lround(scale_.ToDeviceY(y) / ratio)));
}

QPoint MapCanvas::Device(double x, double y) const {
  const QPointF logical = LogicalPixel(x, y);
  return (logical * scale_.DevicePixelRatio()).toPoint();
}

QPointF MapCanvas::StrokePoint(double x, double y) const {
  const QPointF logical = LogicalPixel(x, y);
  return (logical + QPointF(0.5, 0.5)) * scale_.DevicePixelRatio();
}

QFont MapCanvas::CanvasFont() const {
  QFont font = Fonts::Window(fontPoints_);
  // Crisp one-colour text, as on the 256-colour picture.
  font.setStyleStrategy(QFont::NoAntialias);
  return font;
}

namespace {
// Lines are one logical pixel wide and aliased, so they land on whole pixels as the
// pictures' own lines do.
void StrokePolyline(QImage& image, const QPolygonF& points, Rgb colour, double ratio) {
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  const int width = std::max(1, static_cast<int>(std::lround(ratio)));
  painter.setPen(QPen(ToQColor(colour), width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter.setBrush(Qt::NoBrush);
  if (points.size() == 1) {
    painter.drawPoint(points.front());
  } else {
    painter.drawPolyline(points);
  }
}
}  // namespace

void MapCanvas::Line(double x1, double y1, double x2, double y2, Rgb colour) {
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
  if (x1 != x2 || y1 != y2) {
    StrokePolyline(image_, QPolygonF({StrokePoint(x1, y1), StrokePoint(x2, y2)}), colour,
                   scale_.DevicePixelRatio());
    update();
  }
  textPosition_ = {x2, y2};
}

void MapCanvas::Box(double x1, double y1, double x2, double y2, Rgb colour) {
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
  if (x1 != x2 || y1 != y2) {
    const QPointF a = StrokePoint(x1, y1);
    const QPointF b = StrokePoint(x2, y2);
    // A box of zero width or height is the straight line between its corners.
    const QPolygonF outline =
        (a.x() == b.x() || a.y() == b.y())
            ? QPolygonF({a, b})
            : QPolygonF({a, QPointF(b.x(), a.y()), b, QPointF(a.x(), b.y()), a});
    StrokePolyline(image_, outline, colour, scale_.DevicePixelRatio());
    update();
  }
  textPosition_ = {x2, y2};
}

void MapCanvas::Arc(const EllipticArc& arc, Rgb colour) {
  const double unitsPerLogicalPixel = scale_.DevicePixelRatio() / scale_.ToDeviceX(1.0);
  const std::vector<UnitPoint> samples = arc.Sample(kArcStepPixels * unitsPerLogicalPixel);
  if (samples.empty()) return;
  QPolygonF points;
  points.reserve(static_cast<int>(samples.size()));
  for (const UnitPoint& sample : samples) {
    const QPointF point = StrokePoint(sample.x, sample.y);
    if (points.isEmpty() || points.back() != point) points.append(point);
  }
  StrokePolyline(image_, points, colour, scale_.DevicePixelRatio());
  update();
}

void MapCanvas::Print(const std::string& text) {
  QPainter painter(&image_);
  painter.setFont(CanvasFont());
  painter.setPen(ToQColor(foreColour_));
  const QPoint at = Device(textPosition_.x, textPosition_.y);
  // Top-left corner at the text position; long enough for any line, clipped at the edge.
  const QRect box(at, QSize(image_.width() + 1, image_.height() + 1));
  painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                   QString::fromUtf8(text.c_str()));
  update();
}

void MapCanvas::Repaint() {
  update();
}

void MapCanvas::SetMarker(Strokes strokes) {
  marker_ = std::move(strokes);
  update();
}

void MapCanvas::ClearMarker() {
  if (marker_.empty()) return;
  marker_.clear();
  update();
}

void MapCanvas::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  const double ratio = scale_.DevicePixelRatio();
  const QRectF target(0, 0, image_.width() / ratio, image_.height() / ratio);
  painter.drawImage(target, shadingApplies_ ? ShownImage() : image_);
  if (marker_.empty()) return;
  std::vector<QPolygonF> lines;
  for (const std::vector<UnitPoint>& stroke : marker_) {
    QPolygonF line;
    for (const UnitPoint& point : stroke) line.append(StrokePoint(point.x, point.y) / ratio);
    lines.push_back(line);
  }
  painter.setRenderHint(QPainter::Antialiasing, false);  // whole pixels, as the overlays draw
  for (const auto& [colour, width] :
       {std::pair{kMarkerEdge, kMarkerEdgeWidth}, std::pair{kMarkerColour, 1.0}}) {
    painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const QPolygonF& line : lines) painter.drawPolyline(line);
  }
}

void MapCanvas::mouseMoveEvent(QMouseEvent* event) {
  const QPointF at = event->position();
  emit MouseMoved(scale_.FromLogicalX(at.x()), scale_.FromLogicalY(at.y()), event->buttons(),
                  event->modifiers());
}

void MapCanvas::mouseReleaseEvent(QMouseEvent* event) {
  const QPointF at = event->position();
  // Only a release over the canvas selects; a drag that ends elsewhere does not.
  if (!rect().contains(at.toPoint())) return;
  emit MouseReleased(scale_.FromLogicalX(at.x()), scale_.FromLogicalY(at.y()), event->button(),
                     event->modifiers());
}

void MapCanvas::leaveEvent(QEvent* event) {
  emit MouseLeft();
  QWidget::leaveEvent(event);
}
