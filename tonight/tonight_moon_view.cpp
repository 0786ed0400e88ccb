/*
 * The widget shows the Moon by keeping one prepared ReliefRenderer whose tables map the globe
 * textures onto a picture the widget's size for one view, and relighting that picture in place.
 * Show rebuilds the tables only when the ground or the scale changes, and shifts them when the
 * disc has only moved by whole pixels. Zooming and resizing go through Preview, which at once
 * resamples the last exact picture (filling the rest from a small whole-disc picture) and restarts
 * a single-shot timer whose timeout calls Redraw, so the exact picture follows once input rests.
 * picture_ is what paintEvent draws; hover and clicks map widget pixels back to the surface
 * through view_.
 */
#include "tonight/tonight_moon_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "ephemeris/lunar_sites.h"
#include "map/feature_marker.h"
#include "map/globe_pictures.h"
#include "map/scaled_disc.h"
#include "text/constants.h"
#include "tonight/moon_picture.h"

namespace {
// The tables are rebuilt when the view moves by more than this (about a third of a pixel).
constexpr double kPrepareToleranceDeg = 0.1;
// A move of the centre this close to whole pixels is one (rounding of the accumulated pan).
constexpr double kWholePixelTolerance = 1e-7;
using Constants::kDegPerRad;
// Small features still get a target this wide to point at.
constexpr double kSmallestHoverRadiusKm = 6.0;
constexpr double kDiscMarginPixels = 4.0;
// A press that moves further than this (pixels) is a drag, not a click.
constexpr int kClickSlopPixels = 3;
using Constants::kPi;
using FeatureMarkers::kMoonRadiusKm;
// The whole-disc picture behind a zoomed-out preview: a quarter of the picture's size is
// enough for the moment it shows, and costs a sixteenth of the work.
constexpr int kWholeDiscDivisor = 4;

// Exact equality, unlike SameGround's tolerance, so the small whole-disc picture is redrawn for
// any change of ground; only the sum of axis angle and sky turn is compared because both just turn
// the disc.
bool SameGroundExactly(const DiscView& a, const DiscView& b) {
  return a.orientation == b.orientation && a.subObserverLatDeg == b.subObserverLatDeg &&
         a.subObserverLonDeg == b.subObserverLonDeg &&
         a.axisPositionAngleDeg + a.skyTurnDeg == b.axisPositionAngleDeg + b.skyTurnDeg;
}

// A null image gives an empty frame; the stride is bytesPerLine / 4 because Format_RGB32 pixels
// are four bytes and rows may be padded.
DiscFrame FrameOf(const QImage& image, const DiscView& view) {
  if (image.isNull()) return {};
  return {reinterpret_cast<const std::uint32_t*>(image.constBits()),
          image.width(),
          image.height(),
          image.bytesPerLine() / 4,
          view.centreX,
          view.centreY,
          view.radiusPixels};
}
}  // namespace

// At the fixed 360-pixel size the disc starts centred at (180, 180) with radius 176, which is 360
// / 2 less the 4-pixel margin.
TonightMoonView::TonightMoonView(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TonightMoon"));
  setFixedSize(kSizePixels, kSizePixels);
  setMouseTracking(true);
  // paintEvent covers the widget with picture_, so Qt need not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  SizePictures(QSize(kSizePixels, kSizePixels));
  view_.centreX = view_.centreY = kSizePixels / 2.0;
  view_.radiusPixels = WholeDiscRadius();
  setFocusPolicy(Qt::WheelFocus);
  // Single-shot: each Preview restarts it, pushing the exact redraw back another kRefineDelayMs.
  refineTimer_ = new QTimer(this);
  refineTimer_->setSingleShot(true);
  refineTimer_->setInterval(kRefineDelayMs);
  connect(refineTimer_, &QTimer::timeout, this, &TonightMoonView::Redraw);
}

