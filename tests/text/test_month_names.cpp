/*
 * Tests that field text "1" to "12" maps to the three-letter English month abbreviation, while a
 * leading zero, a number past twelve or empty text gives no name.
 */
#include <QtTest>
#include <string>

#include "text/month_names.h"

class TestMonthNames : public QObject {
  Q_OBJECT

 private slots:
  void monthNamesFollowTheFieldText() {
    const char* const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int month = 1; month <= 12; ++month) {
      QCOMPARE(MonthNameForField(std::to_string(month)).value_or("?"),
               std::string(names[month - 1]));
    }
    QVERIFY(!MonthNameForField("01").has_value());
    QVERIFY(!MonthNameForField("13").has_value());
    QVERIFY(!MonthNameForField("").has_value());
  }
};

QTEST_GUILESS_MAIN(TestMonthNames)
#include "test_month_names.moc"
