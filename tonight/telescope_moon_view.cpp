#include "tonight/telescope_moon_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {
// The arrow keys move the aim by this share of the field's diameter.
constexpr double kNudgeShareOfField = 0.1;
// A circle is taken for dragging this far (pixels) outside its line too.
constexpr double kGrabMarginPixels = 6;
const QColor kFieldColour(150, 225, 255);
const QColor kFinderColour(255, 205, 120);
const QColor kHalo(0, 0, 0, 170);
// Outside the field when darkened: as dim as the sky round the eyepiece's field stop.
const QColor kOutsideField(0, 0, 0, 215);
}  // namespace

TelescopeMoonView::TelescopeMoonView(QWidget* parent) : TonightMoonView(parent) {
  setObjectName(QStringLiteral("TelescopeMoon"));
}

void TelescopeMoonView::SetField(const std::optional<EyepieceField>& field) {
  field_ = field;
  update();
}

void TelescopeMoonView::SetDarkenOutside(bool on) {
  darkenOutside_ = on;
  update();
}

void TelescopeMoonView::SetAim(const QPointF& plane) {
  if (!std::isfinite(plane.x()) || !std::isfinite(plane.y()) || plane == aim_) return;
  aim_ = plane;
  update();
  emit AimChanged();
}

void TelescopeMoonView::AimAt(const QPointF& position) {
  if (const std::optional<QPointF> plane = PlaneOf(position)) SetAim(*plane);
}

// The view's linear map from pixel indices to the disc's plane, and back.
QPointF TelescopeMoonView::ScreenOf(const QPointF& plane) const {
  const OrthographicMap m = View().Orthographic();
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
  if (!field_ || !(shareOfDisc > 0)) return std::nullopt;
  return Circle{ScreenOf(aim_), shareOfDisc * View().radiusPixels};
}

std::optional<TelescopeMoonView::Circle> TelescopeMoonView::FieldCircle() const {
  return field_ ? CircleOf(field_->fieldShareOfDisc) : std::nullopt;
}

std::optional<TelescopeMoonView::Circle> TelescopeMoonView::FinderCircle() const {
  return field_ ? CircleOf(field_->finderShareOfDisc) : std::nullopt;
}

bool TelescopeMoonView::OnTheField(const QPointF& position) const {
  const std::optional<Circle> circle = FieldCircle();
  if (!circle) return false;
  const QPointF d = position - circle->centre;
  return std::hypot(d.x(), d.y()) <= circle->radius + kGrabMarginPixels;
}

void TelescopeMoonView::paintEvent(QPaintEvent* event) {
  TonightMoonView::paintEvent(event);
  const std::optional<Circle> field = FieldCircle();
  const std::optional<Circle> finder = FinderCircle();
  if (!field && !finder) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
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
  if (finder) ring(*finder, kFinderColour, Qt::DashLine);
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
}

void TelescopeMoonView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && OnTheField(event->position())) {
    aiming_ = true;
    grabOffset_ = event->position() - FieldCircle()->centre;
    setCursor(Qt::ClosedHandCursor);
    event->accept();
    return;
  }
  TonightMoonView::mousePressEvent(event);
}

void TelescopeMoonView::mouseMoveEvent(QMouseEvent* event) {
  if (aiming_ && (event->buttons() & Qt::LeftButton)) {
    AimAt(event->position() - grabOffset_);
    event->accept();
    return;
  }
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
      step = QPointF(0, -1);
      break;
    case Qt::Key_Down:
      step = QPointF(0, 1);
      break;
    default:
      TonightMoonView::keyPressEvent(event);
      return;
  }
  if (!circle) return;
  AimAt(circle->centre + step * (2 * circle->radius * kNudgeShareOfField));
  event->accept();
}
