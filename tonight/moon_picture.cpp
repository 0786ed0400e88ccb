#include "tonight/moon_picture.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "map/feature_marker.h"
#include "map/globe_pictures.h"
#include "map/relief_renderer.h"
#include "tonight/label_layout.h"

namespace {
// Earthshine on the night side just after new Moon, as a share of full sunlight (about a
// ten-thousandth of the day side's surface brightness in photometry, but the eye adapts: this
// is the level at which the ashen light looks as it does at the eyepiece).
constexpr double kNewMoonEarthshine = 0.08;
// Above this illuminated fraction (about day 5.5 or after day 24) earthshine is lost in the
// glare.
constexpr double kEarthshineGoneFraction = 0.3;
// A disc leaves this margin (pixels) so the limb is not cut by the picture's edge.
constexpr double kDiscMarginPixels = 1.0;
// A feature is named once it spans this many pixels on the picture.
constexpr double kSmallestLabelledFeaturePixels = 14.0;
// Label type grows with the picture, within these sizes (pixels).
constexpr int kSmallestLabelPixels = 10;
constexpr int kLargestLabelPixels = 18;
constexpr int kPicturePixelsPerLabelPixel = 64;
// A leader is at least this many lines of the labels' type long, and at most the second.
constexpr double kShortestLeaderLines = 0.45;
constexpr double kLongestLeaderLines = 1.6;
}  // namespace

double EarthshineLevel(double illuminatedFraction) {
  if (!std::isfinite(illuminatedFraction)) return 0;
  const double dark = std::clamp(1.0 - illuminatedFraction / kEarthshineGoneFraction, 0.0, 1.0);
  // The Earth's brightness falls faster than its lit share as it wanes, as the Moon's does.
  return kNewMoonEarthshine * dark * dark;
}

DiscView MoonPictureView(const MoonFigures& figures, DiscOrientation orientation, double skyTurnDeg,
                         int sizePixels) {
  DiscView view;
  view.subObserverLatDeg = figures.librationLatDeg;
  view.subObserverLonDeg = figures.librationLonDeg;
  view.axisPositionAngleDeg = figures.axisPositionAngleDeg;
  view.skyTurnDeg = skyTurnDeg;
  view.orientation = orientation;
  view.centreX = view.centreY = sizePixels / 2.0;
  view.radiusPixels = sizePixels / 2.0 - kDiscMarginPixels;
  return view;
}

QImage RenderMoonPicture(const MoonFigures& figures, const MoonPictureOptions& options,
                         const std::vector<NamedFeature>& sites, QString* problem) {
  const GlobeSurface* surface = GlobePictures::Surface(problem);
  if (!surface || options.sizePixels <= 0) return QImage();
  const DiscView view =
      MoonPictureView(figures, options.orientation, options.skyTurnDeg, options.sizePixels);
  ReliefRenderer renderer;
  renderer.Prepare(*surface, options.sizePixels, options.sizePixels, view.Orthographic());
  QImage picture(options.sizePixels, options.sizePixels, QImage::Format_RGB32);
  renderer.RenderGlobe({figures.subsolarLatDeg, figures.subsolarLonDeg,
                        EarthshineLevel(figures.illuminatedFraction), false, options.shadows},
                       reinterpret_cast<std::uint32_t*>(picture.bits()),
                       picture.bytesPerLine() / 4);
  if (options.labels) {
    QPainter painter(&picture);
    DrawMoonLabels(painter, view, sites, picture.width(), picture.height());
  }
  return picture;
}

