/*
 * Tests the locale-independent number text: writing with NumberText, lenient reading with
 * ReadNumber, strict reading with ParseDecimalNumber, fixed and plain formatting, and blank
 * trimming. Every test function runs once per locale row from the shared support header: C and two
 * decimal-comma locales, entered in init() and left in cleanupTestCase(). Each expected '.'
 * therefore shows that the code ignores the user's decimal separator.
 */
#include <QtTest>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "tests/support/user_locales.h"
#include "text/number_text.h"

namespace {

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

}  // namespace

class TestNumberText : public QObject {
  Q_OBJECT

 private slots:
  // Numbers become text and back the same way in every language.
  void initTestCase_data() { AddUserLocaleRows(); }
  void cleanupTestCase() { LeaveUserLocale(); }
  void init() { ENTER_USER_LOCALE(); }

  void numberText_data() {
    QTest::addColumn<double>("x");
    QTest::addColumn<QString>("text");
    // A non-negative number starts with a space in the sign's place, and a whole part of zero is
    // left out.
    QTest::newRow("below one") << 0.47 << " .47";
    QTest::newRow("with fraction") << 12.5 << " 12.5";
    QTest::newRow("whole") << 9.0 << " 9";
    QTest::newRow("zero") << 0.0 << " 0";
    QTest::newRow("negative zero") << -0.0 << " 0";
    QTest::newRow("negative") << -3.25 << "-3.25";
    QTest::newRow("negative below one") << -0.5 << "-.5";
    // 0.1 + 0.2 is 0.30000000000000004 in binary. Cut to 15 significant digits it is
    // 0.300000000000000, and dropping the trailing zeros leaves " .3".
    QTest::newRow("binary noise rounded away") << 0.1 + 0.2 << " .3";
    QTest::newRow("15 significant digits") << 1.0 / 3.0 << " .333333333333333";
    // Sixteen nines round up at 15 significant digits to 1.00000000000000, which then loses its
    // zeros and its point.
    QTest::newRow("rounds up to one") << 0.9999999999999999 << " 1";
    QTest::newRow("tiny, no exponent") << 0.0000525 << " .0000525";
    QTest::newRow("very tiny") << 1e-20 << " .00000000000000000001";
    QTest::newRow("huge, no exponent") << 1e20 << " 100000000000000000000";
    // Only 15 digits survive: 123456789012345678 rounds to 123456789012346, and the last three
    // places are written as zeros, never as an exponent.
    QTest::newRow("huge, rounded") << 123456789012345678.0 << " 123456789012346000";
    // 6378 × 57.5 is exactly 366735, so no point is written.
    QTest::newRow("kilometres") << 6378.0 * 57.5 << " 366735";
    // NaN and either infinity give empty text rather than a word.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "";
    QTest::newRow("infinite") << -std::numeric_limits<double>::infinity() << "";
  }
  void numberText() {
    QFETCH(double, x);
    QTEST(Q(NumberText(x)), "text");
  }

