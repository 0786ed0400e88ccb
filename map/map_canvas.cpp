#include "map/map_canvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <unordered_set>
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
// A light share of 1 as stored in a colour channel: up to 255 / 64 brightening fits.
constexpr double kUnitLight = 64.0;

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
  scale_ = MapUnits(Twips::LogicalDpi(), devicePixelRatioF(), viewScale_);
  const int width = static_cast<int>(std::lround(scale_.ToDeviceX(MapUnits::kWidthUnits)));
  const int height = static_cast<int>(std::lround(scale_.ToDeviceY(MapUnits::kHeightUnits)));
  image_ = QImage(width, height, QImage::Format_RGB32);
  // Point sizes of the canvas font follow the screen's logical resolution.
  const int dotsPerMetre = static_cast<int>(
      std::lround(scale_.LogicalDpi() * scale_.DevicePerDesignPixel() / kMetresPerInch));
  image_.setDotsPerMeterX(dotsPerMetre);
  image_.setDotsPerMeterY(dotsPerMetre);
  image_.fill(Qt::black);
}

void MapCanvas::SetPicture(const QImage& picture) {
  marker_.clear();  // it marks a place on the picture it was set over
  drawings_.clear();
  background_ = picture;
  DrawBackground();
  UpdateShadingApplies();
  update();
}

void MapCanvas::DrawBackground() {
  NewImage();
  if (!background_.isNull()) image_ = DevicePicture(background_);
  pristine_ = image_;
}

const QImage& MapCanvas::EnlargedDefault(double factor) {
  const long key = std::lround(factor * 100.0);
  auto found = enlargedDefaults_.find(key);
  if (found == enlargedDefaults_.end()) {
    QImage enlarged = enlarger_ ? enlarger_(defaultPicture_, factor) : QImage();
    found = enlargedDefaults_.emplace(key, enlarged.convertToFormat(QImage::Format_RGB32)).first;
  }
  return found->second;
}

QImage MapCanvas::DevicePicture(const QImage& picture) {
  QImage device(image_.size(), QImage::Format_RGB32);
  device.setDotsPerMeterX(image_.dotsPerMeterX());
  device.setDotsPerMeterY(image_.dotsPerMeterY());
  device.fill(Qt::black);
  QPainter painter(&device);
  const double ratio = scale_.DevicePerDesignPixel();
  // One picture pixel per designed pixel: the overlays are laid out on the picture's grid.
  const QRectF target(0, 0, picture.width() * ratio, picture.height() * ratio);
  if (viewScale_ > 1.0 && picture.cacheKey() == defaultPicture_.cacheKey()) {
    const QImage& enlarged = EnlargedDefault(ratio);
    if (!enlarged.isNull()) {
      painter.drawImage(target, enlarged);
      return device;
    }
  }
  // Every other picture has no better source than itself.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, viewScale_ > 1.0);
  painter.drawImage(target, picture);
  return device;
}

void MapCanvas::SetDefaultPicture(const QImage& picture) {
  // Kept in the canvas's own format: the shading test compares it with the background on
  // every relight, and same-format copies share their data and compare at once.
  defaultPicture_ = picture.convertToFormat(QImage::Format_RGB32);
  enlargedDefaults_.clear();
}

void MapCanvas::SetDefaultEnlarger(Enlarger enlarger) {
  enlarger_ = std::move(enlarger);
  enlargedDefaults_.clear();
}

void MapCanvas::SetViewScale(double scale) {
  if (!std::isfinite(scale) || scale <= 0 || scale == viewScale_) return;
  viewScale_ = scale;
  DrawBackground();
  for (const Drawing& drawing : drawings_) Draw(drawing);
  shadedDevice_ = ShadedDevice();
  UpdateShadingApplies();
  update();
}

void MapCanvas::RestoreDefaultMap() {
  SetPicture(defaultPicture_);
}

void MapCanvas::SetBackgroundShading(const QImage& source, const QImage& shaded) {
  // Compared by content: the same picture may arrive in another pixel format.
  shadingSource_ = source.convertToFormat(QImage::Format_RGB32);
  shadedPicture_ = source.isNull() ? QImage() : shaded;
  shadedDevice_ = ShadedDevice();
  UpdateShadingApplies();
  update();
}

