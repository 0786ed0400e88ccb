/*
 * Draws the eyepiece's field and the finder's field over the Tonight Moon view and lets the user
 * aim them. The aim is kept on the disc's plane. Each paint turns it into widget pixels through
 * the inverse of the view's orthographic map, so the circles stay on the same ground as the view
 * pans, zooms or turns. CircleOf scales a share of the disc by the disc's radius in pixels.
 * FinderView moves the finder into a corner view when its circle would not fit on the picture. The
 * mouse and key handlers act on what touches the field and pass everything else to
 * TonightMoonView, so panning and clicks elsewhere behave as they do there.
 */
#include "tonight/telescope_moon_view.h"

#include <QKeyEvent>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {
// The arrow keys move the aim by this share of the field's diameter.
constexpr double kNudgeShareOfField = 0.1;
// A circle is taken for dragging this far (pixels) outside its line too.
constexpr double kGrabMarginPixels = 6;
const QColor kFieldColour(150, 225, 255);
const QColor kFinderColour(255, 205, 120);
// Drawn 3–4 px wide under each coloured line, so the thinner line stays visible on both the bright
// disc and the dark sky.
const QColor kHalo(0, 0, 0, 170);
// A finder's circle wider than this share of the picture's shorter side is shown in a view of
// its own, this share of that side across (within the two sizes, pixels), in a corner.
constexpr double kFinderOnThePicture = 0.95;
// For example, a 600 px shorter side gives 150 px, inside the 120..240 range, so the finder's view
// is 150 px across with a radius of 75.
constexpr double kFinderViewShare = 0.25;
constexpr double kSmallestFinderView = 120;
constexpr double kLargestFinderView = 240;
constexpr double kFinderViewMargin = 12;
// Only the top corners are moved down by this, because only there would the title run off the
// widget.
constexpr double kFinderTitlePixels = 18;  // room for its title above it
// Outside the field when darkened: as dim as the sky round the eyepiece's field stop.
const QColor kOutsideField(0, 0, 0, 215);
}  // namespace

TelescopeMoonView::TelescopeMoonView(QWidget* parent) : TonightMoonView(parent) {
  setObjectName(QStringLiteral("TelescopeMoon"));
}

// Each setter only stores its value and asks for a repaint. Nothing is drawn until paintEvent.
void TelescopeMoonView::SetField(const std::optional<EyepieceField>& field) {
  field_ = field;
  update();
}

void TelescopeMoonView::SetDarkenOutside(bool on) {
  darkenOutside_ = on;
  update();
}

void TelescopeMoonView::SetFinderPicture(const QImage& wholeDisc) {
  finderPicture_ = wholeDisc;
  update();
}

void TelescopeMoonView::SetAim(const QPointF& plane) {
  // Ignores non-finite and unchanged aims, so AimChanged fires only on a real move.
  if (!std::isfinite(plane.x()) || !std::isfinite(plane.y()) || plane == aim_) return;
  aim_ = plane;
  update();
  emit AimChanged();
}

void TelescopeMoonView::AimAt(const QPointF& position) {
  // A position that PlaneOf cannot map leaves the aim as it was.
  if (const std::optional<QPointF> plane = PlaneOf(position)) SetAim(*plane);
}

// The view's linear map from pixel indices to the disc's plane, and back.
QPointF TelescopeMoonView::ScreenOf(const QPointF& plane) const {
  const OrthographicMap m = View().Orthographic();
  // Inverts the 2×2 part of the map. For example, with uX = vY = 0.01, uY = vX = 0 and u0 = v0 =
  // −1, plane (0, 0) gives du = 1, so x = 0.01 / 0.0001 + 0.5 = 100.5, and PlaneOf maps 100.5 back
  // to 0. A singular map gives the widget origin.
  const double det = m.uX * m.vY - m.uY * m.vX;
  if (det == 0 || !std::isfinite(det)) return QPointF();
  const double du = plane.x() - m.u0, dv = plane.y() - m.v0;
  // Pixel centres lie at index + 0.5.
  return QPointF((du * m.vY - dv * m.uY) / det + 0.5, (dv * m.uX - du * m.vX) / det + 0.5);
}

std::optional<QPointF> TelescopeMoonView::PlaneOf(const QPointF& screen) const {
  if (!std::isfinite(screen.x()) || !std::isfinite(screen.y())) return std::nullopt;
  const OrthographicMap m = View().Orthographic();
  const double px = screen.x() - 0.5, py = screen.y() - 0.5;
  return QPointF(m.u0 + m.uX * px + m.uY * py, m.v0 + m.vX * px + m.vY * py);
}