  void readNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    // ReadNumber skips blanks even between digits, reads at most one point and stops at the first
    // other character. It gives 0 when no digit was read.
    QTest::newRow("whole head") << " 12" << 12.0;
    QTest::newRow("trailing point") << " 9." << 9.0;
    QTest::newRow("no whole part") << " .4" << 0.4;
    QTest::newRow("zero tenths") << " .0" << 0.0;
    QTest::newRow("negative") << "-.5" << -0.5;
    QTest::newRow("leading zero") << "05" << 5.0;
    QTest::newRow("year") << "2005" << 2005.0;
    QTest::newRow("blanks inside") << " 1 2" << 12.0;
    // The second point ends the number, so "1.2.3" reads as 1.2 and the rest is ignored.
    QTest::newRow("stops at second point") << "1.2.3" << 1.2;
    QTest::newRow("stops at a letter") << "12x4" << 12.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("no digits") << "abc" << 0.0;
    QTest::newRow("sign only") << " -" << 0.0;
  }
  void readNumber() {
    QFETCH(QString, text);
    QTEST(ReadNumber(text.toStdString()), "value");
  }

  // The panel writes a number and later reads its own text back: nothing may drift.
  void readNumberTakesBackNumberText_data() {
    QTest::addColumn<double>("x");
    QTest::newRow("age") << 12.375;
    QTest::newRow("below one") << 0.47;
    QTest::newRow("negative below one") << -0.5;
    QTest::newRow("kilometres") << 366735.0;
    QTest::newRow("tiny") << 0.0000525;
    QTest::newRow("very tiny") << 1e-20;
    QTest::newRow("huge") << 1e20;
    QTest::newRow("negative year") << -4712.0;
  }
  // Each value written by NumberText is read back by ReadNumber and compared with QCOMPARE's
  // floating-point comparison. The round trip must survive the leading space, the missing zero and
  // long runs of zeros.
  void readNumberTakesBackNumberText() {
    QFETCH(double, x);
    const std::string text = NumberText(x);
    QCOMPARE(ReadNumber(text), x);
  }

  void parseDecimalNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<double>("value");
    // ParseDecimalNumber accepts only an optional sign, digits and at most one point, with spaces
    // or tabs around them. Anything else gives no value rather than a partial one.
    QTest::newRow("whole") << "12" << true << 12.0;
    QTest::newRow("negative with point") << "-9.5" << true << -9.5;
    QTest::newRow("no whole part") << ".5" << true << 0.5;
    QTest::newRow("trailing point") << "7." << true << 7.0;
    QTest::newRow("plus sign, blanks and tab around") << "  +3.25\t" << true << 3.25;
    QTest::newRow("negative zero") << "-0" << true << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("blanks only") << "   " << false << 0.0;
    QTest::newRow("sign alone") << "-" << false << 0.0;
    QTest::newRow("point alone") << "." << false << 0.0;
    QTest::newRow("two signs") << "+-1" << false << 0.0;
    QTest::newRow("two points") << "1.2.3" << false << 0.0;
    QTest::newRow("decimal comma") << "51,5" << false << 0.0;
    QTest::newRow("exponent") << "1e5" << false << 0.0;
    QTest::newRow("blank inside") << "1 000" << false << 0.0;
    QTest::newRow("hexadecimal") << "0x10" << false << 0.0;
    QTest::newRow("infinity word") << "inf" << false << 0.0;
    QTest::newRow("not-a-number word") << "nan" << false << 0.0;
    // A line end is not a blank here, so "5\n" is refused.
    QTest::newRow("line end after") << "5\n" << false << 0.0;
    // A one followed by 400 zeros is beyond the largest double, about 1.8e308, and is refused
    // instead of becoming infinity.
    QTest::newRow("too large for a double") << "1" + QString(400, QLatin1Char('0')) << false << 0.0;
  }
  void parseDecimalNumber() {
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    QFETCH(double, value);
    const std::optional<double> parsed = ParseDecimalNumber(text.toStdString());
    QCOMPARE(parsed.has_value(), isNumber);
    if (isNumber) QCOMPARE(*parsed, value);
  }

  void fixedAndPlainText_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("fixed");
    QTest::addColumn<QString>("plain");
    QTest::newRow("rounded half up") << 33.8667 << 2 << "33.87"
                                     << "33.8667";
    QTest::newRow("whole") << 10.0 << 0 << "10"
                           << "10";
    QTest::newRow("negative") << -9.5 << 1 << "-9.5"
                              << "-9.5";
    QTest::newRow("zeros kept when fixed") << 5.75 << 3 << "5.750"
                                           << "5.75";
    QTest::newRow("binary noise") << 0.1 + 0.2 << 2 << "0.30"
                                  << "0.3";
    // At two decimals, -0.004 rounds to zero and is written without a minus, while the plain form
    // keeps all of it.
    QTest::newRow("rounds to zero, no sign") << -0.004 << 2 << "0.00"
                                             << "-0.004";
    // PlainNumberText rounds to six decimals, so -0.0000001 also becomes zero and loses its sign,
    // and 1.23456789 below becomes 1.234568.
    QTest::newRow("below six decimals, no sign") << -0.0000001 << 3 << "0.000"
                                                 << "0";
    QTest::newRow("negative zero") << -0.0 << 1 << "0.0"
                                   << "0";
    QTest::newRow("six decimals") << 1.23456789 << 4 << "1.2346"
                                  << "1.234568";
    QTest::newRow("huge, no exponent") << 1e20 << 1 << "100000000000000000000.0"
                                       << "100000000000000000000";
    QTest::newRow("not a number") << kNaN << 2 << ""
                                  << "";
    QTest::newRow("infinite") << -kInfinity << 2 << ""
                              << "";
  }
  void fixedAndPlainText() {
    QFETCH(double, value);
    QFETCH(int, decimals);
    QTEST(Q(FixedNumberText(value, decimals)), "fixed");
    QTEST(Q(PlainNumberText(value)), "plain");
  }

  void trimBlanks_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("trimmed");
    QTest::newRow("spaces and tabs") << " \t 12 5\t "
                                     << "12 5";
    QTest::newRow("nothing to trim") << "-3"
                                     << "-3";
    QTest::newRow("blanks only") << " \t "
                                 << "";
    // TrimBlanks removes only spaces and tabs, so the carriage return and line feed stay at the
    // front.
    QTest::newRow("line ends are not blanks") << "\r\n7 "
                                              << "\r\n7";
  }
  void trimBlanks() {
    QFETCH(QString, text);
    const std::string bytes = text.toStdString();
    QTEST(Q(std::string(TrimBlanks(bytes))), "trimmed");
  }
};

QTEST_GUILESS_MAIN(TestNumberText)
#include "test_number_text.moc"