// Undoes the fixed size set in the constructor; resizeEvent then prepares pictures for each new
// size.
void TonightMoonView::SetResizable(const QSize& minimum) {
  setMinimumSize(minimum);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// globe_ starts out sharing picture_'s black data. exact_ is dropped because its scale no longer
// matches the new size.
void TonightMoonView::SizePictures(const QSize& size) {
  picture_ = QImage(size, QImage::Format_RGB32);
  picture_.fill(Qt::black);
  globe_ = picture_;
  exact_ = QImage();
}

double TonightMoonView::WholeDiscRadius() const {
  // Example: 360 by 360 gives 180 - 4 = 176. The floor of 1 keeps the radius positive for tiny
  // sizes, since resizeEvent and MaxZoom divide by it.
  return std::max(1.0, std::min(globe_.width(), globe_.height()) / 2.0 - kDiscMarginPixels);
}

QPointF TonightMoonView::PictureCentre() const {
  return QPointF(globe_.width() / 2.0, globe_.height() / 2.0);
}

// Keeps view_'s ground fields and replaces only the scale and the centre.
DiscView TonightMoonView::ZoomedView() const {
  DiscView view = view_;
  view.radiusPixels = WholeDiscRadius() * zoom_;
  view.centreX = PictureCentre().x() + pan_.x();
  view.centreY = PictureCentre().y() + pan_.y();
  return view;
}

void TonightMoonView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Skips a repeated size, and an empty one, which would make null pictures.
  if (size() == globe_.size() || size().isEmpty()) return;
  // The same ground stays at the centre, the disc scaled with the picture.
  const double oldRadius = WholeDiscRadius();
  SizePictures(size());
  // Example: from 360 to 720 pixels the radius goes from 176 to 356, so the pan grows by about
  // 2.02 and the same ground stays at the centre.
  pan_ *= WholeDiscRadius() / oldRadius;
  ClampPan();
  // A window being resized sends sizes faster than a large picture is prepared.
  Preview();
}

// The radius and picture size must match exactly because the tables are per pixel. The centre is
// not compared; Show handles a moved centre itself.
bool TonightMoonView::SameGround(const DiscView& view) const {
  if (!renderer_.Prepared()) return false;
  const auto moved = [](double a, double b) { return std::fabs(a - b) > kPrepareToleranceDeg; };
  return view.orientation == preparedView_.orientation &&
         !moved(view.subObserverLatDeg, preparedView_.subObserverLatDeg) &&
         !moved(view.subObserverLonDeg, preparedView_.subObserverLonDeg) &&
         !moved(view.axisPositionAngleDeg + view.skyTurnDeg,
                preparedView_.axisPositionAngleDeg + preparedView_.skyTurnDeg) &&
         view.radiusPixels == preparedView_.radiusPixels && renderer_.Width() == globe_.width() &&
         renderer_.Height() == globe_.height();
}

