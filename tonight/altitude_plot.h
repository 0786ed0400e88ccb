#pragma once

#include <QTimeZone>
#include <QWidget>
#include <vector>

#include "ephemeris/precise_moon.h"
#include "tonight/tonight_day.h"

// The Moon's altitude over a span of hours, drawn small: the horizon, the hours in local time,
// the rise, transit and set marks and the shown instant.
class AltitudePlot : public QWidget {
  Q_OBJECT

 public:
  using Sample = TonightDay::CurvePoint;

  explicit AltitudePlot(QWidget* parent = nullptr);

  void Show(std::vector<Sample> samples, std::vector<HorizonEvent> events, double markUnixSeconds,
            const QTimeZone& zone);
  const std::vector<Sample>& Samples() const { return samples_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<Sample> samples_;
  std::vector<HorizonEvent> events_;
  double mark_ = 0;
  QTimeZone zone_;
};
