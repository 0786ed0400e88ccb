#pragma once

#include <QDate>
#include <QDateTime>

// Today's date from the system clock, with a seam so tests can fix "today".
namespace Clock {

QDate Today();

// An invalid date puts the system clock back.
void SetTodayForTesting(const QDate& date);

// The current instant (UTC), with the same kind of seam.
QDateTime NowUtc();

// An invalid instant puts the system clock back.
void SetNowForTesting(const QDateTime& instant);

}  // namespace Clock