void TonightMoonView::Show(const MoonFigures& figures, DiscOrientation orientation,
                           double skyTurnDeg) {
  // An exact picture is drawn now, so the pending refinement is dropped.
  refineTimer_->stop();
  figures_ = figures;
  DiscView view = ZoomedView();
  view.subObserverLatDeg = figures.librationLatDeg;
  view.subObserverLonDeg = figures.librationLonDeg;
  view.axisPositionAngleDeg = figures.axisPositionAngleDeg;
  view.skyTurnDeg = skyTurnDeg;
  view.orientation = orientation;
  // A non-finite latitude or axis angle leaves the previous picture untouched.
  if (!std::isfinite(view.subObserverLatDeg) || !std::isfinite(view.axisPositionAngleDeg)) return;
  // Measured against the centre the tables were prepared for, before preparedView_ may change
  // below.
  const double dx = view.centreX - preparedView_.centreX, dy = view.centreY - preparedView_.centreY;
  if (!SameGround(view)) {
    // On failure problem_ holds the reason and nothing is drawn.
    const GlobeSurface* surface = GlobePictures::Surface(&problem_);
    if (!surface) return;
    renderer_.Prepare(*surface, globe_.width(), globe_.height(), view.Orthographic());
    preparedView_ = view;
  } else if (dx != 0 || dy != 0) {
    // Dragged by whole pixels: the tables and the light move along, only the uncovered strips
    // are worked out.
    DiscView moved = preparedView_;
    moved.centreX = view.centreX;
    moved.centreY = view.centreY;
    // The pan accumulates in doubles, so a drag of 2.9999999999 pixels still counts as a whole
    // move of 3. When the move is not whole, or Shift declines it, the tables are prepared afresh.
    const bool whole = std::fabs(dx - std::round(dx)) < kWholePixelTolerance &&
                       std::fabs(dy - std::round(dy)) < kWholePixelTolerance;
    if (!whole || !renderer_.Shift(static_cast<int>(std::lround(dx)),
                                   static_cast<int>(std::lround(dy)), moved.Orthographic()))
      renderer_.Prepare(*GlobePictures::Surface(), globe_.width(), globe_.height(),
                        moved.Orthographic());
    preparedView_ = moved;
  }
  view_ = preparedView_;
  shown_ = true;
  const ReliefRenderer::Lighting lighting{figures.subsolarLatDeg, figures.subsolarLonDeg,
                                          EarthshineLevel(figures.illuminatedFraction), false,
                                          shadows_};
  // Releasing the other holders first leaves globe_ unshared, so bits() writes in place instead of
  // copying the picture.
  picture_ = exact_ = QImage();  // globe_ alone: written in place
  renderer_.RenderGlobe(lighting, reinterpret_cast<std::uint32_t*>(globe_.bits()),
                        globe_.bytesPerLine() / 4);
  globeView_ = view_;
  // picture_ shares globe_ until the painter writes names on it; it then detaches, which leaves
  // globe_ without names.
  picture_ = globe_;
  UpdateWholeDisc(lighting);
  // Names only once zoomed in: the whole disc stays as it always looked.
  if (names_ && zoom_ > 1.0 && sites_) {
    QPainter painter(&picture_);
    DrawMoonLabels(painter, view_, *sites_, picture_.width(), picture_.height());
  }
  // exact_ keeps the picture as shown, names included, for Preview to resample.
  exact_ = picture_;
  update();
}

void TonightMoonView::UpdateWholeDisc(const ReliefRenderer::Lighting& lighting) {
  // At zoom 1 the exact picture already is the whole disc.
  if (zoom_ == 1.0) {
    wholeDisc_ = globe_;
    wholeDiscView_ = globeView_;
    wholeDiscLighting_ = lighting;
    return;
  }
  // Nothing to do if the small picture already has this light and exactly this ground.
  if (wholeDiscLighting_ && *wholeDiscLighting_ == lighting &&
      SameGroundExactly(wholeDiscView_, globeView_))
    return;
  const GlobeSurface* surface = GlobePictures::Surface();
  if (!surface) return;
  // Example: radius 176 gives 2 * 176 + 8 = 360, divided by 4 gives a 90-pixel picture with radius
  // 44; the floor of 2 keeps it non-empty.
  const int size =
      std::max(2, static_cast<int>(std::lround(2 * WholeDiscRadius() + 2 * kDiscMarginPixels)) /
                      kWholeDiscDivisor);
  DiscView view = globeView_;
  view.centreX = view.centreY = size / 2.0;
  view.radiusPixels = WholeDiscRadius() / kWholeDiscDivisor;
  wholeDiscRenderer_.Prepare(*surface, size, size, view.Orthographic());
  QImage disc(size, size, QImage::Format_RGB32);
  wholeDiscRenderer_.RenderGlobe(lighting, reinterpret_cast<std::uint32_t*>(disc.bits()),
                                 disc.bytesPerLine() / 4);
  wholeDisc_ = disc;
  wholeDiscView_ = view;
  wholeDiscLighting_ = lighting;
}

void TonightMoonView::Preview() {
  // Needs a prior Show; before that there is no exact picture to scale.
  if (!shown_) return;
  view_ = ZoomedView();
  QImage preview(globe_.size(), QImage::Format_RGB32);
  // The names scale along: placing them afresh costs more than the step may.
  DrawScaledDisc(FrameOf(exact_, globeView_), FrameOf(wholeDisc_, wholeDiscView_),
                 {view_.centreX, view_.centreY, view_.radiusPixels},
                 reinterpret_cast<std::uint32_t*>(preview.bits()), preview.width(),
                 preview.height(), preview.bytesPerLine() / 4);
  picture_ = preview;
  update();
  // Restarted on each call, so the exact picture comes kRefineDelayMs after the last step.
  refineTimer_->start();
}