QImage MapCanvas::ShadedDevice() {
  if (shadedPicture_.isNull()) return QImage();
  const double factor = scale_.DevicePerDesignPixel();
  const bool sharp = viewScale_ > 1.0 && shadingSource_.size() == defaultPicture_.size() &&
                     shadedPicture_.size() == shadingSource_.size() &&
                     shadingSource_ == defaultPicture_ && !EnlargedDefault(factor).isNull();
  if (!sharp) return DevicePicture(shadedPicture_);
  // The light falls smoothly; the sharp picture under it keeps its detail. The light's share
  // of each channel is worked out on the designed grid, enlarged, and laid over the sharp disc.
  QImage light(shadedPicture_.size(), QImage::Format_RGB32);
  const QImage shaded = shadedPicture_.convertToFormat(QImage::Format_RGB32);
  const auto share = [](int from, int to) {
    if (from == 0) return static_cast<int>(kUnitLight);
    return std::min(255, static_cast<int>(std::lround(to * kUnitLight / from)));
  };
  for (int y = 0; y < light.height(); ++y) {
    const auto* before = reinterpret_cast<const QRgb*>(shadingSource_.constScanLine(y));
    const auto* after = reinterpret_cast<const QRgb*>(shaded.constScanLine(y));
    auto* out = reinterpret_cast<QRgb*>(light.scanLine(y));
    for (int x = 0; x < light.width(); ++x) {
      out[x] =
          qRgb(share(qRed(before[x]), qRed(after[x])), share(qGreen(before[x]), qGreen(after[x])),
               share(qBlue(before[x]), qBlue(after[x])));
    }
  }
  const QImage& enlarged = EnlargedDefault(factor);
  const QImage spread =
      light.scaled(enlarged.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const auto lit = [](int value, int part) {
    return std::min(255, static_cast<int>(std::lround(value * part / kUnitLight)));
  };
  QImage device(image_.size(), QImage::Format_RGB32);
  device.fill(Qt::black);
  const int rows = std::min(device.height(), enlarged.height());
  const int columns = std::min(device.width(), enlarged.width());
  for (int y = 0; y < rows; ++y) {
    const auto* base = reinterpret_cast<const QRgb*>(enlarged.constScanLine(y));
    const auto* part = reinterpret_cast<const QRgb*>(spread.constScanLine(y));
    auto* out = reinterpret_cast<QRgb*>(device.scanLine(y));
    for (int x = 0; x < columns; ++x) {
      out[x] = qRgb(lit(qRed(base[x]), qRed(part[x])), lit(qGreen(base[x]), qGreen(part[x])),
                    lit(qBlue(base[x]), qBlue(part[x])));
    }
  }
  return device;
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
  const double ratio = scale_.DevicePerDesignPixel();
  return QPoint(static_cast<int>(std::lround(scale_.ToDeviceX(x) / ratio)),
                static_cast<int>(std::lround(scale_.ToDeviceY(y) / ratio)));
}

QPoint MapCanvas::Device(double x, double y) const {
  const QPointF logical = LogicalPixel(x, y);
  return (logical * scale_.DevicePerDesignPixel()).toPoint();
}

QPointF MapCanvas::StrokePoint(double x, double y) const {
  const QPointF logical = LogicalPixel(x, y);
  return (logical + QPointF(0.5, 0.5)) * scale_.DevicePerDesignPixel();
}

QFont MapCanvas::CanvasFont(double points) {
  QFont font = Fonts::Window(points);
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
  Segment(Drawing::Kind::Line, x1, y1, x2, y2, colour);
}

void MapCanvas::Box(double x1, double y1, double x2, double y2, Rgb colour) {
  Segment(Drawing::Kind::Box, x1, y1, x2, y2, colour);
}

// A line or a box: nothing for a single point, and the text goes on from its far corner.
void MapCanvas::Segment(Drawing::Kind kind, double x1, double y1, double x2, double y2,
                        Rgb colour) {
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
  if (x1 != x2 || y1 != y2) {
    Drawing drawing;
    drawing.kind = kind;
    drawing.x1 = x1;
    drawing.y1 = y1;
    drawing.x2 = x2;
    drawing.y2 = y2;
    drawing.colour = colour;
    Draw(drawing);
    Keep(std::move(drawing));
    update();
  }
  textPosition_ = {x2, y2};
}

void MapCanvas::Arc(const EllipticArc& arc, Rgb colour) {
  Drawing drawing;
  drawing.kind = Drawing::Kind::Arc;
  drawing.arc = arc;
  drawing.colour = colour;
  Draw(drawing);
  Keep(std::move(drawing));
  update();
}

void MapCanvas::Print(const std::string& text) {
  Drawing drawing;
  drawing.kind = Drawing::Kind::Print;
  drawing.colour = foreColour_;
  drawing.text = text;
  drawing.at = textPosition_;
  drawing.fontPoints = fontPoints_;
  Draw(drawing);
  Keep(std::move(drawing));
  update();
}

void MapCanvas::Keep(Drawing drawing) {
  drawings_.push_back(std::move(drawing));
  if (drawings_.size() < keepLimit_) return;
  // An overlay chosen again and again draws the same lines again. Every drawing covers what
  // it covers in its own colour, so only the last of identical drawings matters: the earlier
  // ones go, and the picture drawn again is the same.
  std::unordered_set<std::string> seen;
  std::vector<Drawing> kept;
  for (auto it = drawings_.rbegin(); it != drawings_.rend(); ++it) {
    if (seen.insert(Key(*it)).second) kept.push_back(std::move(*it));
  }
  drawings_.assign(std::make_move_iterator(kept.rbegin()), std::make_move_iterator(kept.rend()));
  // Nothing repeated: no more room is made than the growth asks for.
  keepLimit_ = std::max(keepLimit_, 2 * drawings_.size());
}

std::string MapCanvas::Key(const Drawing& drawing) {
  const double numbers[] = {static_cast<double>(drawing.kind),
                            drawing.x1,
                            drawing.y1,
                            drawing.x2,
                            drawing.y2,
                            static_cast<double>(drawing.colour.r),
                            static_cast<double>(drawing.colour.g),
                            static_cast<double>(drawing.colour.b),
                            drawing.arc.centreX,
                            drawing.arc.centreY,
                            drawing.arc.radius,
                            drawing.arc.startRad,
                            drawing.arc.endRad,
                            drawing.arc.aspect,
                            drawing.at.x,
                            drawing.at.y,
                            drawing.fontPoints};
  std::string key(reinterpret_cast<const char*>(numbers), sizeof numbers);
  return key + drawing.text;
}

void MapCanvas::Draw(const Drawing& drawing) {
  const double ratio = scale_.DevicePerDesignPixel();
  switch (drawing.kind) {
    case Drawing::Kind::Line:
      StrokePolyline(
          image_,
          QPolygonF({StrokePoint(drawing.x1, drawing.y1), StrokePoint(drawing.x2, drawing.y2)}),
          drawing.colour, ratio);
      return;
    case Drawing::Kind::Box: {
      const QPointF a = StrokePoint(drawing.x1, drawing.y1);
      const QPointF b = StrokePoint(drawing.x2, drawing.y2);
      // A box of zero width or height is the straight line between its corners.
      const QPolygonF outline =
          (a.x() == b.x() || a.y() == b.y())
              ? QPolygonF({a, b})
              : QPolygonF({a, QPointF(b.x(), a.y()), b, QPointF(a.x(), b.y()), a});
      StrokePolyline(image_, outline, drawing.colour, ratio);
      return;
    }
    case Drawing::Kind::Arc: {
      const double unitsPerDesignPixel = ratio / scale_.ToDeviceX(1.0);
      const std::vector<UnitPoint> samples =
          drawing.arc.Sample(kArcStepPixels * unitsPerDesignPixel);
      if (samples.empty()) return;
      QPolygonF points;
      points.reserve(static_cast<int>(samples.size()));
      for (const UnitPoint& sample : samples) {
        const QPointF point = StrokePoint(sample.x, sample.y);
        if (points.isEmpty() || points.back() != point) points.append(point);
      }
      StrokePolyline(image_, points, drawing.colour, ratio);
      return;
    }
    case Drawing::Kind::Print: {
      QPainter painter(&image_);
      painter.setFont(CanvasFont(drawing.fontPoints));
      painter.setPen(ToQColor(drawing.colour));
      const QPoint at = Device(drawing.at.x, drawing.at.y);
      // Top-left corner at the text position; long enough for any line, clipped at the edge.
      const QRect box(at, QSize(image_.width() + 1, image_.height() + 1));
      painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                       QString::fromUtf8(drawing.text.c_str()));
      return;
    }
  }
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
  const double ratio = scale_.DevicePixelRatio();  // device pixels per widget pixel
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
  for (const auto& [colour, width] : {std::pair{kMarkerEdge, kMarkerEdgeWidth * viewScale_},
                                      std::pair{kMarkerColour, viewScale_}}) {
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
