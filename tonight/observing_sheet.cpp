/*
 * Paints a printable observing page with QPainter, from top to bottom: the title, a square Moon
 * picture with the Moon's figures and the night's lines in a column beside it, the plan across the
 * page, a two-column list of terminator features, and ruled notes down to the foot. Each section
 * starts at a running `top` that the one before it returns, so the sections must be drawn in this
 * order. The returned layout records where the picture, the names on it, the feature list and the
 * notes landed. The painter's state is saved at the start and restored at the end.
 */
#include "tonight/observing_sheet.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "map/feature_marker.h"
#include "tonight/moon_picture.h"

namespace {

// Type sizes (points) and the page's proportions.
constexpr double kBodyPoints = 9;
constexpr double kTitlePoints = 13;
constexpr double kLabelPoints = 8;
// The picture takes at most this share of the width (the figures stand beside it) and of the
// height below the title (the list and the notes stand under it).
constexpr double kPictureWidthShare = 0.62;
// The smaller of the two limits wins: a page 1000 wide with 1400 below the title gives min(620,
// 700) = 620.
constexpr double kPictureHeightShare = 0.5;
// The space between sections, in body lines.
constexpr double kGapLines = 0.8;
// The notes keep at least this many ruled lines; the features' list gives way first.
constexpr int kLeastNoteLines = 6;
const QColor kLabelColour(255, 220, 90);
const QColor kRule(170, 170, 170);

// A bold base becomes regular unless `bold` is asked for, because the weight is always set.
QFont Sized(const QFont& base, double points, bool bold = false) {
  QFont font = base;
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

// A heading and wrapped lines in `box` from `top`; the new top.
double DrawLines(QPainter& painter, const QRectF& box, double top, const QString& heading,
                 const QStringList& lines, const QFont& font) {
  // An empty list draws no heading and leaves `top` as it was, so an empty section takes no room.
  if (lines.isEmpty()) return top;
  // Measured against the painter's device so that points turn into the right number of device
  // units on a printer.
  const double line = QFontMetricsF(font, painter.device()).lineSpacing();
  painter.setFont(Sized(font, font.pointSizeF(), true));
  painter.drawText(QRectF(box.left(), top, box.width(), line), heading);
  top += line * 1.2;
  painter.setFont(font);
  for (const QString& text : lines) {
    // The wrapped height within the box's width decides how far this paragraph pushes `top` down.
    const QRectF bound = painter.boundingRect(QRectF(box.left(), top, box.width(), box.height()),
                                              Qt::TextWordWrap, text);
    painter.drawText(QRectF(box.left(), top, box.width(), bound.height()), Qt::TextWordWrap, text);
    top += bound.height();
  }
  return top + line * kGapLines;
}

QString FeatureLine(const ObservingSheet::Feature& f) {
  // Non-negative altitudes get an explicit plus; negative ones already carry a minus. 12.34 gives
  // "+12.3°".
  QString text = QStringLiteral("%1   sun %2%3\u00B0")
                     .arg(f.name)
                     .arg(f.sunAltitudeDeg >= 0 ? QStringLiteral("+") : QString())
                     .arg(f.sunAltitudeDeg, 0, 'f', 1);
  // A diameter of 0 means unknown and is left out.
  if (f.diameterKm > 0) text += QStringLiteral("   %1 km").arg(f.diameterKm, 0, 'f', 0);
  return text;
}

// The picture with its names, each beside its feature inside the picture; the names' boxes.
std::vector<QRectF> DrawPicture(QPainter& painter, const QRectF& box, const ObservingSheet& sheet,
                                const QFont& font) {
  painter.drawImage(box, sheet.picture);
  // The view's coordinates are in picture pixels; with a 1024-pixel picture in a 512-unit box the
  // scale is 0.5, and a point at (100, 200) lands 50 right of and 100 below the box's corner.
  const double scale = box.width() / sheet.picture.width();
  // radiusPixels is in picture pixels, so multiplying by the scale gives page units per km for the
  // label radii.
  const double pixelsPerKm = sheet.view.radiusPixels * scale / FeatureMarkers::kMoonRadiusKm;
  std::vector<NamedLabel> labels;
  for (const ObservingSheet::Label& label : sheet.labels) {
    const DiscView::ScreenPoint p = sheet.view.ToScreen(label.latDeg, label.lonDeg);
    // Sites that the view cannot see are not named.
    if (!p.visible) continue;
    labels.push_back({label.name, box.left() + p.x * scale, box.top() + p.y * scale,
                      label.diameterKm / 2 * pixelsPerKm});
  }
  std::vector<QRectF> placed;
  // Names are kept inside the picture's box, and their boxes come back for the layout.
  DrawNamedLabels(painter, labels, box, font, kLabelColour, &placed);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::NoBrush);
  // The frame is drawn after the labels so that it lies over them.
  painter.drawRect(box);
  return placed;
}

}  // namespace

