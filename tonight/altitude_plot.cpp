#include "tonight/altitude_plot.h"

#include <QDateTime>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {
constexpr double kTopDeg = 90.0;
constexpr double kBottomDeg = -30.0;  // enough below the horizon to see the Moon coming
constexpr int kMarginLeft = 30, kMarginRight = 8, kMarginTop = 6, kMarginBottom = 16;
}  // namespace

AltitudePlot::AltitudePlot(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("TonightAltitude"));
  setMinimumSize(360, 130);
}

void AltitudePlot::Show(std::vector<Sample> samples, std::vector<HorizonEvent> events,
                        double markUnixSeconds, const QTimeZone& zone) {
  samples_ = std::move(samples);
  events_ = std::move(events);
  mark_ = markUnixSeconds;
  zone_ = zone;
  update();
}

void AltitudePlot::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(10, 10, 30));
  if (samples_.size() < 2) return;
  painter.setRenderHint(QPainter::Antialiasing, true);
  const QRectF area(kMarginLeft, kMarginTop, width() - kMarginLeft - kMarginRight,
                    height() - kMarginTop - kMarginBottom);
  const double t0 = samples_.front().unixSeconds, t1 = samples_.back().unixSeconds;
  const auto X = [&](double t) { return area.left() + (t - t0) / (t1 - t0) * area.width(); };
  const auto Y = [&](double alt) {
    return area.top() + (kTopDeg - std::clamp(alt, kBottomDeg, kTopDeg)) / (kTopDeg - kBottomDeg) *
                            area.height();
  };
  QFont small = font();
  small.setPointSizeF(7);
  painter.setFont(small);

  // Altitude grid every 30 degrees, the horizon brighter.
  for (int alt = -30; alt <= 90; alt += 30) {
    painter.setPen(alt == 0 ? QPen(QColor(160, 160, 160), 1) : QPen(QColor(50, 50, 80), 1));
    painter.drawLine(QPointF(area.left(), Y(alt)), QPointF(area.right(), Y(alt)));
    painter.setPen(QColor(160, 160, 160));
    painter.drawText(QRectF(0, Y(alt) - 7, kMarginLeft - 4, 14), Qt::AlignRight | Qt::AlignVCenter,
                     QString::number(alt) + QChar(0x00B0));
  }
  // Local hours every three hours.
  const QDateTime start = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(t0), zone_);
  QDateTime hour(start.date(), QTime(start.time().hour(), 0), zone_);
  for (; hour.toSecsSinceEpoch() <= t1; hour = hour.addSecs(3600)) {
    const double t = static_cast<double>(hour.toSecsSinceEpoch());
    if (t < t0 || hour.time().hour() % 3 != 0) continue;
    painter.setPen(QPen(QColor(50, 50, 80), 1));
    painter.drawLine(QPointF(X(t), area.top()), QPointF(X(t), area.bottom()));
    painter.setPen(QColor(160, 160, 160));
    painter.drawText(QRectF(X(t) - 15, area.bottom() + 1, 30, kMarginBottom - 1), Qt::AlignCenter,
                     QStringLiteral("%1h").arg(hour.time().hour(), 2, 10, QLatin1Char('0')));
  }
  // The curve: bright above the horizon.
  QPainterPath curve;
  for (std::size_t i = 0; i < samples_.size(); ++i) {
    const QPointF p(X(samples_[i].unixSeconds), Y(samples_[i].altitudeDeg));
    if (i == 0) {
      curve.moveTo(p);
    } else {
      curve.lineTo(p);
    }
  }
  painter.save();
  painter.setClipRect(QRectF(area.left(), area.top(), area.width(), Y(0) - area.top()));
  painter.setPen(QPen(QColor(255, 230, 120), 2));
  painter.drawPath(curve);
  painter.setClipRect(QRectF(area.left(), Y(0), area.width(), area.bottom() - Y(0)));
  painter.setPen(QPen(QColor(110, 100, 70), 1));
  painter.drawPath(curve);
  painter.restore();
  // Rise, transit and set.
  for (const HorizonEvent& event : events_) {
    if (event.unixSecondsUtc < t0 || event.unixSecondsUtc > t1) continue;
    const QPointF p(X(event.unixSecondsUtc),
                    Y(event.kind == HorizonEventKind::Transit ? event.altitudeDeg : 0.0));
    painter.setPen(QPen(QColor(120, 200, 255), 1));
    painter.setBrush(QColor(120, 200, 255));
    painter.drawEllipse(p, 3, 3);
  }
  // The shown instant.
  if (mark_ >= t0 && mark_ <= t1) {
    painter.setPen(QPen(QColor(255, 90, 90), 1, Qt::DashLine));
    painter.drawLine(QPointF(X(mark_), area.top()), QPointF(X(mark_), area.bottom()));
  }
}
