#include "tonight/tonight_instant.h"

#include <QTimer>
#include <cmath>

namespace {
// Wake a little after the minute turns so the clock reads the new minute.
constexpr int kTickMarginMs = 20;
constexpr qint64 kMsPerMinute = 60000;
}  // namespace

TonightInstant::TonightInstant(NowSource now, PlaceSource place, QObject* parent)
    : QObject(parent), now_(std::move(now)), place_(std::move(place)), timer_(new QTimer(this)) {
  timer_->setSingleShot(true);
  timer_->setTimerType(Qt::CoarseTimer);
  connect(timer_, &QTimer::timeout, this, &TonightInstant::Tick);
  ScheduleTick();
}

double TonightInstant::UnixSeconds() const {
  if (!followsNow_) return fixedUnix_;
  // "Now" shows the current minute.
  const qint64 ms = now_().toMSecsSinceEpoch();
  return static_cast<double>(ms - ms % kMsPerMinute) / 1000.0;
}

QDateTime TonightInstant::Local() const {
  const auto ms = static_cast<qint64>(std::llround(UnixSeconds() * 1000.0));
  return QDateTime::fromMSecsSinceEpoch(ms, Place().zone);
}

void TonightInstant::FollowNow() {
  followsNow_ = true;
  ScheduleTick();
  emit Changed();
}

void TonightInstant::StepMinutes(int minutes) {
  SetUnixSeconds(UnixSeconds() + 60.0 * minutes);
}

void TonightInstant::TakeDate(const QDate& localDate) {
  if (!localDate.isValid()) return;
  const QDateTime local = Local();
  const QDateTime moved(localDate, local.time(), local.timeZone());
  SetUnixSeconds(static_cast<double>(moved.toMSecsSinceEpoch()) / 1000.0);
}

void TonightInstant::SetUnixSeconds(double unixSeconds) {
  if (!std::isfinite(unixSeconds)) return;
  followsNow_ = false;
  fixedUnix_ = unixSeconds;
  timer_->stop();
  emit Changed();
}

void TonightInstant::Tick() {
  if (!followsNow_) return;
  ScheduleTick();
  emit Changed();
}

int TonightInstant::MillisecondsToNextTick() const {
  return timer_->isActive() ? timer_->remainingTime() : -1;
}

void TonightInstant::ScheduleTick() {
  if (!followsNow_) return;
  const qint64 ms = now_().toMSecsSinceEpoch();
  const qint64 wait = kMsPerMinute - ms % kMsPerMinute + kTickMarginMs;
  timer_->start(static_cast<int>(wait));
}

MoonFigures TonightInstant::FiguresAt(double unixSeconds, const ObserverSite& site) const {
  const bool same = figures_ && figures_->unixSecondsUtc == unixSeconds &&
                    figuresSite_.latitudeDeg == site.latitudeDeg &&
                    figuresSite_.longitudeDeg == site.longitudeDeg;
  if (!same) {
    figures_ = ComputeMoonFigures(unixSeconds, site);
    figuresSite_ = site;
  }
  return *figures_;
}