bool TonightMoonView::Refining() const {
  return refineTimer_->isActive();
}

void TonightMoonView::Refine() {
  // Draws only while a refinement is pending.
  if (refineTimer_->isActive()) Redraw();
}

void TonightMoonView::SetShadows(bool on) {
  if (on == shadows_) return;
  shadows_ = on;
  Redraw();
}

void TonightMoonView::SetNames(bool on) {
  if (on == names_) return;
  names_ = on;
  Redraw();
}

void TonightMoonView::Redraw() {
  // Show takes the zoom and pan afresh through ZoomedView, with the last figures, orientation and
  // turn.
  if (shown_) Show(figures_, view_.orientation, view_.skyTurnDeg);
}

double TonightMoonView::MaxZoom() const {
  // One albedo pixel (the ground it spans at the equator) to one screen pixel.
  const GlobeSurface* surface = GlobePictures::Surface();
  if (!surface || surface->albedoWidth <= 0) return 1.0;
  // The zoom is the albedo's pixels per radian over the disc radius. Example: a 1440-pixel albedo
  // and radius 176 give 1440 / (2π) / 176 ≈ 1.30.
  const double textureKmPerPixel = 2 * kPi * kMoonRadiusKm / surface->albedoWidth;
  // Never below 1, so zoom 1 always stays reachable.
  return std::max(1.0, kMoonRadiusKm / textureKmPerPixel / WholeDiscRadius());
}

void TonightMoonView::ZoomAt(double zoom, const QPointF& anchor) {
  // A NaN zoom passes through clamp unchanged and is caught by the check that follows.
  zoom = std::clamp(zoom, 1.0, MaxZoom());
  if (!std::isfinite(zoom)) return;
  const QPointF centre = PictureCentre();
  // The disc centre moves so that the ground under the anchor stays there.
  const QPointF discCentre = centre + pan_;
  const QPointF oldPan = pan_;
  const double oldZoom = zoom_;
  // Example: centre (180, 180), no pan, anchor (270, 180), zoom 1 to 1.25. This gives 270 - 90 *
  // 1.25 - 180 = -22.5, so the anchored point, once 90 pixels right of the disc centre, is now
  // 112.5 right of it and still at 270.
  pan_ = anchor - (anchor - discCentre) * (zoom / zoom_) - centre;
  zoom_ = zoom;
  ClampPan();
  // Already at a limit with nothing moved: no preview and no refinement.
  if (zoom_ == oldZoom && pan_ == oldPan) return;
  // Wheel notches come faster than a large picture is prepared: the new scale is shown at once
  // and the exact picture once the wheel rests.
  Preview();
}

void TonightMoonView::ClampPan() {
  const double radius = WholeDiscRadius() * zoom_;
  // At zoom 1 the disc stays centred; zoomed in, its edge may come to the widget's centre.
  const double reach = std::max(0.0, radius - WholeDiscRadius());
  pan_.setX(std::clamp(pan_.x(), -reach, reach));
  pan_.setY(std::clamp(pan_.y(), -reach, reach));
}

void TonightMoonView::PanBy(const QPointF& offset) {
  pan_ += offset;
  ClampPan();
  // Redraws exactly instead of previewing; Show shifts the tables when the move is by whole
  // pixels.
  Redraw();
}

void TonightMoonView::wheelEvent(QWheelEvent* event) {
  // 120 units make one notch; high-resolution wheels give fractions, and negative notches zoom out
  // through pow.
  const double notches = event->angleDelta().y() / 120.0;
  if (notches == 0) return;
  ZoomAt(zoom_ * std::pow(kZoomStep, notches), event->position());
  event->accept();
}

void TonightMoonView::keyPressEvent(QKeyEvent* event) {
  const QPointF centre = PictureCentre();
  switch (event->key()) {
    case Qt::Key_Plus:
    // Equal is taken too, so + works without Shift.
    case Qt::Key_Equal:
      ZoomAt(zoom_ * kZoomStep, centre);
      return;
    case Qt::Key_Minus:
      ZoomAt(zoom_ / kZoomStep, centre);
      return;
    default:
      QWidget::keyPressEvent(event);
  }
}

