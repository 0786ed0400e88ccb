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

// An invalid QDate for an invalid date.
QDate ToQDate(const CalendarDate& date);
// An invalid CalendarDate (0-00-00) for an invalid QDate.
CalendarDate CalendarDateFromQDate(const QDate& date);
