#pragma once

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

#include "time/calendar_date.h"
#include "time/instant.h"

// Between the program's time types and Qt's, to the millisecond; nothing else converts them.

// An invalid QDateTime for a non-finite instant.
QDateTime ToQDateTime(Instant instant, const QTimeZone& zone = QTimeZone::utc());
// NotAnInstant for an invalid QDateTime.
Instant InstantFromQDateTime(const QDateTime& dateTime);

// The instant a zone's wall clock reads at that date and time. A reading the clock skips (01:30
// on the night London springs forward) is taken as far later as the clock jumped (02:30), as
// the command line takes it; NotAnInstant for an invalid date or time.
Instant InstantOfWallClock(const QDate& date, const QTime& time, const QTimeZone& zone);

// An invalid QDate for an invalid date.
QDate ToQDate(const CalendarDate& date);
// An invalid CalendarDate (0-00-00) for an invalid QDate.
CalendarDate CalendarDateFromQDate(const QDate& date);
