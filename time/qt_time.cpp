/*
 * Converts between Instant and Qt's QDateTime and QDate, and turns a zone's wall-clock reading
 * into an Instant. Invalid or non-finite input maps to the other side's invalid value rather than
 * failing.
 */
#include "time/qt_time.h"

#include <cmath>

QDateTime ToQDateTime(Instant instant, const QTimeZone& zone) {
  if (!instant.IsFinite()) return {};
  // Rounds to the nearest millisecond rather than truncating, so instants before 1970 land as
  // close as later ones.
  const auto milliseconds = static_cast<qint64>(std::llround(instant.UnixSeconds() * 1000.0));
  return QDateTime::fromMSecsSinceEpoch(milliseconds, zone);
}

Instant InstantFromQDateTime(const QDateTime& dateTime) {
  if (!dateTime.isValid()) return Instant::NotAnInstant();
  return Instant::FromUnixSeconds(static_cast<double>(dateTime.toMSecsSinceEpoch()) / 1000.0);
}

Instant InstantOfWallClock(const QDate& date, const QTime& time, const QTimeZone& zone) {
  if (!date.isValid() || !time.isValid()) return Instant::NotAnInstant();
  const QDateTime local(date, time, zone);
  if (local.isValid()) return InstantFromQDateTime(local);
  // Where Qt rejects the zoned reading, the date and time are read as if UTC and handed to
  // InstantOfLocalReading, which asks the zone's offset at each trial instant and moves a skipped
  // reading later by the jump.
  return InstantOfLocalReading(InstantFromQDateTime(QDateTime(date, time, QTimeZone::utc())),
                               [&zone](Instant t) { return zone.offsetFromUtc(ToQDateTime(t)); });
}

// Qt counts the year before 1 as -1 (1 BC); the astronomical count has a year 0.
QDate ToQDate(const CalendarDate& date) {
  if (!date.IsValid()) return {};
  // Astronomical year 0 becomes Qt year -1, and -1 becomes -2.
  return QDate(date.year > 0 ? date.year : date.year - 1, date.month, date.day);
}

CalendarDate CalendarDateFromQDate(const QDate& date) {
  if (!date.isValid()) return CalendarDate{0, 0, 0};
  // The inverse of ToQDate: Qt year -1 becomes 0, and -2 becomes -1.
  return CalendarDate{date.year() > 0 ? date.year() : date.year() + 1, date.month(), date.day()};
}
