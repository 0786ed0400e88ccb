// The settings file: what is written reads back the same; a value of the wrong form or out of
// range reads as absent; a file that is corrupt, unreadable or unwritable is named once, the
// defaults hold and the old file is never replaced by a cut one.
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "settings/settings_store.h"

namespace {

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QCOMPARE(file.write(bytes), bytes.size());
}

// Collects what the store says.
struct Said {
  QStringList texts;
  SettingsStore::ProblemSink Sink() {
    return [this](const QString& text) { texts << text; };
  }
};

}  // namespace

class TestSettingsStore : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    QVERIFY(folder_.isValid());
    path_ = folder_.filePath(QStringLiteral("case%1/Selenara/Selenara.ini").arg(++case_));
  }

  // Texts with the INI format's special characters read back exactly, in a new store.
  void textsReadBackAsWritten_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << "Sydney";
    QTest::newRow("quotes") << "say \"hi\"";
    QTest::newRow("backslash at the end") << "C:\\moon\\";
    QTest::newRow("list and comment marks") << "a,b;c=d#e";
    QTest::newRow("blanks around") << "  padded  ";
    QTest::newRow("empty") << "";
    QTest::newRow("looks like a group") << "[Place]";
    QTest::newRow("looks like a variant") << "@Variant(abc)";
  }

  void textsReadBackAsWritten() {
    QFETCH(QString, text);
    {
      SettingsStore store(path_);
      QVERIFY(store.SetText(QStringLiteral("Place/name"), text));
      QVERIFY(store.SetFlag(QStringLiteral("View/sunlight"), true));
      QVERIFY(store.SetNumber(QStringLiteral("Place/hours"), -9.5));
      QVERIFY(store.SetRectangle(QStringLiteral("Windows/main"), QRect(-20, 30, 640, 480)));
    }
    const SettingsStore again(path_);
    QCOMPARE(again.Text(QStringLiteral("Place/name")), std::optional<QString>(text));
    QCOMPARE(again.Flag(QStringLiteral("View/sunlight")), std::optional<bool>(true));
    QCOMPARE(again.Number(QStringLiteral("Place/hours"), -15, 12), std::optional<double>(-9.5));
    QCOMPARE(again.Rectangle(QStringLiteral("Windows/main")),
             std::optional<QRect>(QRect(-20, 30, 640, 480)));
    QVERIFY(again.PendingProblem().isEmpty());
  }

  // Numbers are written with a point whatever the user's locale.
  void numbersIgnoreTheLocale() {
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    {
      SettingsStore store(path_);
      QVERIFY(store.SetNumber(QStringLiteral("Place/hours"), -10.5));
    }
    QLocale::setDefault(saved);
    QVERIFY2(FileBytes(path_).contains("hours=\"-10.5\""), FileBytes(path_).constData());
  }

  // A hand-edited or damaged value is not trusted: the caller's default holds.
  void valuesOfTheWrongFormReadAsAbsent_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("taken");
    // clang-format off
    QTest::newRow("flag true") << QByteArray("v=true") << "flag" << true;
    QTest::newRow("flag yes") << QByteArray("v=yes") << "flag" << false;
    QTest::newRow("flag 1") << QByteArray("v=1") << "flag" << false;
    QTest::newRow("integer in range") << QByteArray("v=2") << "integer" << true;
    QTest::newRow("integer out of range") << QByteArray("v=3") << "integer" << false;
    QTest::newRow("integer with tail") << QByteArray("v=2abc") << "integer" << false;
    QTest::newRow("integer huge") << QByteArray("v=99999999999999999999") << "integer" << false;
    QTest::newRow("number in range") << QByteArray("v=-33.87") << "number" << true;
    QTest::newRow("number out of range") << QByteArray("v=91") << "number" << false;
    QTest::newRow("number with exponent") << QByteArray("v=1e1") << "number" << false;
    QTest::newRow("number nan") << QByteArray("v=nan") << "number" << false;
    QTest::newRow("number decimal comma") << QByteArray("v=\"33,87\"") << "number" << false;
    QTest::newRow("text as a list") << QByteArray("v=a,b") << "text" << false;
    QTest::newRow("text as a variant") << QByteArray("v=@Variant(\\0\\0\\0\\x7f)") << "text" << false;
    QTest::newRow("text too long") << QByteArray("v=") + QByteArray(201, 'x') << "text" << false;
    QTest::newRow("text with a control") << QByteArray("v=\"a\\tb\"") << "text" << false;
    QTest::newRow("rectangle") << QByteArray("v=10 20 300 400") << "rectangle" << true;
    QTest::newRow("rectangle of three") << QByteArray("v=10 20 300") << "rectangle" << false;
    QTest::newRow("rectangle no width") << QByteArray("v=10 20 0 400") << "rectangle" << false;
    QTest::newRow("rectangle far away") << QByteArray("v=99999999 20 300 400") << "rectangle" << false;
    // clang-format on
  }

  void valuesOfTheWrongFormReadAsAbsent() {
    QFETCH(QByteArray, line);
    QFETCH(QString, kind);
    QFETCH(bool, taken);
    WriteFile(path_, "[G]\n" + line + "\n");
    const SettingsStore store(path_);
    const QString key = QStringLiteral("G/v");
    bool read = false;
    if (kind == QLatin1String("flag")) read = store.Flag(key).has_value();
    if (kind == QLatin1String("integer")) read = store.Integer(key, 0, 2).has_value();
    if (kind == QLatin1String("number")) read = store.Number(key, -90, 90).has_value();
    if (kind == QLatin1String("text")) read = store.Text(key).has_value();
    if (kind == QLatin1String("rectangle")) read = store.Rectangle(key).has_value();
    QCOMPARE(read, taken);
    QVERIFY(store.PendingProblem().isEmpty());
  }

  // Not in the settings format: kept aside, named once, defaults, and a new file is started.
  void corruptFileIsKeptAsideAndNamed() {
    // An unclosed group, a line of binary and a key with no name.
    const QByteArray garbage("[Place\nlatitude=\"-33.87\"\n\xff\x01\n=\n");
    WriteFile(path_, garbage);
    SettingsStore store(path_);
    QVERIFY(store.Usable());
    QVERIFY(!store.Text(QStringLiteral("Place/latitude")).has_value());
    Said said;
    store.SetProblemSink(said.Sink());
    QCOMPARE(said.texts.size(), 1);
    QVERIFY2(said.texts[0].contains(path_), qPrintable(said.texts[0]));
    QCOMPARE(FileBytes(path_ + QStringLiteral(".unreadable")), garbage);

    QVERIFY(store.SetFlag(QStringLiteral("View/sunlight"), true));
    QCOMPARE(SettingsStore(path_).Flag(QStringLiteral("View/sunlight")), std::optional<bool>(true));
    QCOMPARE(said.texts.size(), 1);
  }

  // Something that is no settings file stands where it should be, or where its folder should:
  // named once, defaults, nothing written over it.
  void unusableFileIsNamedOnceAndLeftAlone_data() {
    QTest::addColumn<QString>("fault");
    QTest::newRow("file is a folder") << "folder";
    QTest::newRow("folder is a file") << "parent";
    QTest::newRow("file is a named pipe") << "pipe";
    QTest::newRow("file over the size limit") << "oversized";
  }

  void unusableFileIsNamedOnceAndLeftAlone() {
    QFETCH(QString, fault);
    const QString parent = QFileInfo(path_).absolutePath();
    QString standing = path_;
    if (fault == QLatin1String("folder")) {
      QVERIFY(QDir().mkpath(path_));
    } else if (fault == QLatin1String("parent")) {
      standing = parent;
      WriteFile(parent, "not a folder");
    } else if (fault == QLatin1String("pipe")) {
      QVERIFY(QDir().mkpath(parent));
      QCOMPARE(mkfifo(QFile::encodeName(path_).constData(), 0600), 0);
    } else {
      WriteFile(path_, "[G]\nv=" + QByteArray(SettingsStore::kMaxFileBytes, 'x') + "\n");
    }
    const QFileInfo before(standing);
    const QByteArray bytesBefore = before.isFile() ? FileBytes(standing) : QByteArray();

    SettingsStore store(path_);
    Said said;
    store.SetProblemSink(said.Sink());
    QVERIFY(!store.SetFlag(QStringLiteral("View/sunlight"), true));
    QVERIFY(!store.SetFlag(QStringLiteral("View/nightVision"), true));
    QCOMPARE(said.texts.size(), 1);
    QVERIFY2(said.texts[0].contains(QDir::toNativeSeparators(path_)), qPrintable(said.texts[0]));

    const QFileInfo after(standing);
    QCOMPARE(after.isDir(), before.isDir());
    QCOMPARE(after.isFile(), before.isFile());
    if (before.isFile()) QVERIFY(FileBytes(standing) == bytesBefore);
  }

  // A write cut short (the disk full, a file size limit) leaves the old file whole.
  void shortWriteLeavesTheOldFile() {
    {
      SettingsStore store(path_);
      QVERIFY(store.SetText(QStringLiteral("Place/name"), QStringLiteral("Sydney")));
    }
    const QByteArray old = FileBytes(path_);
    const QStringList folderBefore = QDir(QFileInfo(path_).absolutePath()).entryList(QDir::Files);

    SettingsStore store(path_);
    Said said;
    store.SetProblemSink(said.Sink());
    // Files this process writes may not grow past the old file's size plus a little.
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previousSignal = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = static_cast<rlim_t>(old.size() + 16);
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written =
        store.SetText(QStringLiteral("Place/name"), QString(150, QLatin1Char('x')));
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previousSignal);

    QVERIFY(!written);
    QCOMPARE(FileBytes(path_), old);
    QCOMPARE(QDir(QFileInfo(path_).absolutePath()).entryList(QDir::Files), folderBefore);
    QCOMPARE(said.texts.size(), 1);
    QVERIFY2(said.texts[0].contains(QDir::toNativeSeparators(path_)), qPrintable(said.texts[0]));
  }

  // Two programs on one file: each change lands on top of the other's, never over it, and a
  // group removed by one goes with the keys the other wrote into it.
  void twoProgramsKeepEachOthersChanges() {
    SettingsStore first(path_);
    SettingsStore second(path_);  // both read the file before either wrote
    QVERIFY(first.SetFlag(QStringLiteral("View/nightVision"), true));
    QVERIFY(second.SetRectangle(QStringLiteral("Windows/main"), QRect(10, 20, 300, 400)));
    QVERIFY(first.SetText(QStringLiteral("Place/name"), QStringLiteral("Sydney")));
    QVERIFY(second.SetText(QStringLiteral("Place/zone"), QStringLiteral("Australia/Sydney")));
    QVERIFY(second.Remove(QStringLiteral("Place")));
    QVERIFY(first.SetFlag(QStringLiteral("View/nightVision"), false));

    const SettingsStore next(path_);
    QCOMPARE(next.Flag(QStringLiteral("View/nightVision")), std::optional<bool>(false));
    QCOMPARE(next.Rectangle(QStringLiteral("Windows/main")),
             std::optional<QRect>(QRect(10, 20, 300, 400)));
    QVERIFY(!next.Text(QStringLiteral("Place/name")));
    QVERIFY(!next.Text(QStringLiteral("Place/zone")));
    // Nothing but the file is left beside it: no lock, no temporary file.
    QCOMPARE(QDir(QFileInfo(path_).absolutePath()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("Selenara.ini")});
  }

  // What the writer puts in the file, the reader takes at the next start: values no reader
  // takes are left out, and a file that would pass the reader's limit is not written at all.
  void writerStaysWithinWhatTheReaderTakes_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("written");
    QByteArray manyKeys = "[Many]\n";  // each key unquoted: quoting them all would not fit
    for (int i = 0; manyKeys.size() + 16 <= SettingsStore::kMaxFileBytes; ++i)
      manyKeys += "k" + QByteArray::number(i).rightJustified(6, '0') + "=x\n";
    QTest::newRow("1 MB of short keys") << manyKeys << false;
    QTest::newRow("a value of 600 KB")
        << QByteArray("[View]\nsunlight=true\nhuge=" + QByteArray(600 << 10, 'h') + "\n") << true;
    QTest::newRow("a value with a control character")
        << QByteArray("[View]\nsunlight=true\nodd=\"a\\tb\"\n") << true;
  }
  void writerStaysWithinWhatTheReaderTakes() {
    QFETCH(QByteArray, file);
    QFETCH(bool, written);
    WriteFile(path_, file);
    {
      SettingsStore store(path_);
      QVERIFY(store.Usable());
      Said said;
      store.SetProblemSink(said.Sink());
      QCOMPARE(store.SetFlag(QStringLiteral("View/nightVision"), true), written);
      QCOMPARE(said.texts.size(), written ? 0 : 1);
      if (!written) {
        QVERIFY2(said.texts[0].contains(QDir::toNativeSeparators(path_)) &&
                     said.texts[0].contains(QLatin1String("larger than")),
                 qPrintable(said.texts[0]));
        QCOMPARE(FileBytes(path_), file);
      }
    }
    QVERIFY(QFileInfo(path_).size() <= SettingsStore::kMaxFileBytes);
    SettingsStore next(path_);
    Said said;
    next.SetProblemSink(said.Sink());
    QVERIFY(next.Usable());
    QVERIFY(said.texts.isEmpty());
    if (written) {
      QCOMPARE(next.Flag(QStringLiteral("View/nightVision")), std::optional<bool>(true));
      QCOMPARE(next.Flag(QStringLiteral("View/sunlight")), std::optional<bool>(true));
      QVERIFY(QFileInfo(path_).size() < 1024);
    }
  }

  // A save killed halfway leaves its temporary file; the next save removes it, and nothing else
  // that stands beside the file.
  void staleTemporaryIsRemovedAtTheNextSave() {
    {
      SettingsStore store(path_);
      QVERIFY(store.SetFlag(QStringLiteral("View/sunlight"), false));
    }
    const QString stale = path_ + QStringLiteral(".selenara-Ab3dE9");
    WriteFile(stale, "[View]\nsun");
    WriteFile(path_ + QStringLiteral(".backup"), "mine");
    SettingsStore store(path_);
    QVERIFY(store.SetFlag(QStringLiteral("View/sunlight"), true));
    QCOMPARE(QDir(QFileInfo(path_).absolutePath()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("Selenara.ini"), QStringLiteral("Selenara.ini.backup")}));
  }

 private:
  QTemporaryDir folder_;
  QString path_;
  int case_ = 0;
};

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "test_settings_store.moc"
