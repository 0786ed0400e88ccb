#pragma once

#include <QDate>

// Today's date from the system clock, with a seam so tests can fix "today".
namespace Clock {

QDate Today();

// An invalid date puts the system clock back.
void SetTodayForTesting(const QDate& date);

}  // namespace Clock
