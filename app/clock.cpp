/*
 * Returns the date fixed for tests while it is valid, otherwise the system's current date.
 */
#include "app/clock.h"

namespace {
QDate& FixedToday() {
  static QDate date;
  return date;
}
}  // namespace

namespace Clock {

QDate Today() {
  return FixedToday().isValid() ? FixedToday() : QDate::currentDate();
}

void SetTodayForTesting(const QDate& date) {
  FixedToday() = date;
}

}  // namespace Clock
