#include "tonight/tonight_moon_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "ephemeris/lunar_sites.h"
#include "map/feature_marker.h"
#include "map/globe_pictures.h"
#include "tonight/moon_picture.h"

namespace {
// The tables are rebuilt when the view moves by more than this (about a third of a pixel).
constexpr double kPrepareToleranceDeg = 0.1;
constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;
// Small features still get a target this wide to point at.
constexpr double kSmallestHoverRadiusKm = 6.0;
}  // namespace

TonightMoonView::TonightMoonView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TonightMoon"));
  setFixedSize(kSizePixels, kSizePixels);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
  picture_ = QImage(kSizePixels, kSizePixels, QImage::Format_RGB32);
  picture_.fill(Qt::black);
  view_.centreX = view_.centreY = kSizePixels / 2.0;
  view_.radiusPixels = kSizePixels / 2.0 - 4;
}

bool TonightMoonView::NeedsPrepare(const DiscView& view) const {
  if (!renderer_.Prepared()) return true;
  const auto moved = [](double a, double b) { return std::fabs(a - b) > kPrepareToleranceDeg; };
  return view.orientation != preparedView_.orientation ||
         moved(view.subObserverLatDeg, preparedView_.subObserverLatDeg) ||
         moved(view.subObserverLonDeg, preparedView_.subObserverLonDeg) ||
         moved(view.axisPositionAngleDeg + view.skyTurnDeg,
               preparedView_.axisPositionAngleDeg + preparedView_.skyTurnDeg);
}

void TonightMoonView::Show(const MoonFigures& figures, DiscOrientation orientation,
                           double skyTurnDeg) {
  figures_ = figures;
  DiscView view = view_;
  view.subObserverLatDeg = figures.librationLatDeg;
  view.subObserverLonDeg = figures.librationLonDeg;
  view.axisPositionAngleDeg = figures.axisPositionAngleDeg;
  view.skyTurnDeg = skyTurnDeg;
  view.orientation = orientation;
  if (!std::isfinite(view.subObserverLatDeg) || !std::isfinite(view.axisPositionAngleDeg)) return;
  if (NeedsPrepare(view)) {
    const GlobeSurface* surface = GlobePictures::Surface(&problem_);
    if (!surface) return;
    renderer_.Prepare(
        *surface, kSizePixels, kSizePixels,
        [&view](double px, double py) { return view.FromScreen(px, py); }, view.TowardObserver());
    preparedView_ = view;
  }
  view_ = preparedView_;
  shown_ = true;
  renderer_.RenderGlobe({figures.subsolarLatDeg, figures.subsolarLonDeg,
                         EarthshineLevel(figures.illuminatedFraction), false, shadows_},
                        reinterpret_cast<std::uint32_t*>(picture_.bits()),
                        picture_.bytesPerLine() / 4);
  update();
}

void TonightMoonView::SetShadows(bool on) {
  if (on == shadows_) return;
  shadows_ = on;
  if (shown_) Show(figures_, view_.orientation, view_.skyTurnDeg);
}

std::string TonightMoonView::NameAt(const QPoint& position) const {
  if (!sites_ || !renderer_.Prepared()) return {};
  const std::optional<SurfacePoint> point =
      view_.FromScreen(position.x() + 0.5, position.y() + 0.5);
  if (!point) return {};
  // The smallest feature whose outline holds the point.
  const LunarSite* best = nullptr;
  for (const LunarSite& site : *sites_) {
    const double radiusDeg = std::max(site.diameterKm / 2, kSmallestHoverRadiusKm) /
                             FeatureMarkers::kMoonRadiusKm * kRadToDeg;
    const double distance =
        ArcDeg(point->latitudeDeg, point->longitudeDeg, site.latDeg, site.lonDeg);
    if (distance > radiusDeg) continue;
    if (!best || site.diameterKm < best->diameterKm) best = &site;
  }
  return best ? best->name : std::string();
}

void TonightMoonView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, picture_);
}

void TonightMoonView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const std::optional<SurfacePoint> point = view_.FromScreen(at.x() + 0.5, at.y() + 0.5);
  if (!point) {
    emit Hovered(QString());
    return;
  }
  const std::string name = NameAt(at);
  const double sun = SunAltitudeAtSiteDeg(point->latitudeDeg, point->longitudeDeg,
                                          figures_.subsolarLatDeg, figures_.subsolarLonDeg);
  emit Hovered(QStringLiteral("%1%2\u00B0%3 %4\u00B0%5  sun %6\u00B0")
                   .arg(name.empty() ? QString() : QString::fromStdString(name) + "   ")
                   .arg(std::fabs(point->latitudeDeg), 0, 'f', 1)
                   .arg(point->latitudeDeg >= 0 ? 'N' : 'S')
                   .arg(std::fabs(point->longitudeDeg), 0, 'f', 1)
                   .arg(point->longitudeDeg >= 0 ? 'E' : 'W')
                   .arg(sun, 0, 'f', 1));
}

void TonightMoonView::leaveEvent(QEvent* event) {
  emit Hovered(QString());
  QWidget::leaveEvent(event);
}
