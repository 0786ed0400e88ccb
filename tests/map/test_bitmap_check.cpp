#include <QBuffer>
#include <QImage>
#include <QtTest>

#include "map/bitmap_check.h"

namespace {
std::string BitmapBytes(QImage::Format format) {
  QImage picture(61, 23, format);  // odd width: rows carry padding
  picture.fill(Qt::gray);
  if (format == QImage::Format_Indexed8)
    picture = picture.convertToFormat(format, Qt::ThresholdDither);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "BMP");
  return bytes.toStdString();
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
    QVERIFY(!BitmapCheck::Problem(bytes + "trailing bytes"));
  }

  void cutShortBitmapsAreNamed_data() {
    QTest::addColumn<int>("keep");  // bytes kept; -1 for half the file
    QTest::addColumn<QString>("start");
    QTest::newRow("half the file") << -1 << "the file ends after";
    QTest::newRow("one byte short") << -2 << "the file ends after";
    QTest::newRow("in the header") << 20 << "the file ends after 20 bytes; the header needs";
  }
  void cutShortBitmapsAreNamed() {
    QFETCH(int, keep);
    QFETCH(QString, start);
    const std::string whole = BitmapBytes(QImage::Format_Indexed8);
    const std::size_t kept = keep == -1 ? whole.size() / 2 : keep == -2 ? whole.size() - 1 : keep;
    const std::optional<std::string> problem = BitmapCheck::Problem(whole.substr(0, kept));
    QVERIFY(problem);
    QVERIFY2(QString::fromStdString(*problem).startsWith(start), problem->c_str());
  }

  void otherBytesAreLeftToThePictureReader_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("text") << QByteArray("Tycho,Rays\r\n");
    QTest::newRow("just the signature") << QByteArray("B");
  }
  void otherBytesAreLeftToThePictureReader() {
    QFETCH(QByteArray, bytes);
    QVERIFY(!BitmapCheck::Problem(bytes.toStdString()));
  }
};

QTEST_GUILESS_MAIN(BitmapCheckTest)
#include "test_bitmap_check.moc"
