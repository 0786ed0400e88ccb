#pragma once

#include <QImage>
#include <QPointF>
#include <optional>

#include "tonight/eyepiece_field.h"
#include "tonight/tonight_moon_view.h"

// Tonight's Moon view grown to a window, with the eyepiece's field drawn on it to scale: a
// circle whose radius stands to the disc's radius as the true field to the Moon's apparent
// diameter, at whatever zoom, centred where the telescope is aimed, and the finder's field
// round it (or, wider than the picture, in a view of its own in a corner: the finder's field
// with the Moon small in it and the eyepiece's field at its centre). Dragging the circle aims it, a
// double-click aims at the point and centres it, the arrow keys nudge the aim by a tenth of the
// field; dragging elsewhere pans as in Tonight.
class TelescopeMoonView : public TonightMoonView {
  Q_OBJECT

 public:
  struct Circle {
    QPointF centre;  // widget pixels
    double radius = 0;
  };

  explicit TelescopeMoonView(QWidget* parent = nullptr);

  // The field to draw; nothing draws no circle.
  void SetField(const std::optional<EyepieceField>& field);
  const std::optional<EyepieceField>& Field() const { return field_; }
  // Everything outside the eyepiece's field darkened, as the eye at the eyepiece sees it.
  void SetDarkenOutside(bool on);
  // The whole disc, small, lit and turned as the view: the finder's view shows it when the
  // finder's field is wider than the picture. Its disc fills it (centre at its middle).
  void SetFinderPicture(const QImage& wholeDisc);

  // Where the telescope points, on the disc's plane: x toward the Moon's east, y toward its
  // north, in the disc's radii from its centre (so it keeps to the same ground as the view
  // turns, zooms or pans). May lie off the disc.
  QPointF Aim() const { return aim_; }
  void SetAim(const QPointF& plane);
  // Aims at a widget position.
  void AimAt(const QPointF& position);

  // The circles as drawn now; nothing without a field (or a finder).
  std::optional<Circle> FieldCircle() const;
  std::optional<Circle> FinderCircle() const;
  // Where the finder's view is drawn, in a corner, when its field is wider than the picture;
  // nothing otherwise (its circle is then drawn on the picture).
  std::optional<Circle> FinderView() const;

 signals:
  void AimChanged();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QPointF ScreenOf(const QPointF& plane) const;
  std::optional<QPointF> PlaneOf(const QPointF& screen) const;
  std::optional<Circle> CircleOf(double shareOfDisc) const;
  bool OnTheField(const QPointF& position) const;
  void DrawFinderView(QPainter& painter, const Circle& finder) const;

  std::optional<EyepieceField> field_;
  QPointF aim_;
  bool aiming_ = false;
  QPointF grabOffset_;  // from the circle's centre to where it was taken
  bool darkenOutside_ = false;
  QImage finderPicture_;
};
