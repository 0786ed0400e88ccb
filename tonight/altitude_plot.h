#pragma once

#include <QTimeZone>
#include <QWidget>
#include <vector>

#include "ephemeris/night_events.h"
#include "tonight/tonight_day.h"

// The night drawn small, from noon to noon: the sky shaded by the Sun's altitude (day, civil,
// nautical, astronomical twilight, night), the Sun's altitude with sunset and sunrise marked,
// the Moon's altitude with its rise, transit and set, its time up in the dark filled, the
// altitude the planner asks of the Moon, the local hours, the shown instant and a legend. Its
// ground and words are its palette's base and text.
class AltitudePlot : public QWidget {
  Q_OBJECT

 public:
  using Sample = TonightDay::CurvePoint;

  explicit AltitudePlot(QWidget* parent = nullptr);

  void Show(const TonightDay& day, Instant mark, const QTimeZone& zone);
  const std::vector<Sample>& Samples() const { return samples_; }
  const std::vector<Sample>& SunSamples() const { return sunSamples_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<Sample> samples_;
  std::vector<Sample> sunSamples_;
  NightEvents night_;
  Instant mark_;
  QTimeZone zone_;
};
