/*
 * Tests BitmapCheck::Problem, which takes a file's bytes and returns a message when a bitmap
 * cannot hold all it declares, or nothing otherwise. Real files come from Qt's BMP writer through
 * BitmapBytes, and hand-made headers come from Header. PixelBytes gives the expected size of the
 * pixel data. The slots check several cases: complete files pass even with trailing bytes, and cut
 * files are named with their byte counts. Each known information-header size is measured exactly.
 * Unknown header sizes, impossible bit depths and huge dimensions are refused with exact wording.
 * Bytes that do not look like a bitmap are left alone.
 */
#include <QBuffer>
#include <QImage>
#include <QtTest>

#include "text/bitmap_check.h"

namespace {
std::string BitmapBytes(QImage::Format format) {
  QImage picture(61, 23, format);  // odd width: rows carry padding
  picture.fill(Qt::gray);
  if (format == QImage::Format_Indexed8)
    picture = picture.convertToFormat(format, Qt::ThresholdDither);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // Qt writes the whole file: file header, information header, colour table if any, and padded
  // rows.
  picture.save(&buffer, "BMP");
  return bytes.toStdString();
}
// A bitmap's headers by hand: "BM", the pixel offset, an information header of `infoBytes`
// with the given size fields, then `total` bytes in all (zeros after the header).
std::string Header(uint32_t infoBytes, int32_t width, int32_t height, uint16_t bits,
                   std::size_t total) {
  // The buffer is at least 18 bytes while fields are written, so the signature, pixel offset and
  // header-size field always fit. It is cut to `total` afterwards.
  std::string bytes(std::max<std::size_t>(total, 14 + 4), '\0');
  // Writes `value` low byte first and silently drops bytes past the buffer's end. With total 27
  // and a 40-byte header, the planes field at 26 keeps only its first byte and the bit depth at 28
  // is left out.
  const auto put = [&bytes](std::size_t at, uint32_t value, int size) {
    for (int i = 0; i < size && at + std::size_t(i) < bytes.size(); ++i)
      bytes[at + std::size_t(i)] = static_cast<char>((value >> (8 * i)) & 0xff);
  };
  bytes[0] = 'B';
  bytes[1] = 'M';
  // The pixels start right after the headers, with no colour table: 14 + 40 = 54 for the common
  // header.
  put(10, 14 + infoBytes, 4);
  put(14, infoBytes, 4);
  // The 12-byte core layout has 16-bit width and height, so its planes and bit fields sit at 22
  // and 24. Every other layout uses 32-bit sizes, which puts those fields at 26 and 28.
  if (infoBytes == 12) {
    put(18, uint32_t(width), 2);
    put(20, uint32_t(height), 2);
    put(22, 1, 2);
    put(24, bits, 2);
  } else {
    put(18, uint32_t(width), 4);
    put(22, uint32_t(height), 4);
    put(26, 1, 2);
    put(28, bits, 2);
  }
  bytes.resize(total);
  return bytes;
}

// The pixel bytes of a picture: rows padded to four bytes.
std::size_t PixelBytes(int width, int height, int bits) {
  // Each row is rounded up to whole 32-bit words. For 7 pixels at 24 bits: (168 + 31) / 32 = 6
  // words = 24 bytes, times 5 rows = 120.
  return std::size_t((width * bits + 31) / 32 * 4) * std::size_t(height);
}
}  // namespace

class BitmapCheckTest : public QObject {
  Q_OBJECT

 private slots:
  void completeBitmapsPass_data() {
    QTest::addColumn<int>("format");
    QTest::newRow("256 colours") << int(QImage::Format_Indexed8);
    QTest::newRow("true colour") << int(QImage::Format_RGB32);
  }
  void completeBitmapsPass() {
    QFETCH(int, format);
    const std::string bytes = BitmapBytes(static_cast<QImage::Format>(format));
    QVERIFY(!BitmapCheck::Problem(bytes));
    // Bytes after a complete picture are not a problem.
    QVERIFY(!BitmapCheck::Problem(bytes + "trailing bytes"));
  }

  void cutShortBitmapsAreNamed_data() {
    QTest::addColumn<int>("keep");  // bytes kept; -1 for half the file
    QTest::addColumn<QString>("start");
    QTest::newRow("half the file") << -1 << "the file ends after";
    QTest::newRow("one byte short") << -2 << "the file ends after";
    // Twenty bytes end inside the information header, which starts at byte 14.
    QTest::newRow("in the header") << 20 << "the file ends after 20 bytes; the header needs";
  }
  void cutShortBitmapsAreNamed() {
    QFETCH(int, keep);
    QFETCH(QString, start);
    const std::string whole = BitmapBytes(QImage::Format_Indexed8);
    // −1 keeps half the file, −2 keeps all but the last byte, and any other value is the byte
    // count itself.
    const std::size_t kept = keep == -1 ? whole.size() / 2 : keep == -2 ? whole.size() - 1 : keep;
    const std::optional<std::string> problem = BitmapCheck::Problem(whole.substr(0, kept));
    QVERIFY(problem);
    QVERIFY2(QString::fromStdString(*problem).startsWith(start), problem->c_str());
  }

