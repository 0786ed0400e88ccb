#include "tonight/altitude_plot.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <functional>

#include "ephemeris/feature_plan.h"
#include "time/qt_time.h"

namespace {
constexpr double kTopDeg = 90.0;
constexpr double kBottomDeg = -30.0;  // enough below the horizon to see the Moon coming
constexpr int kMarginLeft = 30, kMarginRight = 8, kMarginTop = 6, kHoursHeight = 16;
// The Sun's centre when its upper limb touches the refracted horizon (34' + 16').
constexpr double kSunsetCentreDeg = -50.0 / 60;
// The planner's least altitude of the Moon, drawn across the plot.
const double kPlannerMoonDeg = PlanConditions{}.lowestMoonDeg;
const QColor kSunColour(255, 150, 60);
const QColor kMoonColour(255, 230, 120);
const QColor kMoonUpFill(255, 230, 120, 70);
const QColor kEventColour(120, 200, 255);
const QColor kPlannerColour(200, 140, 255);
// The plot's own ground and the colour of its words, as its palette holds them (so night vision
// can make them legible as it does any window's).
const QColor kPlotGround(10, 10, 30);
const QColor kPlotText(215, 215, 215);
constexpr double kLabelPoints = 7;
constexpr int kLegendSwatch = 14, kLegendGap = 10;

enum class Swatch { Line, DashedLine, Fill, Dot };
struct LegendEntry {
  QString text;
  QColor colour;
  Swatch swatch;
};
std::vector<LegendEntry> Legend() {
  return {{QStringLiteral("Sun"), kSunColour, Swatch::Line},
          {QStringLiteral("Moon"), kMoonColour, Swatch::Line},
          {QStringLiteral("up in the dark"), kMoonUpFill, Swatch::Fill},
          {QStringLiteral("rise, transit, set"), kEventColour, Swatch::Dot},
          {QStringLiteral("%1\u00B0: When to see it").arg(kPlannerMoonDeg), kPlannerColour,
           Swatch::DashedLine}};
}

QFont LabelFont(const QFont& base) {
  QFont small = base;
  small.setPointSizeF(kLabelPoints);
  return small;
}

// The legend's entries laid out left to right from `left`, wrapping within `width`: each
// entry's box (swatch and words) from the legend's top, and the rows used.
std::vector<QRectF> LegendBoxes(const std::vector<LegendEntry>& legend,
                                const QFontMetricsF& metrics, double left, double width,
                                int* rows) {
  std::vector<QRectF> boxes;
  const double line = metrics.height();
  double x = left, y = 0;
  *rows = 1;
  for (const LegendEntry& entry : legend) {
    const double w = kLegendSwatch + 4 + metrics.horizontalAdvance(entry.text);
    if (x > left && x + w > left + width) {
      x = left;
      y += line;
      ++*rows;
    }
    boxes.emplace_back(x, y, w, line);
    x += w + kLegendGap;
  }
  return boxes;
}

void DrawSwatch(QPainter& painter, const LegendEntry& entry, const QRectF& box) {
  const QPointF left(box.left(), box.center().y()),
      right(box.left() + kLegendSwatch, box.center().y());
  switch (entry.swatch) {
    case Swatch::Line:
      painter.setPen(QPen(entry.colour, 2));
      painter.drawLine(left, right);
      break;
    case Swatch::DashedLine:
      painter.setPen(QPen(entry.colour, 1, Qt::DashLine));
      painter.drawLine(left, right);
      break;
    case Swatch::Fill:
      painter.fillRect(QRectF(box.left(), box.top() + 2, kLegendSwatch, box.height() - 4),
                       entry.colour);
      break;
    case Swatch::Dot:
      painter.setPen(Qt::NoPen);
      painter.setBrush(entry.colour);
      painter.drawEllipse((left + right) / 2, 3, 3);
      painter.setBrush(Qt::NoBrush);
      break;
  }
}

// The sky's colour for a Sun at that true altitude: day, civil, nautical, astronomical, night.
QColor SkyColour(double sunDeg) {
  if (sunDeg > kSunsetCentreDeg) return QColor(54, 74, 120);
  if (sunDeg > -6) return QColor(38, 48, 92);
  if (sunDeg > -12) return QColor(24, 30, 64);
  if (sunDeg > -18) return QColor(14, 16, 40);
  return QColor(5, 5, 16);
}

// Linear between the quarter-hour samples: the Sun's altitude bends little in 15 minutes.
double Interpolated(const std::vector<AltitudePlot::Sample>& samples, Instant t) {
  const auto after = std::lower_bound(
      samples.begin(), samples.end(), t,
      [](const AltitudePlot::Sample& s, Instant instant) { return s.instant < instant; });
  if (after == samples.begin()) return after->altitudeDeg;
  if (after == samples.end()) return samples.back().altitudeDeg;
  const auto before = after - 1;
  const double f = t.SecondsSince(before->instant) / after->instant.SecondsSince(before->instant);
  return before->altitudeDeg + f * (after->altitudeDeg - before->altitudeDeg);
}

QPainterPath CurvePath(const std::vector<AltitudePlot::Sample>& samples,
                       const std::function<QPointF(const AltitudePlot::Sample&)>& at) {
  QPainterPath path;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (i == 0) {
      path.moveTo(at(samples[i]));
    } else {
      path.lineTo(at(samples[i]));
    }
  }
  return path;
}
}  // namespace

