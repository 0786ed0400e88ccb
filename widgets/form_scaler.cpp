/*
 * Records the designed state of every non-window descendant once. That state is its geometry, its
 * own font if one was set, and a label's picture unless the owner scales it. Apply then recomputes
 * all of them from that record for the requested factor.
 */
#include "widgets/form_scaler.h"

#include <QLabel>
#include <algorithm>
#include <cmath>

namespace {
int Scaled(int value, double scale) {
  // Rounds half away from zero, so a value of 15 at a scale of 1.5 gives 22.5 and becomes 23.
  return static_cast<int>(std::lround(value * scale));
}
}  // namespace

FormScaler::FormScaler(QWidget* form, const QList<const QWidget*>& ownPictures) {
  for (QWidget* widget : form->findChildren<QWidget*>()) {
    // Child windows such as dialogs keep their own geometry.
    if (widget->isWindow()) continue;
    const auto* label =
        ownPictures.contains(widget) ? nullptr : qobject_cast<const QLabel*>(widget);
    // Only fonts set on the widget itself are scaled. A widget that inherits its font is left to
    // follow its parent.
    controls_.push_back({widget, widget->geometry(), widget->font(),
                         widget->testAttribute(Qt::WA_SetFont),
                         label ? label->pixmap() : QPixmap()});
  }
}

void FormScaler::Apply(double scale) {
  // Non-positive factors and the current factor do nothing. Because scale_ starts at 1.0, a first
  // Apply(1.0) leaves the designed layout in place.
  if (scale <= 0 || scale == scale_) return;
  scale_ = scale;
  for (const Control& control : controls_) {
    const QRect& g = control.geometry;
    control.widget->setGeometry(Scaled(g.x(), scale), Scaled(g.y(), scale),
                                Scaled(g.width(), scale), Scaled(g.height(), scale));
    if (control.ownFont) {
      QFont font = control.font;
      // A font carries either a point size or a pixel size. For example, 8.25 pt at a scale of 2
      // becomes 16.5 pt, and a pixel size never drops below 1.
      if (font.pointSizeF() > 0) font.setPointSizeF(font.pointSizeF() * scale);
      if (font.pixelSize() > 0) font.setPixelSize(std::max(1, Scaled(font.pixelSize(), scale)));
      control.widget->setFont(font);
    }
    if (!control.picture.isNull()) {
      const QSize size = control.picture.size() * scale;
      static_cast<QLabel*>(control.widget)
          ->setPixmap(scale == 1.0 ? control.picture
                                   : control.picture.scaled(size, Qt::KeepAspectRatio,
                                                            Qt::SmoothTransformation));
    }
  }
}
