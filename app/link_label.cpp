#include "app/link_label.h"

#include <QMouseEvent>

#include "app/app_pictures.h"

namespace {

// Below this the text would no longer read as a heading link.
constexpr double kSmallestPoints = 8.0;
constexpr double kPointStep = 0.25;

}  // namespace

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) {
  setCursor(AppPictures::LinkCursor());
}

void LinkLabel::SetLinkText(const QString& text, const QFont& font) {
  designedFont_ = font;
  setText(text);
  FitFont();
}

void LinkLabel::FitFont() {
  if (text().isEmpty()) return;
  QFont font = designedFont_;
  const int room = contentsRect().width() - 2 * margin();
  while (font.pointSizeF() > kSmallestPoints &&
         QFontMetrics(font).horizontalAdvance(text()) > room) {
    font.setPointSizeF(font.pointSizeF() - kPointStep);
  }
  setFont(font);
}

void LinkLabel::mousePressEvent(QMouseEvent* event) {
  pressed_ = event->button() == Qt::LeftButton;
  QLabel::mousePressEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
  // A press dragged off the label and let go elsewhere opens nothing.
  const bool click =
      pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  QLabel::mouseReleaseEvent(event);
  if (click) emit Clicked();
}

void LinkLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  FitFont();
}
