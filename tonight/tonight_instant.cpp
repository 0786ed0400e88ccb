/*
 * Holds the instant shown, either following the clock truncated to the minute or fixed after a
 * step. A single-shot timer runs only while following the clock: each tick re-arms it, every Show
 * call stops it, and FollowNow starts it again. Changed is emitted after each change. The class
 * also caches the MoonFigures for the last instant and site asked for.
 */
#include "tonight/tonight_instant.h"

#include <QTimer>
#include <algorithm>
#include <cmath>

#include "time/qt_time.h"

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

// While following, milliseconds are rounded down to the minute; for example, 90,500 ms shows 60 s.
Instant TonightInstant::Shown() const {
  if (!followsNow_) return fixed_;
  // "Now" shows the current minute.
  const qint64 ms = NowMilliseconds();
  return Instant::FromUnixSeconds(static_cast<double>(ms - ms % kMsPerMinute) / 1000.0);
}

QDateTime TonightInstant::Local() const {
  return ToQDateTime(Shown(), Place().zone);
}

void TonightInstant::FollowNow() {
  followsNow_ = true;
  ScheduleTick();
  emit Changed();
}

// Steps from the shown instant, so a step taken in "Now" starts from the current minute.
void TonightInstant::StepMinutes(int minutes) {
  ShowInstant(Shown().PlusSeconds(60.0 * minutes));
}

QDateTime TonightInstant::FirstWallClock() {
  return QDateTime(QDate(1800, 1, 1), QTime(0, 0), QTimeZone::utc());
}

QDateTime TonightInstant::LastWallClock() {
  return QDateTime(QDate(2200, 12, 31), QTime(23, 59), QTimeZone::utc());
}

// Keeps the time of day read in the place's zone, and an invalid date changes nothing.
void TonightInstant::TakeDate(const CalendarDate& localDate) {
  if (!localDate.IsValid()) return;
  ShowWallClock(ToQDate(localDate), Local().time());
}

void TonightInstant::ShowWallClock(const QDate& date, const QTime& time) {
  ShowInstant(InstantOfWallClock(date, time, Place().zone));
}

// A non-finite instant is ignored without a signal. Otherwise the instant is clamped to the
// wall-clock bounds converted with the place's zone.
void TonightInstant::ShowInstant(Instant instant) {
  if (!instant.IsFinite()) return;
  const QTimeZone zone = Place().zone;
  const QDateTime first = FirstWallClock(), last = LastWallClock();
  instant = std::clamp(instant, InstantOfWallClock(first.date(), first.time(), zone),
                       InstantOfWallClock(last.date(), last.time(), zone));
  followsNow_ = false;
  fixed_ = instant;
  timer_->stop();
  emit Changed();
}

void TonightInstant::Tick() {
  if (!followsNow_) return;
  ScheduleTick();
  emit Changed();
}

qint64 TonightInstant::NowMilliseconds() const {
  return static_cast<qint64>(std::llround(now_().UnixSeconds() * 1000.0));
}

int TonightInstant::MillisecondsToNextTick() const {
  return timer_->isActive() ? timer_->remainingTime() : -1;
}

void TonightInstant::ScheduleTick() {
  if (!followsNow_) return;
  const qint64 ms = NowMilliseconds();
  // If 59,990 ms of the minute have passed, the wait is 10 + 20 = 30 ms; exactly on the boundary,
  // the wait is 60,020 ms.
  const qint64 wait = kMsPerMinute - ms % kMsPerMinute + kTickMarginMs;
  timer_->start(static_cast<int>(wait));
}

// The cache matches on the instant, latitude and longitude only, and is mutable so const callers
// can fill it.
MoonFigures TonightInstant::FiguresAt(Instant instant, const ObserverSite& site) const {
  const bool same = figures_ && figures_->instant == instant &&
                    figuresSite_.latitudeDeg == site.latitudeDeg &&
                    figuresSite_.longitudeDeg == site.longitudeDeg;
  if (!same) {
    figures_ = ComputeMoonFigures(instant, site);
    figuresSite_ = site;
  }
  return *figures_;
}