  // Every header layout the reader knows, whole: no problem. The same cut a byte short is named.
  void knownLayoutsAreMeasured_data() {
    QTest::addColumn<int>("infoBytes");
    QTest::addColumn<int>("bits");
    QTest::newRow("core, 24 bits") << 12 << 24;
    QTest::newRow("core, 1 bit") << 12 << 1;
    QTest::newRow("info, 8 bits") << 40 << 8;
    QTest::newRow("OS/2 2, 4 bits") << 64 << 4;
    QTest::newRow("v4, 32 bits") << 108 << 32;
    QTest::newRow("v5, 16 bits") << 124 << 16;
  }
  void knownLayoutsAreMeasured() {
    QFETCH(int, infoBytes);
    QFETCH(int, bits);
    // For a core header at 1 bit: one 4-byte word per row times 5 rows = 20, so whole = 14 + 12 +
    // 20 = 46.
    const std::size_t whole = 14 + std::size_t(infoBytes) + PixelBytes(7, 5, bits);
    QVERIFY(!BitmapCheck::Problem(Header(uint32_t(infoBytes), 7, 5, uint16_t(bits), whole)));
    const std::optional<std::string> problem =
        BitmapCheck::Problem(Header(uint32_t(infoBytes), 7, 5, uint16_t(bits), whole - 1));
    QVERIFY(problem);
    QCOMPARE(QString::fromStdString(*problem),
             QStringLiteral("the file ends after %1 bytes; the picture needs %2")
                 .arg(whole - 1)
                 .arg(whole));
  }

  // Headers the reader does not know are refused before any field past the size is read; a
  // file just long enough for such a header used to be read past its end. Bit depths no bitmap
  // has and sizes no file can hold are refused without the size arithmetic wrapping.
  void hostileHeadersAreRefused_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("problem");
    // Each file is exactly 14 + info bytes long. The refusal therefore has to come from the size
    // field alone, before later fields are read.
    for (uint32_t info : {13u, 16u, 19u, 20u, 39u}) {
      QTest::addRow("header size %u, file of %u bytes", info, 14 + info)
          << QByteArray::fromStdString(Header(info, 7, 5, 24, 14 + info))
          << QStringLiteral("the bitmap header of %1 bytes is of no known layout").arg(info);
    }
    QTest::newRow("header size 13, 30 bytes")
        << QByteArray::fromStdString(Header(13, 7, 5, 24, 30))
        << "the bitmap header of 13 bytes is of no known layout";
    QTest::newRow("header size 0") << QByteArray::fromStdString(Header(0, 7, 5, 24, 40))
                                   << "the bitmap header of 0 bytes is of no known layout";
    QTest::newRow("header size 4 GB")
        << QByteArray::fromStdString(Header(0xffffffffu, 7, 5, 24, 40))
        << "the bitmap header of 4294967295 bytes is of no known layout";
    QTest::newRow("40-byte header cut in the sizes")
        << QByteArray::fromStdString(Header(40, 7, 5, 24, 27))
        << "the file ends after 27 bytes; the header needs 54";
    QTest::newRow("bit depth 65535") << QByteArray::fromStdString(Header(40, 7, 5, 65535, 60))
                                     << "a bit depth of 65535 is not one a bitmap can have";
    QTest::newRow("bit depth 0") << QByteArray::fromStdString(Header(40, 7, 5, 0, 60))
                                 << "a bit depth of 0 is not one a bitmap can have";
    // A width and height of INT32_MIN are reported as magnitudes of 2147483648, and the needed
    // size must not wrap.
    QTest::newRow("widest and tallest")
        << QByteArray::fromStdString(Header(40, INT32_MIN, INT32_MIN, 32, 60))
        << "the picture of 2147483648 x 2147483648 pixels is larger than any file";
    // A negative height means rows run top-down; the size uses 5 rows: 14 + 40 + 120 = 174.
    QTest::newRow("top-down, cut short") << QByteArray::fromStdString(Header(40, 7, -5, 24, 60))
                                         << "the file ends after 60 bytes; the picture needs 174";
  }
  void hostileHeadersAreRefused() {
    QFETCH(QByteArray, bytes);
    const std::optional<std::string> problem = BitmapCheck::Problem(bytes.toStdString());
    QVERIFY(problem);
    QTEST(QString::fromStdString(*problem), "problem");
  }

  void otherBytesAreLeftToThePictureReader_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << QByteArray("Tycho,Rays\r\n");
    // A lone "B" lacks the two-byte signature, so it is not judged here at all.
    QTest::newRow("just the signature") << QByteArray("B");
  }
  void otherBytesAreLeftToThePictureReader() {
    QFETCH(QByteArray, bytes);
    QVERIFY(!BitmapCheck::Problem(bytes.toStdString()));
  }
};

QTEST_GUILESS_MAIN(BitmapCheckTest)
#include "test_bitmap_check.moc"
