/*
 * Checks the conversions between the program's own dates and instants and Qt's QDate and
 * QDateTime, in both directions. Each `_data` slot fills a table of rows, and Qt Test runs the
 * slot of the same name once per row, fetching the row's columns by name. Dates must round-trip
 * and agree on their day count from 1970. Instants must land on the right wall clock in a named
 * zone, keep milliseconds, and map invalid input to invalid output. Wall-clock readings skipped at
 * a daylight-saving change are resolved forward.
 */
#include <QtTest>

#include "time/qt_time.h"

// Registers CalendarDate as a metatype; without this it cannot be a QTest column type.
Q_DECLARE_METATYPE(CalendarDate)

class TestQtTime : public QObject {
  Q_OBJECT

 private slots:
  void dates_data() {
    QTest::addColumn<CalendarDate>("ours");
    QTest::addColumn<QDate>("qt");
    QTest::newRow("leap day") << CalendarDate{2024, 2, 29} << QDate(2024, 2, 29);
    QTest::newRow("year 1") << CalendarDate{1, 1, 1} << QDate(1, 1, 1);
    QTest::newRow("year 9999") << CalendarDate{9999, 12, 31} << QDate(9999, 12, 31);
    // The astronomical year 0 is 1 BC, which Qt numbers -1.
    QTest::newRow("year 0") << CalendarDate{0, 12, 31} << QDate(-1, 12, 31);
    // Astronomical -4713 is Qt's -4714, the day Qt numbers Julian day 0, so it tests the far end
    // of the day count.
    QTest::newRow("year -4713") << CalendarDate{-4713, 11, 24} << QDate(-4714, 11, 24);
  }

  void dates() {
    QFETCH(CalendarDate, ours);
    QFETCH(QDate, qt);
    QCOMPARE(ToQDate(ours), qt);
    // The same row, converted back the other way.
    QVERIFY(CalendarDateFromQDate(qt) == ours);
    // The same day by both counts.
    QCOMPARE(qt.toJulianDay() - QDate(1970, 1, 1).toJulianDay(), ours.DaysSinceUnixEpoch());
  }

  void invalidDates() {
    // 2023 is not a leap year, so this day must come out as an invalid QDate.
    QVERIFY(!ToQDate(CalendarDate{2023, 2, 29}).isValid());
    QVERIFY(!CalendarDateFromQDate(QDate()).IsValid());
  }

  void instants_data() {
    QTest::addColumn<QString>("iso");
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDateTime>("local");
    QTest::newRow("UTC") << "2024-01-19T00:00:00Z" << QByteArray("UTC")
                         << QDateTime(QDate(2024, 1, 19), QTime(0, 0), QTimeZone::utc());
    // Berlin keeps UTC+2 in summer, so 10:30Z reads 12:30.
    QTest::newRow("Berlin, summer time")
        << "2024-07-01T10:30:00Z" << QByteArray("Europe/Berlin")
        << QDateTime(QDate(2024, 7, 1), QTime(12, 30), QTimeZone("Europe/Berlin"));
    // New York is UTC-5 in winter, so 03:00Z on 1 January is 22:00 the evening before.
    QTest::newRow("New York, the day before")
        << "2024-01-01T03:00:00Z" << QByteArray("America/New_York")
        << QDateTime(QDate(2023, 12, 31), QTime(22, 0), QTimeZone("America/New_York"));
    // Negative Unix seconds.
    QTest::newRow("before 1970") << "1950-06-15T06:30:00Z" << QByteArray("UTC")
                                 << QDateTime(QDate(1950, 6, 15), QTime(6, 30), QTimeZone::utc());
  }

  void instants() {
    QFETCH(QString, iso);
    QFETCH(QByteArray, zone);
    QFETCH(QDateTime, local);
    // Every row's text is valid, so the optional is dereferenced unchecked.
    const Instant instant = *Instant::FromIsoText(iso.toStdString());
    const QDateTime converted = ToQDateTime(instant, QTimeZone(zone));
    // QDateTime equality compares only the instant, so the local time and the zone are checked
    // separately below.
    QCOMPARE(converted, local);
    QCOMPARE(converted.time(), local.time());
    QCOMPARE(converted.timeZone(), QTimeZone(zone));
    QCOMPARE(InstantFromQDateTime(local).UnixSeconds(), instant.UnixSeconds());
  }

