#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimeZone>
#include <functional>
#include <optional>

#include "ephemeris/precise_moon.h"
#include "session/session.h"
#include "time/calendar_date.h"

class QTimer;

// The instant the Tonight window and the Sunlight shading show: "Now", following the clock
// minute by minute, or a fixed instant after a step. One timer wakes it at each minute
// boundary while it follows the clock; nothing else runs in between.
class TonightInstant : public QObject {
  Q_OBJECT

 public:
  using NowSource = std::function<Instant()>;
  using PlaceSource = std::function<Session::Place()>;

  TonightInstant(NowSource now, PlaceSource place, QObject* parent = nullptr);

  Instant Shown() const;
  // The instant in the place's zone.
  QDateTime Local() const;
  // Where the figures are worked out, and in which clock they are shown.
  Session::Place Place() const { return place_(); }
  bool FollowsNow() const { return followsNow_; }

  // The precise Moon for a site at an instant, worked out once and shared by every listener
  // (the Tonight window and the Sunlight shading ask for the same instant and place).
  MoonFigures FiguresAt(Instant instant, const ObserverSite& site) const;

  // Back to the clock.
  void FollowNow();
  // The first and last minute shown, read on the place's clock (a QDateTime in UTC holding the
  // wall-clock reading, as the date and time box does): centuries either side of today, as far
  // as the lunar series holds. Steps, dates and instants outside stop at the edge.
  static QDateTime FirstWallClock();
  static QDateTime LastWallClock();

  // Moves the instant (hours are 60 minutes); leaves "Now".
  void StepMinutes(int minutes);
  // The main window's date, keeping the local time of day; leaves "Now".
  void TakeDate(const CalendarDate& localDate);
  // A reading of the place's clock; one a change of clock skips is taken as far later as the
  // clock jumped. Leaves "Now".
  void ShowWallClock(const QDate& date, const QTime& time);
  void ShowInstant(Instant instant);

  // The timer's work: a new minute in "Now" mode. Public so tests can drive a fake clock.
  void Tick();
  // Milliseconds until the timer fires, -1 when it is not running.
  int MillisecondsToNextTick() const;

 signals:
  void Changed();

 private:
  void ScheduleTick();
  // The clock to the millisecond, as the timer counts.
  qint64 NowMilliseconds() const;

  NowSource now_;
  PlaceSource place_;
  bool followsNow_ = true;
  Instant fixed_;
  QTimer* timer_ = nullptr;
  mutable std::optional<MoonFigures> figures_;
  mutable ObserverSite figuresSite_;
};
