// The one writer of every file the user names: a regular file or a new name is replaced whole,
// through links; anything else is refused before a byte is written; a write that fails leaves
// the old file and no temporary file, and says why in the system's words.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "text/atomic_file_writer.h"

namespace {

QByteArray Bytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool Put(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

std::string Native(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

// Everything in the folder, by name; what a save may leave behind.
QStringList Names(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden |
                                QDir::NoDotAndDotDot);
}

bool Write(AtomicFileWriter& writer, const std::string& path, const QByteArray& bytes) {
  return writer.Open(path) &&
         writer.Write(bytes.constData(), static_cast<std::size_t>(bytes.size())) && writer.Commit();
}

}  // namespace

class TestAtomicFileWriter : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
  }

  // Each row builds `target` in an empty folder; "written" names the file that must then hold
  // the new bytes (empty: the save is refused and the folder stays as it was).
  void targets_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("problem");
    // clang-format off
    QTest::newRow("regular file") << "file" << "target" << "";
    QTest::newRow("new name") << "none" << "target" << "";
    QTest::newRow("link to a regular file") << "link to file" << "real" << "";
    QTest::newRow("link to a link to a regular file") << "link to link" << "real" << "";
    QTest::newRow("link into a folder, relative") << "link into folder" << "sub/real" << "";
    QTest::newRow("dangling link: the name it gives is made") << "dangling link" << "made" << "";
    QTest::newRow("named pipe") << "pipe" << "" << "not a regular file";
    QTest::newRow("link to a named pipe") << "link to pipe" << "" << "not a regular file";
    QTest::newRow("folder") << "folder" << "" << "not a regular file";
    QTest::newRow("links in a loop") << "loop" << "" << "Too many levels of symbolic links";
    QTest::newRow("device node") << "device" << "" << "not a regular file";
    // clang-format on
  }
  void targets() {
    QFETCH(QString, fixture);
    QFETCH(QString, written);
    QFETCH(QString, problem);
    const QString root = folder_->path() + QStringLiteral("/") + QTest::currentDataTag();
    QVERIFY(QDir().mkpath(root + QStringLiteral("/sub")));
    const QByteArray target = QFile::encodeName(root + QStringLiteral("/target"));
    const auto link = [&](const char* to) { return symlink(to, target.constData()) == 0; };
    bool made = true;
    if (fixture == QLatin1String("file")) made = Put(root + QStringLiteral("/target"), "old");
    if (fixture.startsWith(QLatin1String("link to"))) made = Put(root + "/real", "old");
    if (fixture == QLatin1String("link to file")) made = made && link("real");
    if (fixture == QLatin1String("link to link"))
      made = made && symlink("real", QFile::encodeName(root + "/middle").constData()) == 0 &&
             link("middle");
    if (fixture == QLatin1String("link into folder"))
      made = Put(root + "/sub/real", "old") && link("sub/real");
    if (fixture == QLatin1String("dangling link")) made = link("made");
    if (fixture == QLatin1String("pipe")) made = mkfifo(target.constData(), 0600) == 0;
    if (fixture == QLatin1String("link to pipe"))
      made = mkfifo(QFile::encodeName(root + "/pipe").constData(), 0600) == 0 && link("pipe");
    if (fixture == QLatin1String("folder")) made = QDir().mkdir(root + QStringLiteral("/target"));
    if (fixture == QLatin1String("loop"))
      made =
          symlink("target", QFile::encodeName(root + "/other").constData()) == 0 && link("other");
    if (fixture == QLatin1String("device")) {
      // The system's null device, made here: no test points a save at /dev/null itself.
      if (mknod(target.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
        QSKIP("making a device node needs root");
    }
    QVERIFY(made);
    const QStringList before = Names(root);

    AtomicFileWriter writer;
    const bool saved = Write(writer, Native(root + QStringLiteral("/target")), "new");
    if (written.isEmpty()) {
      QVERIFY(!saved);
      QCOMPARE(QString::fromStdString(writer.Problem()), problem);
      QCOMPARE(Names(root), before);
      QVERIFY(!QFileInfo(root + QStringLiteral("/target")).isFile());
      return;
    }
    QVERIFY2(saved, writer.Problem().c_str());
    QCOMPARE(Bytes(root + QLatin1Char('/') + written), QByteArray("new"));
    QCOMPARE(QString::fromStdString(writer.TargetPath()), root + QLatin1Char('/') + written);
    // A link stays a link; nothing else is left beside the file.
    if (fixture.contains(QLatin1String("link")))
      QVERIFY(QFileInfo(root + QStringLiteral("/target")).isSymLink());
    QStringList expected = before;
    if (!expected.contains(QFileInfo(written).fileName()) && !written.contains('/'))
      expected << written;
    expected.sort();
    QCOMPARE(Names(root), expected);
  }

  // A write cut short by a file-size limit (as by a full disk): the old file is whole, no
  // temporary file is left, and the reason is the system's.
  void failedWriteKeepsTheOldFile() {
    const QString path = folder_->filePath(QStringLiteral("table.csv"));
    QVERIFY(Put(path, "old rows\n"));
    const QStringList before = Names(folder_->path());
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousSignal = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    AtomicFileWriter writer;
    const bool opened = writer.Open(Native(path));
    const QByteArray rows(64 * 1024, 'x');
    const bool written = writer.Write(rows.constData(), static_cast<std::size_t>(rows.size()));
    const bool committed = writer.Commit();
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previousSignal);

    QVERIFY(opened);
    QVERIFY(!written);
    QVERIFY(!committed);
    QCOMPARE(QString::fromStdString(writer.Problem()), QStringLiteral("File too large"));
    QCOMPARE(Bytes(path), QByteArray("old rows\n"));
    QCOMPARE(Names(folder_->path()), before);
  }

  // An unfinished save, dropped or abandoned, leaves the folder as it was.
  void unfinishedSaveLeavesNothing() {
    const QString path = folder_->filePath(QStringLiteral("moon.png"));
    {
      AtomicFileWriter writer;
      QVERIFY(writer.Open(Native(path)));
      QVERIFY(writer.Write("half", 4));
      QCOMPARE(Names(folder_->path()).size(), 1);  // the temporary file, beside the target
      QVERIFY(AtomicFileWriter::IsTemporaryName(Names(folder_->path()).first().toStdString(),
                                                "moon.png"));
    }
    QVERIFY(Names(folder_->path()).isEmpty());
  }

  void replacedFileKeepsItsMode() {
    const QString path = folder_->filePath(QStringLiteral("private.csv"));
    QVERIFY(Put(path, "old"));
    QCOMPARE(chmod(Native(path).c_str(), 0640), 0);
    AtomicFileWriter writer;
    QVERIFY(Write(writer, Native(path), "new"));
    struct stat info {};
    QCOMPARE(stat(Native(path).c_str(), &info), 0);
    QCOMPARE(info.st_mode & 0777, 0640u);
  }

  void temporaryNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("temporary");
    QTest::newRow("a save's temporary file") << "Selenara.ini.selenara-Ab3dE9" << true;
    QTest::newRow("the file itself") << "Selenara.ini" << false;
    QTest::newRow("the user's backup") << "Selenara.ini.backup" << false;
    QTest::newRow("the file kept aside") << "Selenara.ini.unreadable" << false;
    QTest::newRow("the lock") << "Selenara.ini.lock" << false;
    QTest::newRow("five random letters") << "Selenara.ini.selenara-Ab3dE" << false;
    QTest::newRow("not a letter or digit") << "Selenara.ini.selenara-Ab3d.9" << false;
    QTest::newRow("another file's") << "moon.png.selenara-Ab3dE9" << false;
  }
  void temporaryNames() {
    QFETCH(QString, name);
    QFETCH(bool, temporary);
    QCOMPARE(AtomicFileWriter::IsTemporaryName(name.toStdString(), "Selenara.ini"), temporary);
  }

 private:
  std::unique_ptr<QTemporaryDir> folder_;  // a new one for each test
};

QTEST_GUILESS_MAIN(TestAtomicFileWriter)
#include "test_atomic_file_writer.moc"
