/*
 * Tests the sequential field reader and the whole-file reader. A table of inputs drives AtEnd()
 * and Next() in turn to check separators, blanks, quotes and line ends. A separate case shows that
 * a trailing comma keeps AtEnd() false until its empty field is taken. The file tests check that
 * ReadFileBytes returns bytes untouched, names the path and the system's reason on failure, and
 * refuses pipes, devices and oversized files.
 */
#include <sys/stat.h>
#include <QTemporaryDir>
#include <QtTest>
#include <string>
#include <vector>

#include "tests/support/hang_guard.h"
#include "text/sequential_fields.h"

namespace {

// Fields joined with '|' so a table row reads at a glance; '|' appears in no input below.
QString AllFields(const std::string& bytes) {
  // Loops on AtEnd() and takes one field per pass. A Next() that fails before the end, or yields a
  // field after it, returns a marker text that matches no expected row.
  SequentialFieldReader reader(bytes);
  QStringList fields;
  while (!reader.AtEnd()) {
    const std::optional<std::string> field = reader.Next();
    if (!field) return QStringLiteral("<Next() failed before AtEnd()>");
    // Latin-1 maps each byte to the character of the same number, so NUL and high bytes compare
    // one for one.
    fields << QString::fromLatin1(field->data(), static_cast<qsizetype>(field->size()));
  }
  if (reader.Next()) return QStringLiteral("<field after AtEnd()>");
  return fields.join(QLatin1Char('|'));
}

}  // namespace

class TestSequentialFields : public QObject {
  Q_OBJECT

 private slots:
  void fields_data() {
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("expected");

    QTest::newRow("commas") << QByteArray("a,b,c") << "a|b|c";
    // CR LF, LF alone and CR alone each end a line, and a line end separates fields just as a
    // comma does.
    QTest::newRow("CR LF") << QByteArray("a,b\r\nc,d\r\n") << "a|b|c|d";
    QTest::newRow("LF alone") << QByteArray("a,b\nc,d\n") << "a|b|c|d";
    QTest::newRow("CR alone") << QByteArray("a,b\rc,d\r") << "a|b|c|d";
    QTest::newRow("mixed line ends") << QByteArray("a\r\nb\nc\rd") << "a|b|c|d";
    QTest::newRow("no final line end") << QByteArray("a,b\r\nc,d") << "a|b|c|d";
    QTest::newRow("line end is a separator") << QByteArray("a\r\nb,c") << "a|b|c";
    QTest::newRow("leading blanks skipped") << QByteArray("  a,\t b") << "a|b";
    // Blanks (spaces or tabs) are skipped before a field and dropped after it, but kept between
    // its words.
    QTest::newRow("blanks before separator dropped") << QByteArray("a  ,b \r\nc\t") << "a|b|c";
    QTest::newRow("inner blanks kept")
        << QByteArray("New York,Los  Angeles") << "New York|Los  Angeles";
    QTest::newRow("quoted comma") << QByteArray("\"Korea, South\",Seoul") << "Korea, South|Seoul";
    QTest::newRow("quoted blanks kept") << QByteArray("\"  a  \",b") << "  a  |b";
    QTest::newRow("quoted line end") << QByteArray("\"a\r\nb\",c") << "a\r\nb|c";
    QTest::newRow("quoted after blanks") << QByteArray("  \"a,b\"  ,c") << "a,b|c";
    // Quotes keep commas, blanks and line ends inside a field. Once the quote closes, anything up
    // to the next separator is discarded.
    QTest::newRow("text after closing quote dropped") << QByteArray("\"a\"xyz,b") << "a|b";
    QTest::newRow("empty quoted") << QByteArray("\"\",b") << "|b";
    // A quote opens a quoted field only as its first non-blank character; elsewhere it is an
    // ordinary byte.
    QTest::newRow("quote inside unquoted field") << QByteArray("a\"b,c") << "a\"b|c";
    QTest::newRow("unterminated quote runs to end") << QByteArray("a,\"b,c\r\nd") << "a|b,c\r\nd";
    QTest::newRow("empty fields") << QByteArray("a,,b") << "a||b";
    // A comma promises a field even when a line end or the end of the text follows it. A line that
    // is empty, or holds only blanks, yields nothing.
    QTest::newRow("empty field before line end") << QByteArray("a,\r\nb") << "a||b";
    QTest::newRow("trailing comma") << QByteArray("a,") << "a|";
    QTest::newRow("leading comma") << QByteArray(",a") << "|a";
    QTest::newRow("blank lines hold no fields") << QByteArray("a\r\n\r\n\r\nb") << "a|b";
    QTest::newRow("trailing blank lines") << QByteArray("a,b\r\n\r\n  \r\n") << "a|b";
    QTest::newRow("leading blank lines") << QByteArray("\r\n\r\na") << "a";
    QTest::newRow("empty text") << QByteArray("") << "";
    QTest::newRow("blanks only") << QByteArray(" \r\n\t") << "";
    QTest::newRow("Latin-1 bytes unchanged")
        << QByteArray("Troms\xf8,Cura\xe7\x61o") << QString::fromLatin1("Troms\xf8|Cura\xe7\x61o");
    QTest::newRow("NUL byte kept") << QByteArray("a\0b,c", 5) << QString::fromLatin1("a\0b|c", 5);
  }

