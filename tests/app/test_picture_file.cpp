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
  void loadRefusesUnusableFiles_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("loads");
    const QByteArray bitmap = Encode(Sample(QImage::Format_Indexed8), "BMP");
    QTest::newRow("good") << bitmap << true;
    QTest::newRow("empty") << QByteArray() << false;
    QTest::newRow("truncated") << bitmap.left(bitmap.size() - 40) << false;
    QTest::newRow("garbage") << QByteArray(500, '\x5a') << false;
    QTest::newRow("PNG") << Encode(Sample(QImage::Format_RGB32), "PNG") << true;
  }
  void loadRefusesUnusableFiles() {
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
      QVERIFY(!result.reason.isEmpty());
    }
  }

  void missingFileAndFolderAreTold() {
    QTemporaryDir folder;
    const PictureLoad missing =
        LoadPictureFile(folder.filePath(QStringLiteral("none.bmp")).toStdString());
    QCOMPARE(missing.reason, QStringLiteral("the file is missing"));
    const PictureLoad aFolder = LoadPictureFile(folder.path().toStdString());
    QCOMPARE(aFolder.reason, QStringLiteral("the file cannot be opened"));
    QVERIFY(aFolder.image.isNull());
  }
};

QTEST_GUILESS_MAIN(TestPictureFile)
#include "test_picture_file.moc"
