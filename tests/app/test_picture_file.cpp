/*
 * Checks LoadPictureFile on bytes or paths set up in a temporary folder. Well-formed BMP and PNG
 * bytes load at their 37 x 21 size. Empty, cut-short or meaningless bytes fail, as do paths that
 * are absent, folders, pipes, devices or over kPictureFileLimitBytes; each failure gives a null
 * image and a reason. The second test runs each load inside a HangGuard given the data tag and ten
 * seconds, because some of those paths could block a plain read.
 */
#include <sys/stat.h>
#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/support/hang_guard.h"
#include "widgets/picture_file.h"

namespace {
// Encodes through a QBuffer, so the test bytes stay in memory until a test writes them to its own
// file.
QByteArray Encode(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return bytes;
}

// Fills in RGB32 first and then converts, so every format starts from the same pixels; Indexed8
// gives a paletted BMP.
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
    // Dropping the last 40 bytes keeps a header whose promised pixel data runs short.
    QTest::newRow("truncated") << bitmap.left(bitmap.size() - 40) << false;
    // 500 copies of one byte, standing for a file of no known image format.
    QTest::newRow("garbage") << QByteArray(500, '\x5a') << false;
    // PNG bytes under a .bmp name must still load, so the content decides, not the extension.
    QTest::newRow("PNG") << Encode(Sample(QImage::Format_RGB32), "PNG") << true;
  }
  void loadRefusesUnusableFiles() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, loads);
    QTemporaryDir folder;
    // Every row writes to the same .bmp name, whatever its bytes are.
    const QString path = folder.filePath(QStringLiteral("009.bmp"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    const PictureLoad result = LoadPictureFile(path.toStdString());
    QCOMPARE(result.ok(), loads);
    // A refused load must leave the image null, and a good one must carry it.
    QCOMPARE(result.image.isNull(), !loads);
    if (loads) {
      QCOMPARE(result.image.size(), QSize(37, 21));
    } else {
      // A refusal must always say why.
      QVERIFY(!result.reason.isEmpty());
    }
  }

  // Only what is absent is "missing"; anything else that is there but unusable gets its reason.
  // A pipe without a writer and an endless device must be refused, not waited on.
  void unusablePathsAreTold_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "missing"
                             << "the file is missing";
    QTest::newRow("folder") << "folder"
                            << "the file cannot be read: Is a directory";
    QTest::newRow("named pipe") << "fifo"
                                << "the file cannot be read: not a regular file";
    QTest::newRow("device") << "device"
                            << "the file cannot be read: not a regular file";
    QTest::newRow("over the size limit")
        << "huge"
        << "the file cannot be read: larger than 128 MB, the most this program reads";
  }
  void unusablePathsAreTold() {
    QFETCH(QString, kind);
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("009.bmp"));
    if (kind == QLatin1String("folder")) {
      path = folder.path();
    } else if (kind == QLatin1String("fifo")) {
      // A named pipe with no writer: opening it for reading would block, which is why the guard
      // below exists.
      QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == QLatin1String("device")) {
      // A device that reads without end and has no regular size.
      path = QStringLiteral("/dev/zero");
    } else if (kind == QLatin1String("huge")) {
      QFile file(path);  // sparse: takes no room on disk
      QVERIFY(file.open(QIODevice::WriteOnly));
      // One byte past the limit is the smallest size that must be refused.
      QVERIFY(file.resize(qint64(kPictureFileLimitBytes) + 1));
    }
    const HangGuard guard(QTest::currentDataTag(), std::chrono::seconds(10));
    const PictureLoad result = LoadPictureFile(path.toStdString());
    // QTEST compares against this row's "reason" column.
    QTEST(result.reason, "reason");
    QVERIFY(result.image.isNull());
  }
};

QTEST_GUILESS_MAIN(TestPictureFile)
#include "test_picture_file.moc"