  void fields() {
    QFETCH(QByteArray, input);
    QFETCH(QString, expected);
    QCOMPARE(AllFields(input.toStdString()), expected);
  }

  void atEndBeforeNextAfterComma() {
    SequentialFieldReader reader("a,");
    QCOMPARE(reader.Next().value_or("?"), std::string("a"));
    QVERIFY2(!reader.AtEnd(), "a comma promises one more field");
    QCOMPARE(reader.Next().value_or("?"), std::string());
    QVERIFY(reader.AtEnd());
    QVERIFY(!reader.Next().has_value());
  }

  void readsWholeFileBytes() {
    const FileBytes file =
        ReadFileBytes(SELENARA_SOURCE_DIR "/tests/data/location/list/data/latlong.dat");
    QVERIFY2(file.ok, file.error.c_str());
    // rfind at position 0 matches only at the start, so this checks that the file begins with the
    // Sydney row, CR LF included. The next line checks that a Latin-1 byte arrives unconverted.
    QVERIFY(file.bytes.rfind("Australia,Sydney,10,33,52,0,S,151,13,0,E\r\n", 0) == 0);
    QVERIFY(file.bytes.find("Troms\xf8") != std::string::npos);
  }

  void missingFileNamesIt() {
    const std::string path = SELENARA_SOURCE_DIR "/tests/data/location/no-such-folder/latlong.dat";
    const FileBytes file = ReadFileBytes(path);
    QVERIFY(!file.ok);
    QVERIFY(file.bytes.empty());
    // The message is a fixed "Cannot read" prefix, the path, and then the system's error text.
    QCOMPARE(QString::fromStdString(file.error),
             QString::fromStdString("Cannot read " + path + ": No such file or directory"));
  }

  void folderIsNotReadable() {
    const std::string path = SELENARA_SOURCE_DIR "/tests/data/location";
    const FileBytes file = ReadFileBytes(path);
    QVERIFY(!file.ok);
    QVERIFY2(file.error.rfind("Cannot read " + path + ": ", 0) == 0, file.error.c_str());
  }

  // Pipes and devices never end or never start; they are refused at once, as are files over
  // the size limit (sparse here, so they take no room on disk).
  void onlyRegularFilesWithinTheLimit_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("reason");  // empty: read
    // The boundary rows are built from kTextFileLimitBytes itself: one byte over is refused, and
    // exactly the limit is read.
    const qint64 limit = qint64(kTextFileLimitBytes);
    QTest::newRow("named pipe") << "fifo" << qint64(0) << "not a regular file";
    QTest::newRow("device") << "/dev/zero" << qint64(0) << "not a regular file";
    QTest::newRow("one byte over")
        << "file" << limit + 1 << "larger than 64 MB, the most this program reads";
    QTest::newRow("at the limit") << "file" << limit << "";
  }
  void onlyRegularFilesWithinTheLimit() {
    QFETCH(QString, kind);
    QFETCH(qint64, size);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    std::string path =
        QFile::encodeName(folder.filePath(QStringLiteral("latlong.dat"))).toStdString();
    if (kind == QLatin1String("fifo")) {
      QCOMPARE(mkfifo(path.c_str(), 0600), 0);
    } else if (kind == QLatin1String("file")) {
      QFile file(QString::fromStdString(path));
      QVERIFY(file.open(QIODevice::WriteOnly));
      QVERIFY(file.resize(size));
    } else {
      // For the device row, the path in the temporary folder is unused and the system's /dev/zero
      // is read instead.
      path = kind.toStdString();
    }
    // The guard, named for the row and given ten seconds, is in place around the read and the
    // checks after it.
    const HangGuard guard(QTest::currentDataTag(), std::chrono::seconds(10));
    const FileBytes file = ReadFileBytes(path);
    if (reason.isEmpty()) {
      QVERIFY2(file.ok, file.error.c_str());
      QCOMPARE(qint64(file.bytes.size()), size);
      return;
    }
    QVERIFY(!file.ok);
    // missing stays false for a refused file; only the ok flag and the error say that it failed.
    QVERIFY(!file.missing);
    QVERIFY(file.bytes.empty());
    QCOMPARE(QString::fromStdString(file.error),
             QString::fromStdString("Cannot read " + path + ": ") + reason);
  }
};

QTEST_GUILESS_MAIN(TestSequentialFields)
#include "test_sequential_fields.moc"