std::optional<TelescopeMoonView::Circle> TelescopeMoonView::CircleOf(double shareOfDisc) const {
  // `!(share > 0)` also refuses NaN. A zero share, such as a telescope without a finder, gives no
  // circle.
  if (!field_ || !(shareOfDisc > 0)) return std::nullopt;
  return Circle{ScreenOf(aim_), shareOfDisc * View().radiusPixels};
}

std::optional<TelescopeMoonView::Circle> TelescopeMoonView::FieldCircle() const {
  return field_ ? CircleOf(field_->fieldShareOfDisc) : std::nullopt;
}

std::optional<TelescopeMoonView::Circle> TelescopeMoonView::FinderCircle() const {
  return field_ ? CircleOf(field_->finderShareOfDisc) : std::nullopt;
}

std::optional<TelescopeMoonView::Circle> TelescopeMoonView::FinderView() const {
  const std::optional<Circle> finder = FinderCircle();
  const double shorter = std::min(width(), height());
  // With a 600 px shorter side, the finder stays on the picture while its diameter is at most 570
  // px.
  if (!finder || 2 * finder->radius <= shorter * kFinderOnThePicture) return std::nullopt;
  const double radius =
      std::clamp(shorter * kFinderViewShare, kSmallestFinderView, kLargestFinderView) / 2;
  // In the corner farthest from the eyepiece's field, so as not to cover it.
  const double inset = radius + kFinderViewMargin;
  const QPointF corners[] = {{width() - inset, height() - inset},
                             {inset, height() - inset},
                             {width() - inset, inset + kFinderTitlePixels},
                             {inset, inset + kFinderTitlePixels}};
  const QPointF aim = finder->centre;
  const auto nearer = [&aim](const QPointF& a, const QPointF& b) {
    return QLineF(a, aim).length() < QLineF(b, aim).length();
  };
  // With "nearer" as the ordering, max_element picks the corner farthest from the aim. On a tie it
  // keeps the first in the list.
  return Circle{*std::max_element(std::begin(corners), std::end(corners), nearer), radius};
}

void TelescopeMoonView::DrawFinderView(QPainter& painter, const Circle& finder) const {
  const std::optional<Circle> shown = FinderView();
  if (!shown) return;
  // Picture pixels to the finder view's: the finder's field fills it.
  const double scale = shown->radius / finder.radius;
  painter.save();
  QPainterPath round;
  round.addEllipse(shown->centre, shown->radius, shown->radius);
  painter.fillPath(round, Qt::black);
  painter.setClipPath(round);
  // The Moon where it lies from the aim, at the finder's scale.
  const QPointF discCentre(View().centreX, View().centreY);
  // Scales the offset from the aim to the disc's centre, so the aim lands at the middle of the
  // finder's view.
  const QPointF moon = shown->centre + (discCentre - finder.centre) * scale;
  const double moonRadius = View().radiusPixels * scale;
  if (!finderPicture_.isNull()) {
    // The finder picture's disc fills the picture, so the picture is stretched over the disc's
    // square.
    painter.drawImage(
        QRectF(moon.x() - moonRadius, moon.y() - moonRadius, 2 * moonRadius, 2 * moonRadius),
        finderPicture_);
  }
  // Clipping is switched off before the rings, so the ring's outer half and the title are not cut
  // away.
  painter.setClipping(false);
  if (const std::optional<Circle> field = FieldCircle()) {
    // At least 1.5 px, so a tiny eyepiece field still shows as a dot at the centre.
    const double r = std::max(1.5, field->radius * scale);
    painter.setPen(QPen(kFieldColour, 1));
    painter.drawEllipse(shown->centre, r, r);
  }
  // The finder's cross hairs and its field's edge.
  painter.setPen(QPen(kFinderColour, 1));
  painter.drawLine(shown->centre - QPointF(shown->radius, 0),
                   shown->centre + QPointF(shown->radius, 0));
  painter.drawLine(shown->centre - QPointF(0, shown->radius),
                   shown->centre + QPointF(0, shown->radius));
  // The dark halo is drawn first and the dashed line over it, the same layering as on the picture.
  painter.setPen(QPen(kHalo, 4));
  painter.drawEllipse(shown->centre, shown->radius, shown->radius);
  painter.setPen(QPen(kFinderColour, 2, Qt::DashLine));
  painter.drawEllipse(shown->centre, shown->radius, shown->radius);
  painter.setPen(kFinderColour);
  // Sits in the strip kept free above the circle, which is kFinderTitlePixels high.
  painter.drawText(QRectF(shown->centre.x() - shown->radius,
                          shown->centre.y() - shown->radius - kFinderTitlePixels, 2 * shown->radius,
                          kFinderTitlePixels - 2),
                   Qt::AlignCenter, QStringLiteral("Finder"));
  painter.restore();
}

