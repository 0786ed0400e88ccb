#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

#include "app/picture_file.h"

namespace {
QByteArray Encode(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

QImage Sample(QImage::Format format) {
  QImage image(37, 21, QImage::Format_RGB32);  // odd width: rows carry padding
  image.fill(QColor(200, 100, 50));
  return image.convertToFormat(format);
}
}  // namespace

class TestPictureFile : public QObject {
  Q_OBJECT

 private slots:
  void bitmapCompleteness_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("complete");
    const QByteArray indexed = Encode(Sample(QImage::Format_Indexed8), "BMP");
    const QByteArray rgb = Encode(Sample(QImage::Format_RGB32), "BMP");
    QTest::newRow("8-bit whole") << indexed << true;
    QTest::newRow("24/32-bit whole") << rgb << true;
    QTest::newRow("8-bit missing its last byte") << indexed.chopped(1) << false;
    QTest::newRow("cut in half") << rgb.left(rgb.size() / 2) << false;
    QTest::newRow("header only") << indexed.left(20) << false;
    QTest::newRow("not a bitmap at all") << QByteArray("GIF89a....") << true;
    QTest::newRow("PNG is left to its reader") << Encode(Sample(QImage::Format_RGB32), "PNG") << true;
  }
  void bitmapCompleteness() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, complete);
    QCOMPARE(BitmapIsComplete(bytes), complete);
  }

  void loadNamesTheFileOnEveryFailure_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("loads");
    const QByteArray bitmap = Encode(Sample(QImage::Format_Indexed8), "BMP");
    QTest::newRow("good") << bitmap << true;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("truncated") << bitmap.left(bitmap.size() - 40) << false;
    QTest::newRow("garbage") << QByteArray(500, '\x5a') << false;
  }
  void loadNamesTheFileOnEveryFailure() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, loads);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("009.bmp"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    const PictureLoad result = LoadPictureFile(path.toStdString());
    QCOMPARE(result.ok(), loads);
    QCOMPARE(result.image.isNull(), !loads);
    if (loads) {
      QCOMPARE(result.image.size(), QSize(37, 21));
    } else {
      QVERIFY2(result.error.contains(path), qPrintable(result.error));
    }
  }

  void missingFileAndFolderAreNamed() {
    QTemporaryDir folder;
    for (const QString& path : {folder.filePath(QStringLiteral("none.bmp")), folder.path()}) {
      const PictureLoad result = LoadPictureFile(path.toStdString());
      QVERIFY(!result.ok());
      QVERIFY(result.error.contains(path));
    }
  }
};

QTEST_GUILESS_MAIN(TestPictureFile)
#include "test_picture_file.moc"