AltitudePlot::AltitudePlot(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TonightAltitude"));
  QPalette palette = this->palette();
  palette.setColor(QPalette::Base, kPlotGround);
  palette.setColor(QPalette::Text, kPlotText);
  setPalette(palette);
  // The plot itself, and under it the hours and the legend (two rows where it wraps).
  const QFontMetricsF metrics(LabelFont(font()));
  setMinimumSize(360, 130 + static_cast<int>(std::ceil(2 * metrics.height())));
  setToolTip(QStringLiteral(
      "From noon to noon: the sky shaded from day through civil, nautical and astronomical "
      "twilight to night; the Sun's altitude in orange with sunset and sunrise marked; the "
      "Moon's in yellow, filled where it is up in the dark, with its rise, transit and set; the "
      "dashed line is the Moon's least altitude for When to see it"));
}

void AltitudePlot::Show(const TonightDay& day, Instant mark, const QTimeZone& zone) {
  samples_ = day.curve;
  sunSamples_ = day.sunCurve;
  night_ = day.summary.night;
  mark_ = mark;
  zone_ = zone;
  update();
}

void AltitudePlot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QColor ground = palette().color(QPalette::Base);
  const QColor words = palette().color(QPalette::Text);
  painter.fillRect(rect(), ground);
  if (samples_.size() < 2) return;
  const QFont small = LabelFont(font());
  const QFontMetricsF metrics(small);
  const std::vector<LegendEntry> legend = Legend();
  int legendRows = 1;
  const double legendLeft = kMarginLeft;
  std::vector<QRectF> legendBoxes =
      LegendBoxes(legend, metrics, legendLeft, width() - kMarginLeft - kMarginRight, &legendRows);
  const double marginBottom = kHoursHeight + legendRows * metrics.height() + 2;
  const QRectF area(kMarginLeft, kMarginTop, width() - kMarginLeft - kMarginRight,
                    height() - kMarginTop - marginBottom);
  const Instant t0 = samples_.front().instant, t1 = samples_.back().instant;
  const double span = t1.SecondsSince(t0);
  const auto X = [&](Instant t) { return area.left() + t.SecondsSince(t0) / span * area.width(); };
  const auto T = [&](double x) { return t0.PlusSeconds((x - area.left()) / area.width() * span); };
  const auto Y = [&](double alt) {
    return area.top() + (kTopDeg - std::clamp(alt, kBottomDeg, kTopDeg)) / (kTopDeg - kBottomDeg) *
                            area.height();
  };
  const auto At = [&](const Sample& s) { return QPointF(X(s.instant), Y(s.altitudeDeg)); };

  // The sky by the Sun, a column at a time.
  if (sunSamples_.size() >= 2) {
    for (int x = static_cast<int>(area.left()); x < static_cast<int>(area.right()); ++x)
      painter.fillRect(QRectF(x, area.top(), 1, area.height()),
                       SkyColour(Interpolated(sunSamples_, T(x + 0.5))));
  }
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setFont(small);

  // Altitude grid every 30 degrees, the horizon brighter.
  for (int alt = -30; alt <= 90; alt += 30) {
    painter.setPen(alt == 0 ? QPen(QColor(160, 160, 160), 1) : QPen(QColor(70, 70, 110), 1));
    painter.drawLine(QPointF(area.left(), Y(alt)), QPointF(area.right(), Y(alt)));
    painter.setPen(words);
    painter.drawText(QRectF(0, Y(alt) - 7, kMarginLeft - 4, 14), Qt::AlignRight | Qt::AlignVCenter,
                     QString::number(alt) + QChar(0x00B0));
  }
  // The least altitude the planner asks of the Moon.
  painter.setPen(QPen(kPlannerColour, 1, Qt::DashLine));
  painter.drawLine(QPointF(area.left(), Y(kPlannerMoonDeg)),
                   QPointF(area.right(), Y(kPlannerMoonDeg)));
  // Local hours every three hours.
  const QDateTime start = ToQDateTime(t0, zone_);
  QDateTime hour(start.date(), QTime(start.time().hour(), 0), zone_);
  for (; InstantFromQDateTime(hour) <= t1; hour = hour.addSecs(3600)) {
    const Instant t = InstantFromQDateTime(hour);
    if (t < t0 || hour.time().hour() % 3 != 0) continue;
    painter.setPen(QPen(QColor(70, 70, 110), 1));
    painter.drawLine(QPointF(X(t), area.top()), QPointF(X(t), area.bottom()));
    painter.setPen(words);
    painter.drawText(QRectF(X(t) - 15, area.bottom() + 1, 30, kHoursHeight - 1), Qt::AlignCenter,
                     QStringLiteral("%1h").arg(hour.time().hour(), 2, 10, QLatin1Char('0')));
  }
  const QPainterPath moonCurve = CurvePath(samples_, At);
  // The Moon up in the dark: the area between its curve and the horizon.
  for (const TimeSpan& up : night_.moonUp) {
    painter.save();
    painter.setClipRect(
        QRectF(X(up.start), area.top(), X(up.end) - X(up.start), Y(0) - area.top()));
    QPainterPath fill = moonCurve;
    fill.lineTo(area.right(), Y(0));
    fill.lineTo(area.left(), Y(0));
    fill.closeSubpath();
    painter.fillPath(fill, kMoonUpFill);
    painter.restore();
  }
  // The Sun, faint, with sunset and sunrise.
  if (sunSamples_.size() >= 2) {
    painter.save();
    painter.setClipRect(area.adjusted(0, 0, 0, -2));  // not along the floor where it is lower
    QColor faint = kSunColour;
    faint.setAlpha(190);
    painter.setPen(QPen(faint, 1.5));
    painter.drawPath(CurvePath(sunSamples_, At));
    painter.restore();
  }
  for (const std::optional<Instant>& when : {night_.sunset, night_.sunrise}) {
    if (!when || *when < t0 || *when > t1) continue;
    painter.setPen(QPen(kSunColour, 1));
    painter.setBrush(kSunColour);
    const QPointF p(X(*when), Y(0));
    painter.drawPolygon(QPolygonF({p + QPointF(-4, 5), p + QPointF(4, 5), p + QPointF(0, -2)}));
  }
  // The Moon: bright above the horizon.
  painter.save();
  painter.setClipRect(QRectF(area.left(), area.top(), area.width(), Y(0) - area.top()));
  painter.setPen(QPen(kMoonColour, 2));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(moonCurve);
  painter.setClipRect(QRectF(area.left(), Y(0), area.width(), area.bottom() - Y(0)));
  painter.setPen(QPen(QColor(150, 140, 100), 1));
  painter.drawPath(moonCurve);
  painter.restore();
  // Rise, transit and set.
  for (const HorizonEvent& event : night_.moonEvents) {
    if (event.instant < t0 || event.instant > t1) continue;
    const QPointF p(X(event.instant),
                    Y(event.kind == HorizonEventKind::Transit ? event.altitudeDeg : 0.0));
    painter.setPen(QPen(kEventColour, 1));
    painter.setBrush(kEventColour);
    painter.drawEllipse(p, 3, 3);
  }
  painter.setBrush(Qt::NoBrush);
  // Polar day or night, said where the sky would show it, on the plot's own ground.
  if (night_.sun != SunNight::Ordinary) {
    const QString said = night_.sun == SunNight::PolarDay ? QStringLiteral("polar day")
                                                          : QStringLiteral("polar night");
    QRectF box = metrics.boundingRect(said).adjusted(-3, -1, 3, 1);
    box.moveTopRight(area.topRight() + QPointF(-4, 2));
    painter.fillRect(box, ground);
    painter.setPen(words);
    painter.drawText(box, Qt::AlignCenter, said);
  }
  // The shown instant.
  if (mark_ >= t0 && mark_ <= t1) {
    painter.setPen(QPen(QColor(255, 90, 90), 1, Qt::DashLine));
    painter.drawLine(QPointF(X(mark_), area.top()), QPointF(X(mark_), area.bottom()));
  }
  // The legend under the hours.
  const double legendTop = area.bottom() + kHoursHeight;
  for (std::size_t i = 0; i < legend.size(); ++i) {
    const QRectF box = legendBoxes[i].translated(0, legendTop);
    DrawSwatch(painter, legend[i], box);
    painter.setPen(words);
    painter.drawText(box.adjusted(kLegendSwatch + 4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     legend[i].text);
  }
}