bool TelescopeMoonView::OnTheField(const QPointF& position) const {
  const std::optional<Circle> circle = FieldCircle();
  if (!circle) return false;
  const QPointF d = position - circle->centre;
  // Measured from the centre, so anywhere inside the circle also counts, not only near its line.
  return std::hypot(d.x(), d.y()) <= circle->radius + kGrabMarginPixels;
}

void TelescopeMoonView::paintEvent(QPaintEvent* event) {
  // The base view paints first, and the circles go on top.
  TonightMoonView::paintEvent(event);
  const std::optional<Circle> field = FieldCircle();
  const std::optional<Circle> finder = FinderCircle();
  if (!field && !finder) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // A QPainterPath fills odd-even by default, so the field's ellipse inside the rectangle stays a
  // hole and only the outside is dimmed.
  if (field && darkenOutside_) {
    QPainterPath outside;
    outside.addRect(rect());
    outside.addEllipse(field->centre, field->radius, field->radius);
    painter.fillPath(outside, kOutsideField);
  }
  const auto ring = [&painter](const Circle& c, const QColor& colour, Qt::PenStyle style) {
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kHalo, 4));
    painter.drawEllipse(c.centre, c.radius, c.radius);
    painter.setPen(QPen(colour, 2, style));
    painter.drawEllipse(c.centre, c.radius, c.radius);
  };
  // The dashed finder ring goes on the picture only when there is no corner view for it.
  if (finder && !FinderView()) ring(*finder, kFinderColour, Qt::DashLine);
  if (field) {
    ring(*field, kFieldColour, Qt::SolidLine);
    // A small cross at the centre of the field, where the telescope points.
    const double arm = std::clamp(field->radius / 8, 3.0, 10.0);
    for (const QPen& pen : {QPen(kHalo, 3), QPen(kFieldColour, 1)}) {
      painter.setPen(pen);
      painter.drawLine(field->centre - QPointF(arm, 0), field->centre + QPointF(arm, 0));
      painter.drawLine(field->centre - QPointF(0, arm), field->centre + QPointF(0, arm));
    }
  }
  if (finder) DrawFinderView(painter, *finder);
}

void TelescopeMoonView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && OnTheField(event->position())) {
    aiming_ = true;
    // OnTheField is true only with a field circle, so FieldCircle has a value here. The offset
    // stops the circle from jumping its centre to the cursor.
    grabOffset_ = event->position() - FieldCircle()->centre;
    setCursor(Qt::ClosedHandCursor);
    event->accept();
    return;
  }
  TonightMoonView::mousePressEvent(event);
}

void TelescopeMoonView::mouseMoveEvent(QMouseEvent* event) {
  if (aiming_ && (event->buttons() & Qt::LeftButton)) {
    // The circle's centre follows the cursor minus the grab offset.
    AimAt(event->position() - grabOffset_);
    event->accept();
    return;
  }
  // When not dragging, the cursor only hints whether a press would take the circle. The move still
  // reaches the base view.
  setCursor(OnTheField(event->position()) ? Qt::OpenHandCursor : Qt::ArrowCursor);
  TonightMoonView::mouseMoveEvent(event);
}

void TelescopeMoonView::mouseReleaseEvent(QMouseEvent* event) {
  if (aiming_ && event->button() == Qt::LeftButton) {
    aiming_ = false;
    setCursor(Qt::OpenHandCursor);
    event->accept();
    return;
  }
  TonightMoonView::mouseReleaseEvent(event);
}

void TelescopeMoonView::mouseDoubleClickEvent(QMouseEvent* event) {
  // The aim moves first, so when the base view centres the clicked point the field moves with it.
  if (event->button() == Qt::LeftButton) AimAt(event->position());
  // Then the point comes to the centre, the field with it.
  TonightMoonView::mouseDoubleClickEvent(event);
}

void TelescopeMoonView::keyPressEvent(QKeyEvent* event) {
  const std::optional<Circle> circle = FieldCircle();
  QPointF step;
  switch (event->key()) {
    case Qt::Key_Left:
      step = QPointF(-1, 0);
      break;
    case Qt::Key_Right:
      step = QPointF(1, 0);
      break;
    case Qt::Key_Up:
      // Up is toward the top of the widget, which means negative y.
      step = QPointF(0, -1);
      break;
    case Qt::Key_Down:
      step = QPointF(0, 1);
      break;
    default:
      TonightMoonView::keyPressEvent(event);
      return;
  }
  // Without a field, the arrow keys do nothing and do not reach the base view.
  if (!circle) return;
  // A field of radius 50 px moves by 10 px for each key press.
  AimAt(circle->centre + step * (2 * circle->radius * kNudgeShareOfField));
  event->accept();
}
