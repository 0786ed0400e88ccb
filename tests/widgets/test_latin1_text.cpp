/*
 * Checks that Latin1Text maps each byte to one character and Latin1Bytes maps it back.
 */
#include <QtTest>
#include <string>

#include "widgets/latin1_text.h"

class TestLatin1Text : public QObject {
  Q_OBJECT

 private slots:
  void bytesBecomeOneCharacterEach() {
    // The length is given so the embedded zero byte is kept: 4+1+3+1+1+1 = 11 bytes.
    const std::string bytes("Schr\xF6ter\0,\xFF", 11);
    const QString text = Latin1Text(bytes);
    QCOMPARE(text.size(), 11);
    QCOMPARE(text, QStringLiteral(u"Schr\u00F6ter") + QChar(0) + QStringLiteral(u",\u00FF"));
  }

  // The location dialog writes back what it showed: every byte survives the trip.
  void everyByteComesBack() {
    std::string bytes;
    for (int byte = 0; byte < 256; ++byte) bytes.push_back(static_cast<char>(byte));
    QCOMPARE(Latin1Bytes(Latin1Text(bytes)), bytes);
  }

  void characterOutsideLatin1BecomesQuestionMark() {
    // The euro sign has no Latin-1 byte, so it becomes '?', while é maps to 0xE9.
    QCOMPARE(Latin1Bytes(QStringLiteral(u"5\u20AC \u00E9")), std::string("5? \xE9"));
  }
};

QTEST_GUILESS_MAIN(TestLatin1Text)
#include "test_latin1_text.moc"