void DrawMoonLabels(QPainter& painter, const DiscView& view, const std::vector<NamedFeature>& sites,
                    int widthPixels, int heightPixels) {
  const double pixelsPerKm = view.radiusPixels / FeatureMarkers::kMoonRadiusKm;
  std::vector<const NamedFeature*> order;
  for (const NamedFeature& site : sites)
    if (site.diameterKm * pixelsPerKm >= kSmallestLabelledFeaturePixels) order.push_back(&site);
  std::stable_sort(order.begin(), order.end(), [](const NamedFeature* a, const NamedFeature* b) {
    return a->diameterKm > b->diameterKm;
  });
  QFont font = painter.font();
  font.setPixelSize(std::clamp(std::min(widthPixels, heightPixels) / kPicturePixelsPerLabelPixel,
                               kSmallestLabelPixels, kLargestLabelPixels));
  const QFontMetrics metrics(font);
  std::vector<NamedLabel> labels;
  for (const NamedFeature* site : order) {
    const DiscView::ScreenPoint at = view.ToScreen(site->latDeg, site->lonDeg);
    if (!at.visible) continue;
    labels.push_back(
        {QString::fromStdString(site->name), at.x, at.y, site->diameterKm / 2 * pixelsPerKm});
  }
  DrawNamedLabels(painter, labels, QRectF(0, 0, widthPixels, heightPixels), font,
                  QColor(255, 236, 160));
}

void DrawNamedLabels(QPainter& painter, const std::vector<NamedLabel>& labels, const QRectF& area,
                     const QFont& font, const QColor& colour, std::vector<QRectF>* boxes) {
  const QFontMetricsF metrics(font, painter.device());
  std::vector<LabelRequest> requests;
  requests.reserve(labels.size());
  for (const NamedLabel& label : labels) {
    const QRectF box = metrics.tightBoundingRect(label.name);
    requests.push_back(
        {label.x, label.y, label.radius, metrics.horizontalAdvance(label.name), box.height() + 2});
  }
  LabelStyle style;
  style.shortestLeader = metrics.height() * kShortestLeaderLines;
  style.longestLeader = metrics.height() * kLongestLeaderLines;
  style.dotRadius = std::max(1.5, metrics.height() / 8);
  const std::vector<PlacedLabel> placed =
      PlaceLabels(requests, {area.left(), area.top(), area.width(), area.height()}, style);
  painter.save();
  painter.setClipRect(area);
  painter.setFont(font);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPen halo(QColor(0, 0, 0, 200), std::max(2.0, metrics.height() / 6), Qt::SolidLine,
                  Qt::RoundCap);
  const QPen leader(colour, std::max(1.0, metrics.height() / 14));
  for (const PlacedLabel& p : placed) {
    if (boxes) boxes->emplace_back(p.box.left, p.box.top, p.box.width, p.box.height);
    const QLineF line(p.fromX, p.fromY, p.toX, p.toY);
    painter.setPen(halo);
    painter.drawLine(line);
    painter.setPen(leader);
    painter.drawLine(line);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 200));
    painter.drawEllipse(QPointF(p.fromX, p.fromY), style.dotRadius + 1, style.dotRadius + 1);
    painter.setBrush(colour);
    painter.drawEllipse(QPointF(p.fromX, p.fromY), style.dotRadius, style.dotRadius);
    // The text sits on the box's baseline, its ink inside the box.
    const QRectF ink = metrics.tightBoundingRect(labels[p.request].name);
    QPainterPath path;
    path.addText(p.box.left, p.box.top + 1 - ink.top(), font, labels[p.request].name);
    painter.strokePath(path, halo);
    painter.fillPath(path, colour);
  }
  painter.restore();
}

QImage RenderMoonView(const MoonFigures& figures, const DiscView& view, int widthPixels,
                      int heightPixels, bool shadows, QString* problem) {
  const GlobeSurface* surface = GlobePictures::Surface(problem);
  if (!surface || widthPixels <= 0 || heightPixels <= 0) return QImage();
  ReliefRenderer renderer;
  renderer.Prepare(*surface, widthPixels, heightPixels, view.Orthographic());
  QImage picture(widthPixels, heightPixels, QImage::Format_RGB32);
  renderer.RenderGlobe({figures.subsolarLatDeg, figures.subsolarLonDeg,
                        EarthshineLevel(figures.illuminatedFraction), false, shadows},
                       reinterpret_cast<std::uint32_t*>(picture.bits()),
                       picture.bytesPerLine() / 4);
  return picture;
}
