/*
 * Checks that Messages::Problem and Messages::Inform both shorten any text to at most
 * kMessageLines lines of kMessageLineChars characters, capturing what they would show through a
 * test sink instead of a box.
 */
#include <QtTest>

#include "widgets/messages.h"

namespace {
// Joins count copies of line with newlines and no trailing one, so the text holds exactly count
// lines.
QString Lines(int count, const QString& line) {
  QStringList lines;
  for (int i = 0; i < count; ++i) lines << line;
  return lines.join(QLatin1Char('\n'));
}
}  // namespace

class TestMessages : public QObject {
  Q_OBJECT

 private slots:
  // Clears the sink after each test, since the sink captures a list that is local to the test that
  // ran.
  void cleanup() { Messages::SetSinkForTesting({}); }

  // What a box is given, whatever it was asked to show: a few short lines.
  void boxesStayAFewShortLines_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    const QString longest(Messages::kMessageLineChars, QLatin1Char('x'));
    const QString cut = longest + QStringLiteral("...");
    QTest::newRow("short text") << "Cannot read /x/data/moondata.001: No such file"
                                << "Cannot read /x/data/moondata.001: No such file";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("line of the longest length") << longest << longest;
    QTest::newRow("line one longer") << longest + "y" << cut;
    // 20 << 20 is 20971520 characters, about 20 MB, cut to the same single line.
    QTest::newRow("20 MB line") << QString(20 << 20, QLatin1Char('x')) << cut;
    QTest::newRow("as many lines as shown")
        << Lines(Messages::kMessageLines, "a") << Lines(Messages::kMessageLines, "a");
    QTest::newRow("lines past the last shown")
        << Lines(Messages::kMessageLines + 3, "a")
        << Lines(Messages::kMessageLines, "a") + "\n(3 more lines)";
    // A million breaks make 1000001 empty lines; the 12 subtracted is the number of lines shown,
    // so it must equal kMessageLines for this row to hold.
    QTest::newRow("a million line breaks") << QString(1000000, QLatin1Char('\n'))
                                           << Lines(Messages::kMessageLines, "") + "\n(" +
                                                  QString::number(1000001 - 12) + " more lines)";
    QTest::newRow("long lines among short ones") << "head\n" + longest + "zz\ntail"
                                                 << "head\n" + cut + "\ntail";
  }
  void boxesStayAFewShortLines() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QStringList seen;
    // Both calls below go to this sink, so seen holds the text each was given to show.
    Messages::SetSinkForTesting([&seen](const QString& message) { seen << message; });
    Messages::Problem(nullptr, text);
    Messages::Inform(nullptr, text);
    QCOMPARE(seen, (QStringList{shown, shown}));
  }
};

QTEST_MAIN(TestMessages)
#include "test_messages.moc"
