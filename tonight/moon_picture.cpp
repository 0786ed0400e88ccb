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
  painter.setFont(font);
  const QFontMetrics metrics(font);
  const QRect picture(0, 0, widthPixels, heightPixels);
  std::vector<QRect> placed;
  painter.setRenderHint(QPainter::Antialiasing);
  for (const NamedFeature* site : order) {
    const DiscView::ScreenPoint at = view.ToScreen(site->latDeg, site->lonDeg);
    // A label is centred on its feature: one whose centre is outside cannot fit.
    if (!at.visible || at.x < -1 || at.y < -1 || at.x > widthPixels + 1 || at.y > heightPixels + 1)
      continue;
    const QString name = QString::fromStdString(site->name);
    QRect box = metrics.boundingRect(name);
    box.moveCenter(
        QPoint(static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y))));
    if (!picture.contains(box)) continue;
    const QRect spaced = box.adjusted(-2, -1, 2, 1);
    if (std::any_of(placed.begin(), placed.end(),
                    [&spaced](const QRect& other) { return other.intersects(spaced); }))
      continue;
    placed.push_back(spaced);
    QPainterPath path;
    path.addText(box.left(), box.top() + metrics.ascent(), font, name);
    painter.strokePath(path, QPen(QColor(0, 0, 0, 200), 3));
    painter.fillPath(path, QColor(255, 236, 160));
  }
}
