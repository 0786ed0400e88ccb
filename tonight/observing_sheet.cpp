#include "tonight/observing_sheet.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QRectF>
#include <algorithm>

namespace {

// Proportions of the page: the picture takes this share of the width, the text the rest.
constexpr double kPictureShare = 0.55;
constexpr double kGapShare = 0.02;

double DrawLines(QPainter& painter, const QRectF& box, double top, const QString& heading,
                 const QStringList& lines) {
  if (lines.isEmpty()) return top;
  QFont font = painter.font();
  font.setBold(true);
  painter.setFont(font);
  const double line = QFontMetricsF(font, painter.device()).lineSpacing();
  painter.drawText(QRectF(box.left(), top, box.width(), line), heading);
  top += line * 1.2;
  font.setBold(false);
  painter.setFont(font);
  for (const QString& text : lines) {
    const QRectF bound = painter.boundingRect(QRectF(box.left(), top, box.width(), box.height()),
                                              Qt::TextWordWrap, text);
    painter.drawText(QRectF(box.left(), top, box.width(), bound.height()), Qt::TextWordWrap, text);
    top += bound.height();
  }
  return top + line * 0.6;
}

}  // namespace

void PaintObservingSheet(QPainter& painter, const QRectF& page, const ObservingSheet& sheet) {
  painter.save();
  painter.fillRect(page, Qt::white);
  painter.setPen(Qt::black);
  QFont font = painter.font();
  font.setPointSizeF(9);
  painter.setFont(font);
  const double line = QFontMetricsF(font, painter.device()).lineSpacing();
  const double gap = page.width() * kGapShare;

  QFont titleFont = font;
  titleFont.setPointSizeF(13);
  titleFont.setBold(true);
  painter.setFont(titleFont);
  const double titleHeight = QFontMetricsF(titleFont, painter.device()).lineSpacing() * 1.5;
  painter.drawText(QRectF(page.left(), page.top(), page.width(), titleHeight), sheet.title);
  painter.setFont(font);

  // The picture, square, with its labels.
  const double side = std::min(page.width() * kPictureShare, page.height() - titleHeight);
  const QRectF pictureBox(page.left(), page.top() + titleHeight, side, side);
  if (!sheet.picture.isNull()) {
    painter.drawImage(pictureBox, sheet.picture);
    const double scale = side / sheet.picture.width();
    painter.setPen(QColor(255, 200, 0));
    for (const ObservingSheet::Label& label : sheet.labels) {
      const DiscView::ScreenPoint p = sheet.view.ToScreen(label.latDeg, label.lonDeg);
      if (!p.visible) continue;
      const QPointF at(pictureBox.left() + p.x * scale, pictureBox.top() + p.y * scale);
      painter.drawEllipse(at, line * 0.2, line * 0.2);
      painter.drawText(at + QPointF(line * 0.35, line * 0.3), label.name);
    }
    painter.setPen(Qt::black);
  }

  QRectF text(pictureBox.right() + gap, pictureBox.top(), page.right() - pictureBox.right() - gap,
              page.bottom() - pictureBox.top());
  double top = text.top();
  top = DrawLines(painter, text, top, QStringLiteral("The Moon"), sheet.figures);
  top = DrawLines(painter, text, top, QStringLiteral("The night"), sheet.night);
  // The plan goes under the picture, across the page, where the rows have room.
  const QRectF under(page.left(), std::max(top, pictureBox.bottom() + line), page.width(),
                     page.bottom() - pictureBox.bottom());
  if (!sheet.planTitle.isEmpty())
    DrawLines(
        painter, under, under.top(), sheet.planTitle,
        sheet.plan.isEmpty() ? QStringList{QStringLiteral("No window in the span.")} : sheet.plan);
  painter.restore();
}