void TonightMoonView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  pressed_ = true;
  dragged_ = false;
  // pressAt_ is used for the click-or-drag test, and dragFrom_ for panning by the step since the
  // last move.
  pressAt_ = dragFrom_ = event->position().toPoint();
}

void TonightMoonView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressed_) return QWidget::mouseReleaseEvent(event);
  pressed_ = false;
  // A press that became a drag selects nothing.
  if (dragged_) return;
  if (const NamedFeature* site = FeatureAt(event->position().toPoint()))
    emit SiteClicked(static_cast<int>(site - sites_->data()));
}

void TonightMoonView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseDoubleClickEvent(event);
  // The offset brings the clicked point to the widget's centre, as far as ClampPan allows.
  PanBy(PictureCentre() - event->position());
}

std::string TonightMoonView::NameAt(const QPoint& position) const {
  const NamedFeature* feature = FeatureAt(position);
  return feature ? feature->name : std::string();
}

const NamedFeature* TonightMoonView::FeatureAt(const QPoint& position) const {
  // The Prepared() check keeps hover and clicks off until a picture has been drawn.
  if (!sites_ || !renderer_.Prepared()) return nullptr;
  const std::optional<SurfacePoint> point =
      view_.FromScreen(position.x() + 0.5, position.y() + 0.5);
  if (!point) return nullptr;
  // The smallest feature whose outline holds the point.
  const NamedFeature* best = nullptr;
  for (const NamedFeature& site : *sites_) {
    // Half the diameter, or at least 6 km, turned into an arc on the sphere in degrees.
    const double radiusDeg = std::max(site.diameterKm / 2, kSmallestHoverRadiusKm) /
                             FeatureMarkers::kMoonRadiusKm * kDegPerRad;
    const double distance =
        ArcDeg(point->latitudeDeg, point->longitudeDeg, site.latDeg, site.lonDeg);
    if (distance > radiusDeg) continue;
    // The smallest holder wins; among equal diameters the earlier site stays.
    if (!best || site.diameterKm < best->diameterKm) best = &site;
  }
  return best;
}

void TonightMoonView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, picture_);
}

void TonightMoonView::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (pressed_ && (event->buttons() & Qt::LeftButton)) {
    // Once the press has moved more than 3 pixels (Manhattan) from where it began, it stays a drag
    // until the next press.
    if ((at - pressAt_).manhattanLength() > kClickSlopPixels) dragged_ = true;
    if (dragged_) {
      PanBy(at - dragFrom_);
      dragFrom_ = at;
    }
  }
  const std::optional<SurfacePoint> point = view_.FromScreen(at.x() + 0.5, at.y() + 0.5);
  // Off the disc the hover text is cleared.
  if (!point) {
    emit Hovered(QString());
    return;
  }
  const std::string name = NameAt(at);
  const double sun = SunAltitudeAtSiteDeg(point->latitudeDeg, point->longitudeDeg,
                                          figures_.subsolarLatDeg, figures_.subsolarLonDeg);
  // Example: with no feature, latitude -12.5 and longitude 3.0 read "12.5°S 3.0°E  sun -4.2°". A
  // name, when found, comes first followed by three spaces.
  emit Hovered(QStringLiteral("%1%2\u00B0%3 %4\u00B0%5  sun %6\u00B0")
                   .arg(name.empty() ? QString() : QString::fromStdString(name) + "   ")
                   .arg(std::fabs(point->latitudeDeg), 0, 'f', 1)
                   .arg(point->latitudeDeg >= 0 ? 'N' : 'S')
                   .arg(std::fabs(point->longitudeDeg), 0, 'f', 1)
                   .arg(point->longitudeDeg >= 0 ? 'E' : 'W')
                   .arg(sun, 0, 'f', 1));
}

void TonightMoonView::leaveEvent(QEvent* event) {
  // Clears the hover text once the cursor leaves.
  emit Hovered(QString());
  QWidget::leaveEvent(event);
}