  void milliseconds() {
    // 1.25 s is 1250 ms; the negative case below checks that -1250 ms gives exactly -1.25 with no
    // rounding.
    const Instant instant = Instant::FromUnixSeconds(1.25);
    QCOMPARE(ToQDateTime(instant).toMSecsSinceEpoch(), 1250);
    QCOMPARE(
        InstantFromQDateTime(QDateTime::fromMSecsSinceEpoch(-1250, QTimeZone::utc())).UnixSeconds(),
        -1.25);
    // With no zone given, ToQDateTime answers in UTC.
    QCOMPARE(ToQDateTime(instant).timeZone(), QTimeZone::utc());
  }

  void invalidInstants() {
    QVERIFY(!ToQDateTime(Instant::NotAnInstant()).isValid());
    QVERIFY(!InstantFromQDateTime(QDateTime()).IsFinite());
    QVERIFY(!InstantOfWallClock(QDate(), QTime(1, 0), QTimeZone::utc()).IsFinite());
  }

  // A zone's wall clock read as an instant; a reading the clock skips at a change is taken as
  // far later as the clock jumped, whichever side of Greenwich and however far it jumps.
  void wallClocks_data() {
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDateTime>("wall");  // the reading, held in UTC
    QTest::addColumn<QString>("instant");
    // The reading is built in UTC, where every reading exists, so a time skipped in the zone still
    // arrives intact.
    const auto wall = [](int y, int mo, int d, int h, int mi) {
      return QDateTime(QDate(y, mo, d), QTime(h, mi), QTimeZone::utc());
    };
    // clang-format off
    QTest::newRow("London, summer") << QByteArray("Europe/London") << wall(2027, 6, 1, 12, 0) << "2027-06-01T11:00:00Z";
    // At 01:00 London jumps to 02:00 BST (UTC+1), so 01:30 is read as 02:30 BST, which is 01:30Z.
    // That is later than the 02:00 row's 01:00Z.
    QTest::newRow("London, skipped 01:30 is 02:30") << QByteArray("Europe/London") << wall(2027, 3, 28, 1, 30) << "2027-03-28T01:30:00Z";
    QTest::newRow("London, 02:00 after the jump") << QByteArray("Europe/London") << wall(2027, 3, 28, 2, 0) << "2027-03-28T01:00:00Z";
    // 02:30 becomes 03:30 EDT (UTC-4), which is 07:30Z.
    QTest::newRow("New York, skipped 02:30 is 03:30") << QByteArray("America/New_York") << wall(2027, 3, 14, 2, 30) << "2027-03-14T07:30:00Z";
    // 03:30 AEDT (UTC+11) is 16:30Z on the previous day.
    QTest::newRow("Sydney, skipped 02:30 is 03:30") << QByteArray("Australia/Sydney") << wall(2027, 10, 3, 2, 30) << "2027-10-02T16:30:00Z";
    // Lord Howe moves only half an hour, so 02:15 becomes 02:45 at UTC+11, which is 15:45Z the day
    // before.
    QTest::newRow("Lord Howe, skipped 02:15 is 02:45") << QByteArray("Australia/Lord_Howe") << wall(2027, 10, 3, 2, 15) << "2027-10-02T15:45:00Z";
    // clang-format on
  }
  void wallClocks() {
    QFETCH(QByteArray, zone);
    QFETCH(QDateTime, wall);
    QFETCH(QString, instant);
    // Only the date and time go in; the UTC zone of `wall` is dropped.
    QCOMPARE(QString::fromStdString(
                 InstantOfWallClock(wall.date(), wall.time(), QTimeZone(zone)).IsoText()),
             instant);
  }
};

QTEST_GUILESS_MAIN(TestQtTime)
#include "test_qt_time.moc"
