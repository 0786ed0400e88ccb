/*
 * Tests the Latin-1 to UTF-8 conversion. Table rows pin single bytes at the edges of the two-byte
 * encoding, and a sweep over all 256 byte values compares the result with Qt's own Latin-1
 * reading.
 */
#include <QtTest>
#include <string>

#include "text/latin1.h"

namespace {

// Copies the full size rather than stopping at a NUL, so the "nul kept" row reaches the converter
// with all three bytes.
std::string Bytes(const QByteArray& bytes) {
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace

class TestLatin1 : public QObject {
  Q_OBJECT

 private slots:
  void latin1ToUtf8_data() {
    QTest::addColumn<QByteArray>("latin1");
    QTest::addColumn<QByteArray>("utf8");
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("ascii unchanged")
        << QByteArray("Mare Imbrium, 32.8") << QByteArray("Mare Imbrium, 32.8");
    QTest::newRow("o umlaut") << QByteArray("Schr\xF6ter") << QByteArray("Schr\xC3\xB6ter");
    // Each byte from 0x80 up becomes two bytes: 0xC0 plus its top two bits, then 0x80 plus its low
    // six. So 0xBF gives C2 BF and 0xC0 gives C3 80.
    QTest::newRow("first high byte") << QByteArray("\x80") << QByteArray("\xC2\x80");
    QTest::newRow("last below 0xC0") << QByteArray("\xBF") << QByteArray("\xC2\xBF");
    QTest::newRow("first of 0xC0") << QByteArray("\xC0") << QByteArray("\xC3\x80");
    QTest::newRow("y diaeresis") << QByteArray("\xFF") << QByteArray("\xC3\xBF");
    QTest::newRow("nul kept") << QByteArray("a\0b", 3) << QByteArray("a\0b", 3);
    QTest::newRow("already UTF-8 is encoded again")
        << QByteArray("\xC3\xB6") << QByteArray("\xC3\x83\xC2\xB6");
  }
  void latin1ToUtf8() {
    QFETCH(QByteArray, latin1);
    QFETCH(QByteArray, utf8);
    QCOMPARE(Latin1ToUtf8(Bytes(latin1)), Bytes(utf8));
  }

  // Every byte means the character of the same number, as Qt's own Latin-1 codec reads it.
  void everyByteMatchesQtLatin1() {
    QByteArray all;
    for (int byte = 0; byte < 256; ++byte) all.append(static_cast<char>(byte));
    const std::string utf8 = Latin1ToUtf8(Bytes(all));
    QCOMPARE(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())),
             QString::fromLatin1(all));
  }
};

QTEST_GUILESS_MAIN(TestLatin1)
#include "test_latin1.moc"
