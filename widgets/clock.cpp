/*
 * Keeps two process-wide overrides in function-local statics. NowUtc and Today return an override
 * while it is valid and the system clock otherwise, so setting an invalid value restores normal
 * behaviour.
 */
#include "widgets/clock.h"

namespace {
QDate& FixedToday() {
  static QDate date;
  return date;
}
QDateTime& FixedNow() {
  static QDateTime instant;
  return instant;
}
}  // namespace

namespace Clock {

QDateTime NowUtc() {
  return FixedNow().isValid() ? FixedNow().toUTC() : QDateTime::currentDateTimeUtc();
}

void SetNowForTesting(const QDateTime& instant) {
  FixedNow() = instant;
}

QDate Today() {
  return FixedToday().isValid() ? FixedToday() : QDate::currentDate();
}

void SetTodayForTesting(const QDate& date) {
  FixedToday() = date;
}

}  // namespace Clock