ObservingSheetLayout PaintObservingSheet(QPainter& painter, const QRectF& page,
                                         const ObservingSheet& sheet) {
  ObservingSheetLayout layout;
  painter.save();
  painter.fillRect(page, Qt::white);
  painter.setPen(Qt::black);
  const QFont body = Sized(painter.font(), kBodyPoints);
  const double line = QFontMetricsF(body, painter.device()).lineSpacing();
  const double gap = line * kGapLines;

  const QFont titleFont = Sized(body, kTitlePoints, true);
  painter.setFont(titleFont);
  // The title band is 1.4 times the title's line spacing.
  const double titleHeight = QFontMetricsF(titleFont, painter.device()).lineSpacing() * 1.4;
  painter.drawText(QRectF(page.left(), page.top(), page.width(), titleHeight),
                   Qt::AlignLeft | Qt::AlignTop, sheet.title);
  painter.setFont(body);

  // The picture, square, with the figures and the night beside it.
  const double below = page.bottom() - (page.top() + titleHeight);
  const double side = std::min(page.width() * kPictureWidthShare, below * kPictureHeightShare);
  layout.picture = QRectF(page.left(), page.top() + titleHeight, side, side);
  // Without a picture the square stays blank and unframed, and no name boxes are recorded.
  if (!sheet.picture.isNull())
    layout.labels = DrawPicture(painter, layout.picture, sheet, Sized(body, kLabelPoints, true));
  painter.setPen(Qt::black);
  // The column is as tall as the picture and fills the width to its right.
  const QRectF column(layout.picture.right() + gap, layout.picture.top(),
                      page.right() - layout.picture.right() - gap, side);
  double top = column.top();
  top = DrawLines(painter, column, top, QStringLiteral("The Moon"), sheet.figures, body);
  top = DrawLines(painter, column, top, QStringLiteral("The night"), sheet.night, body);
  // The next section starts below whichever is lower, the text column or the picture.
  top = std::max(top, layout.picture.bottom() + gap);

  // The plan, across the page.
  const QRectF across(page.left(), top, page.width(), page.bottom() - top);
  // An empty plan title leaves the plan out; a title with no windows shows a placeholder line
  // instead.
  if (!sheet.planTitle.isEmpty()) {
    top = DrawLines(
        painter, across, top, sheet.planTitle,
        sheet.plan.isEmpty() ? QStringList{QStringLiteral("No window in the span.")} : sheet.plan,
        body);
  }

  // Tonight's features, morning and evening terminator side by side, as many as leave the notes
  // their room.
  const double notesLeast = (kLeastNoteLines + 2) * line * 1.5;
  // The last 2 lines are for the section heading and the column headings; the result may be
  // negative.
  const int rowsRoom = static_cast<int>((page.bottom() - top - notesLeast) / line) - 2;
  std::vector<QString> sides[2];
  // Sunrise features go to the left column (index 0) and sunset features to the right.
  for (const ObservingSheet::Feature& f : sheet.features)
    sides[f.sunrise ? 0 : 1].push_back(FeatureLine(f));
  // Rows fit the longer column but never the room available; a negative room gives 0 and the
  // section is skipped.
  const int rows = std::max(
      0, std::min<int>(rowsRoom, static_cast<int>(std::max(sides[0].size(), sides[1].size()))));
  if (rows > 0) {
    const double featuresTop = top;
    painter.setFont(Sized(body, kBodyPoints, true));
    painter.drawText(QRectF(page.left(), top, page.width(), line),
                     QStringLiteral("On the terminator tonight (the Sun's altitude over each)"));
    top += line * 1.2;
    const double half = (page.width() - gap) / 2;
    const char* headings[] = {"Sunrise (morning terminator)", "Sunset (evening terminator)"};
    for (int s = 0; s < 2; ++s) {
      const double left = page.left() + s * (half + gap);
      painter.setFont(Sized(body, kBodyPoints, true));
      painter.drawText(QRectF(left, top, half, line), QString::fromLatin1(headings[s]));
      painter.setFont(body);
      // The shorter column stops early; featuresListed counts the lines actually drawn across both
      // columns.
      for (int r = 0; r < rows && r < static_cast<int>(sides[s].size()); ++r) {
        // Each line is cut with an ellipsis to the column's width so that it does not run into the
        // other column.
        painter.drawText(QRectF(left, top + (r + 1) * line, half, line),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         painter.fontMetrics().elidedText(sides[s][static_cast<std::size_t>(r)],
                                                          Qt::ElideRight, static_cast<int>(half)));
        ++layout.featuresListed;
      }
    }
    // The extra row accounts for the column headings.
    top += (rows + 1) * line + gap;
    layout.features = QRectF(page.left(), featuresTop, page.width(), top - featuresTop);
  }

  // Notes: ruled lines down to the foot of the page.
  painter.setFont(Sized(body, kBodyPoints, true));
  painter.drawText(QRectF(page.left(), top, page.width(), line), QStringLiteral("Notes"));
  top += line * 1.2;
  layout.notes = QRectF(page.left(), top, page.width(), page.bottom() - top);
  painter.setPen(QPen(kRule, 0));
  // Rules fall every 1.5 lines, starting 1.5 lines below the heading and stopping short of the
  // page's foot; a pen of width 0 draws a one-pixel cosmetic line.
  for (double y = top + line * 1.5; y < page.bottom(); y += line * 1.5)
    painter.drawLine(QPointF(page.left(), y), QPointF(page.right(), y));
  painter.setPen(Qt::black);
  painter.drawRect(layout.notes);
  painter.restore();
  return layout;
}
