/*
 * Tests the excerpt that turns raw bytes into one short, printable message line. The rows cover
 * escapes for tabs, line ends, control bytes and backslashes, a cut marked by three dots, and the
 * default limit on a very large input.
 */
#include <QtTest>
#include <string>

#include "text/message_excerpt.h"

class TestMessageExcerpt : public QObject {
  Q_OBJECT

 private slots:
  void excerpt_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("maxChars");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("short kept whole") << QByteArray("Tycho\t87") << 80 << QByteArray("Tycho\\t87");
    QTest::newRow("exactly the limit") << QByteArray("abcde") << 5 << QByteArray("abcde");
    // The limit counts output characters, and the dots are added after it, so five kept characters
    // end as eight bytes.
    QTest::newRow("one over is cut") << QByteArray("abcdef") << 5 << QByteArray("abcde...");
    QTest::newRow("line breaks escaped") << QByteArray("a\r\nb") << 80 << QByteArray("a\\r\\nb");
    // "abcd" fills four of five places, and the two-character escape for the line end would make
    // six. The escape is therefore dropped whole rather than half written.
    QTest::newRow("escape never split") << QByteArray("abcd\nx") << 5 << QByteArray("abcd...");
    QTest::newRow("control byte in hex")
        << QByteArray("a\x1b[2Jb") << 80 << QByteArray("a\\x1B[2Jb");
    QTest::newRow("nul in hex") << QByteArray("a\0b", 3) << 80 << QByteArray("a\\x00b");
    QTest::newRow("backslash doubled") << QByteArray("C:\\data") << 80 << QByteArray("C:\\\\data");
    // The two-byte character counts as one, making five, and is kept whole.
    QTest::newRow("UTF-8 character whole")
        << QByteArray("Schr\xC3\xB6ter") << 5 << QByteArray("Schr\xC3\xB6...");
    QTest::newRow("empty") << QByteArray() << 80 << QByteArray();
  }
  void excerpt() {
    QFETCH(QByteArray, text);
    QFETCH(int, maxChars);
    QFETCH(QByteArray, expected);
    const std::string result =
        MessageExcerpt(std::string_view(text.constData(), static_cast<std::size_t>(text.size())),
                       static_cast<std::size_t>(maxChars));
    QCOMPARE(QByteArray::fromStdString(result), expected);
  }

  // A 20 MB row becomes a line a message box can lay out at once.
  void hugeTextStaysShort() {
    const std::string huge(20'000'000, 'x');
    const std::string result = MessageExcerpt(huge);
    // With all-'x' input nothing is escaped, so the result is exactly the default limit plus the
    // three dots.
    QCOMPARE(result.size(), kMessageExcerptChars + 3);
    QVERIFY(result.rfind("...") == kMessageExcerptChars);
  }
};

QTEST_GUILESS_MAIN(TestMessageExcerpt)
#include "test_message_excerpt.moc"
