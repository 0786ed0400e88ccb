// Every data file and picture the program reads, missing, empty, truncated, filled with
// garbage, replaced by a folder, a named pipe or a device, or over the size limit, under the
// real windows: no crash and no hang, a message that names the file where the file is
// unusable, the rest of the program still working, nothing written. Then the hostile cases
// that need their own fixture: bitmap headers that lie, over-long texts, oversized pictures
// and a backslash in the program folder. Then what the program writes: every save into a
// pipe, a folder, a device or through a link, and the command line with its output lost
// (a full disk, a closed stdout, a file-size limit), its memory short and its arguments at
// the edges of what it can show.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTableWidget>
#include <QtTest>

#include <functional>

#include "app/main_window.h"
#include "app/tonight_controls.h"
#include "app/view_document.h"
#include "features/feature_catalog.h"
#include "map/map_canvas.h"
#include "map/map_selection.h"
#include "state/global.h"
#include "tests/support/hang_guard.h"
#include "text/file_bytes.h"
#include "tonight/ephemeris_window.h"
#include "tonight/feature_plan_window.h"
#include "tonight/tonight_window.h"
#include "widgets/clock.h"
#include "widgets/information_panel.h"
#include "widgets/messages.h"
#include "widgets/picture_file.h"
#include "widgets/program_folder.h"

namespace {

enum class Fault {
  Missing,
  Empty,
  Truncated,
  Garbage,
  Folder,
  Pipe,
  Device,
  Oversized,
  BitmapShortHeader,  // pictures only: the header size field says 13, the file ends after it
  BitmapDepth,        // pictures only: a bit depth of 65535
};

const char* FaultName(Fault fault) {
  switch (fault) {
    case Fault::Missing:
      return "missing";
    case Fault::Empty:
      return "empty";
    case Fault::Truncated:
      return "truncated";
    case Fault::Garbage:
      return "garbage";
    case Fault::Folder:
      return "folder";
    case Fault::Pipe:
      return "named pipe";
    case Fault::Device:
      return "device";
    case Fault::Oversized:
      return "over the size limit";
    case Fault::BitmapShortHeader:
      return "bitmap header cut short";
    case Fault::BitmapDepth:
      return "bitmap bit depth 65535";
  }
  return "";
}

// Far more than any row takes, even under the sanitizers.
constexpr std::chrono::seconds kRowTimeLimit(60);

// The 27 bytes of a bitmap whose information header claims 13 bytes, and a whole 40-byte
// header with a bit depth of 65535.
QByteArray HostileBitmap(Fault fault) {
  QByteArray bytes(fault == Fault::BitmapShortHeader ? 27 : 60, '\0');
  const auto put = [&bytes](int at, quint32 value, int size) {
    for (int i = 0; i < size; ++i) bytes[at + i] = char((value >> (8 * i)) & 0xff);
  };
  bytes[0] = 'B';
  bytes[1] = 'M';
  const quint32 infoBytes = fault == Fault::BitmapShortHeader ? 13 : 40;
  put(10, 14 + infoBytes, 4);
  put(14, infoBytes, 4);
  if (fault == Fault::BitmapDepth) {
    put(18, 64, 4);
    put(22, 64, 4);
    put(26, 1, 2);
    put(28, 65535, 2);
  }
  return bytes;
}

// Tycho's hot rectangle is 237 < x < 252, 42 < y < 54 in map units; a unit down is 0.990123 px.
const QPoint kTychoPixel(244, 47);

// Everything the user can see or is told: message boxes, label texts and tooltips of every
// window.
QStringList VisibleTexts(const QStringList& messages) {
  QStringList texts = messages;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    for (QWidget* widget : window->findChildren<QWidget*>()) {
      if (!widget->toolTip().isEmpty()) texts << widget->toolTip();
      if (auto* label = qobject_cast<QLabel*>(widget)) texts << label->text();
    }
    texts << window->windowTitle();
  }
  return texts;
}

// Runs an action that opens a modal window, and acts inside it once it is up.
void WithModal(const std::function<void()>& open, const std::function<void(QWidget&)>& inside) {
  QTimer::singleShot(0, [inside] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    inside(*modal);
    if (auto* dialog = qobject_cast<QDialog*>(modal))
      dialog->reject();
    else
      modal->close();
  });
  open();
}

void ClickCategory(QWidget& craters, const char* buttonName) {
  if (auto* button = craters.findChild<QAbstractButton*>(QLatin1String(buttonName)))
    button->click();
}

struct Driver {
  const char* file;  // relative to the program folder
  bool pictureFile;  // any bad content makes it unusable
  std::function<void(MainWindow&, QStringList& seen)> drive;
};

void ReleaseOnTycho(MainWindow& viewer) {
  QMouseEvent release(QEvent::MouseButtonRelease, kTychoPixel,
                      viewer.mapCanvas->mapToGlobal(kTychoPixel), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(viewer.mapCanvas, &release);
}

Driver CategoryDriver(const char* file, const char* button) {
  return {file, false, [button](MainWindow& viewer, QStringList& seen) {
            WithModal([&viewer] { viewer.databaseButton->click(); },
                      [&seen, button](QWidget& craters) {
                        if (button) ClickCategory(craters, button);
                        seen << VisibleTexts({});
                      });
          }};
}

std::vector<Driver> Drivers() {
  return {
      {"phase/009.bmp", true,
       [](MainWindow& viewer, QStringList&) { viewer.currentButton->click(); }},
      {"maps/map001.bmp", true,
       [](MainWindow& viewer, QStringList&) { viewer.regionalMap1Option->click(); }},
      {"images/ltycho8.bmp", true,
       [](MainWindow& viewer, QStringList&) { ReleaseOnTycho(viewer); }},
      {"data/captions.dat", false,
       [](MainWindow& viewer, QStringList&) { ReleaseOnTycho(viewer); }},
      {"data/latlong.dat", false,
       [](MainWindow& viewer, QStringList& seen) {
         WithModal([&viewer] { viewer.riseSetButton->click(); },
                   [&seen](QWidget&) { seen << VisibleTexts({}); });
       }},
      CategoryDriver("data/moondata.001", nullptr),
      CategoryDriver("data/moondata.002", "Command2"),
      CategoryDriver("data/moondata.003", "Command3"),
      CategoryDriver("data/moondata.004", "Command5"),
      CategoryDriver("data/moondata.005", "Command6"),
      CategoryDriver("data/moondata.006", "Command7"),
  };
}

// A program folder whose files are links to the shipped ones, except the file under test.
bool BuildProgramFolder(const QString& root, const QString& broken, Fault fault) {
  const QDir source(QStringLiteral(SELENARA_SOURCE_DIR));
  for (const char* folder : {"data", "maps", "images", "phase", "phase/north"}) {
    QDir().mkpath(root + QLatin1Char('/') + QLatin1String(folder));
    const QDir from(source.filePath(QLatin1String(folder)));
    for (const QFileInfo& file : from.entryInfoList(QDir::Files)) {
      const QString relative = QLatin1String(folder) + QLatin1Char('/') + file.fileName();
      if (relative == broken) continue;
      if (!QFile::link(file.absoluteFilePath(), root + QLatin1Char('/') + relative)) return false;
    }
  }
  const QString target = root + QLatin1Char('/') + broken;
  switch (fault) {
    case Fault::Pipe:
      return mkfifo(QFile::encodeName(target).constData(), 0600) == 0;
    case Fault::Device:
      return QFile::link(QStringLiteral("/dev/zero"), target);
    case Fault::Oversized: {
      QFile out(target);  // sparse: takes no room on disk
      return out.open(QIODevice::WriteOnly) &&
             out.resize(qint64(broken.endsWith(QLatin1String(".bmp")) ? kPictureFileLimitBytes
                                                                      : kTextFileLimitBytes) +
                        1);
    }
    case Fault::BitmapShortHeader:
    case Fault::BitmapDepth: {
      QFile out(target);
      const QByteArray bytes = HostileBitmap(fault);
      return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
    }
    default:
      break;
  }
  QFile original(source.filePath(broken));
  if (!original.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = original.readAll();
  QByteArray content;
  switch (fault) {
    case Fault::Missing:
      return true;
    case Fault::Folder:
      return QDir().mkpath(target);
    case Fault::Empty:
      break;
    case Fault::Truncated:
      content = bytes.left(bytes.size() / 2);
      break;
    case Fault::Garbage: {
      QRandomGenerator random(20261213);  // fixed: the same garbage every run
      content.resize(bytes.size());
      for (char& c : content) c = static_cast<char>(random.bounded(256));
      break;
    }
    default:
      return false;
  }
  QFile out(target);
  return out.open(QIODevice::WriteOnly) && out.write(content) == content.size();
}

// Every file under the folder (links resolved) with its size and modification time.
QStringList Snapshot(const QString& root) {
  QStringList entries;
  QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    it.next();
    const QFileInfo info(it.filePath());
    entries << QStringLiteral("%1 %2 %3")
                   .arg(it.filePath())
                   .arg(info.size())
                   .arg(info.lastModified().toMSecsSinceEpoch());
  }
  entries.sort();
  return entries;
}

// A program folder like BuildProgramFolder's with one file holding the given bytes.
bool BuildProgramFolderWith(const QString& root, const QString& file, const QByteArray& bytes) {
  if (!BuildProgramFolder(root, file, Fault::Empty)) return false;
  QFile out(root + QLatin1Char('/') + file);
  return out.open(QIODevice::WriteOnly | QIODevice::Truncate) && out.write(bytes) == bytes.size();
}

QByteArray BitmapOf(const QSize& size, QImage::Format format) {
  QImage picture(size, QImage::Format_RGB32);
  picture.fill(QColor(90, 120, 150));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  picture.convertToFormat(format).save(&buffer, "BMP");
  return bytes;
}

QWidget* TopLevel(const char* objectName) {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->objectName() == QLatin1String(objectName) && window->isVisible()) return window;
  }
  return nullptr;
}

const QChar kEllipsis(0x2026);

// What a run of the real program gave.
struct Run {
  int status = -1;  // -1: killed by a signal or hung
  QByteArray out, err;
};

// How a command-line row's standard output is broken, and how little memory it is given.
enum class Output { Terminal, FullDisk, Closed, SizeLimit };

// The program without a display, through the shell, which breaks its output or limits it as
// asked; `folder` is its working folder, where a size-limited output goes.
Run RunProgram(const QStringList& args, Output output, int addressSpaceMb, const QString& folder) {
  QString script = QStringLiteral("exec \"$0\" \"$@\"");
  switch (output) {
    case Output::Terminal:
      break;
    case Output::FullDisk:
      script += QStringLiteral(" >/dev/full");
      break;
    case Output::Closed:
      script += QStringLiteral(" >&-");
      break;
    case Output::SizeLimit:
      // Blocks of 512 bytes: less than any report the rows print.
      script = QStringLiteral("ulimit -f 2; ") + script + QStringLiteral(" >out.txt");
      break;
  }
  if (addressSpaceMb > 0)
    script = QStringLiteral("ulimit -v %1; ").arg(addressSpaceMb * 1024) + script;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
    environment.remove(QString::fromLatin1(name));
  QProcess process;
  process.setProcessEnvironment(environment);
  process.setWorkingDirectory(folder);
  process.start(QStringLiteral("/bin/sh"),
                QStringList{QStringLiteral("-c"), script, QStringLiteral(SELENARA_BINARY)} + args);
  Run run;
  if (!process.waitForFinished(int(std::chrono::milliseconds(kRowTimeLimit).count()))) {
    process.kill();
    process.waitForFinished();
    return run;
  }
  if (process.exitStatus() == QProcess::NormalExit) run.status = process.exitCode();
  run.out = process.readAllStandardOutput();
  run.err = process.readAllStandardError();
  return run;
}

// A folder's entries as lstat sees them (a link as a link), with size and modification time.
QStringList Entries(const QString& folder) {
  QStringList entries;
  for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden |
                                                    QDir::NoDotAndDotDot)) {
    struct stat info {};
    const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + name);
    if (lstat(path.constData(), &info) != 0) continue;
    entries << QStringLiteral("%1 %2 %3 %4.%5")
                   .arg(name)
                   .arg(info.st_mode, 0, 8)
                   .arg(info.st_size)
                   .arg(info.st_mtim.tv_sec)
                   .arg(info.st_mtim.tv_nsec);
  }
  return entries;
}

// The place a save is asked to write to.
enum class Target { NamedPipe, LinkToPipe, Folder, Device, LinkToFile };

const char* TargetName(Target target) {
  switch (target) {
    case Target::NamedPipe:
      return "named pipe";
    case Target::LinkToPipe:
      return "link to a named pipe";
    case Target::Folder:
      return "folder";
    case Target::Device:
      return "device node";
    case Target::LinkToFile:
      return "link to a regular file";
  }
  return "";
}

// Makes `name` in the folder as the target kind; a device node needs root (it is the system's
// null device, made here so that no test ever points a save at /dev/null itself).
bool MakeTarget(const QString& folder, const QString& name, Target target) {
  const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + name);
  const QByteArray pipe = QFile::encodeName(folder + QStringLiteral("/pipe"));
  const QByteArray file = QFile::encodeName(folder + QStringLiteral("/real"));
  switch (target) {
    case Target::NamedPipe:
      return mkfifo(path.constData(), 0600) == 0;
    case Target::LinkToPipe:
      return mkfifo(pipe.constData(), 0600) == 0 && symlink("pipe", path.constData()) == 0;
    case Target::Folder:
      return QDir().mkdir(QString::fromLocal8Bit(path));
    case Target::Device:
      return mknod(path.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    case Target::LinkToFile: {
      QFile out(QString::fromLocal8Bit(file));
      return out.open(QIODevice::WriteOnly) && out.write("old") == 3 &&
             symlink("real", path.constData()) == 0;
    }
  }
  return false;
}

}  // namespace

class TestFaultMatrix : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    ResetGlobal();
    Clock::SetTodayForTesting(QDate(2005, 9, 13));  // age 9: phase picture 009
  }
  void cleanup() {
    Messages::SetSinkForTesting({});
    ProgramFolder::Set(SELENARA_SOURCE_DIR);
  }

  void everyFileEveryFault_data() {
    QTest::addColumn<int>("driverIndex");
    QTest::addColumn<int>("fault");
    const std::vector<Driver> drivers = Drivers();
    for (int i = 0; i < static_cast<int>(drivers.size()); ++i) {
      for (Fault fault : {Fault::Missing, Fault::Empty, Fault::Truncated, Fault::Garbage,
                          Fault::Folder, Fault::Pipe, Fault::Device, Fault::Oversized,
                          Fault::BitmapShortHeader, Fault::BitmapDepth}) {
        const bool bitmapOnly = fault == Fault::BitmapShortHeader || fault == Fault::BitmapDepth;
        if (bitmapOnly && !drivers[i].pictureFile) continue;
        QTest::addRow("%s %s", drivers[i].file, FaultName(fault)) << i << static_cast<int>(fault);
      }
    }
  }

  void everyFileEveryFault() {
    QFETCH(int, driverIndex);
    QFETCH(int, fault);
    const Driver driver = Drivers()[driverIndex];
    const Fault kind = static_cast<Fault>(fault);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(BuildProgramFolder(folder.path(), QLatin1String(driver.file), kind));
    ProgramFolder::Set(folder.path().toStdString());
    QStringList messages;
    Messages::SetSinkForTesting([&messages](const QString& text) { messages << text; });
    const QStringList before = Snapshot(folder.path());
    const QStringList shippedBefore = Snapshot(QStringLiteral(SELENARA_SOURCE_DIR "/data"));

    {
      const HangGuard guard(QTest::currentDataTag(), kRowTimeLimit);
      MainWindow viewer;
      viewer.show();
      QVERIFY(QTest::qWaitForWindowExposed(&viewer));
      QStringList seen;
      driver.drive(viewer, seen);
      QCoreApplication::processEvents();
      seen << VisibleTexts(messages);

      const bool unusable = kind == Fault::Missing || kind == Fault::Folder ||
                            kind == Fault::Pipe || kind == Fault::Device ||
                            kind == Fault::Oversized || driver.pictureFile;
      if (unusable) {
        const QString name = QFileInfo(QLatin1String(driver.file)).fileName();
        const bool named = std::any_of(
            seen.begin(), seen.end(), [&name](const QString& text) { return text.contains(name); });
        QVERIFY2(named, qPrintable(QStringLiteral("nothing names %1; seen: %2")
                                       .arg(name, seen.join(QStringLiteral(" | ")))));
      }

      // The rest of the program still answers.
      viewer.clearButton->click();  // Clear
      viewer.clearButton->click();
      viewer.dayUpButton->click();  // d+
      QCOMPARE(viewer.dayField->text(), QStringLiteral("14"));
      QVERIFY(viewer.Information->Line(2).startsWith(QStringLiteral("Age Days:")));
      for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != &viewer) window->close();
      }
    }
    QCoreApplication::processEvents();
    QCOMPARE(Snapshot(folder.path()), before);
    QCOMPARE(Snapshot(QStringLiteral(SELENARA_SOURCE_DIR "/data")), shippedBefore);
  }

  // One line of megabytes in a category file and a caption of a megabyte without a space: the
  // window opens at once with the text cut to a few thousand characters and marked, the tooltip
  // the same, and repaints stay quick.
  void overLongTextsAreCut_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("shown");  // characters before the mark
    const QByteArray line(16 << 20, 'x');
    QTest::newRow("category file, one 16 MB line")
        << "data/moondata.001" << QByteArray("Tycho\t" + line + "\r\n") << 4000;
    QTest::newRow("caption of 1 MB without a space")
        << "data/captions.dat" << QByteArray("Tycho," + QByteArray(1 << 20, 'y') + "\r\n") << 8000;
  }
  void overLongTextsAreCut() {
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    QFETCH(int, shown);
    QTemporaryDir folder;
    QVERIFY(BuildProgramFolderWith(folder.path(), file, bytes));
    ProgramFolder::Set(folder.path().toStdString());
    QStringList messages;
    Messages::SetSinkForTesting([&messages](const QString& text) { messages << text; });
    const HangGuard guard(QTest::currentDataTag(), kRowTimeLimit);
    MainWindow viewer;
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    QString text;
    QString tip;
    if (file.endsWith(QLatin1String(".dat"))) {
      ReleaseOnTycho(viewer);
      QWidget* closeUp = TopLevel("Vquad");
      QVERIFY(closeUp);
      text = closeUp->findChild<QPlainTextEdit*>(QStringLiteral("Text1"))->toPlainText();
      tip = text;
      closeUp->grab();  // lays the text out and paints it
      closeUp->close();
    } else {
      WithModal([&viewer] { viewer.databaseButton->click(); },
                [&text, &tip](QWidget& craters) {
                  auto* grid = craters.findChild<QTableWidget*>(QStringLiteral("Grid1"));
                  for (int row = 0; grid && row < grid->rowCount(); ++row) {
                    const QTableWidgetItem* name = grid->item(row, 0);
                    if (!name || name->text() != QLatin1String("Tycho")) continue;
                    text = grid->item(row, 1)->text();
                    tip = grid->item(row, 1)->toolTip();
                  }
                  craters.grab();
                });
    }
    QCOMPARE(text.size(), shown + 1);
    QCOMPARE(text.back(), kEllipsis);
    QVERIFY(text.left(shown).endsWith(QString(shown / 2, text.at(shown - 1))));
    QCOMPARE(tip, text);
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('|'))));
  }

  // A category file with a line of megabytes, a name of megabytes or a file missing: the find
  // box and Tonight answer at once, say what is wrong in a few short lines naming the file and
  // what was being opened, and the other names are still there.
  void hostileCategoryFilesAnswerShortly_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("appended");  // to the shipped file; empty: the file is missing
    QTest::addColumn<QString>("opened");       // "find box" or "Tonight"
    QTest::addColumn<QString>("says");
    QTest::newRow("20 MB line without tabs, find box")
        << "data/moondata.001" << QByteArray("\r\n" + QByteArray(20 << 20, 'x')) << "find box"
        << "The find box leaves out";
    QTest::newRow("20 MB name of a valid row, Tonight")
        << "data/moondata.001"
        << QByteArray("\r\n" + QByteArray(20 << 20, 'n') + "\t+10.0\t+10.0\t5\tx\r\n") << "Tonight"
        << "Tonight leaves out";
    QTest::newRow("missing category file, Tonight")
        << "data/moondata.002" << QByteArray() << "Tonight"
        << "Tonight leaves out";
  }
  void hostileCategoryFilesAnswerShortly() {
    QFETCH(QString, file);
    QFETCH(QByteArray, appended);
    QFETCH(QString, opened);
    QFETCH(QString, says);
    constexpr int kLongestLineChars = 300;  // a path, a line number, an excerpt, a few words
    QTemporaryDir folder;
    if (appended.isEmpty()) {
      QVERIFY(BuildProgramFolder(folder.path(), file, Fault::Missing));
    } else {
      QFile shipped(QStringLiteral(SELENARA_SOURCE_DIR "/") + file);
      QVERIFY(shipped.open(QIODevice::ReadOnly));
      QVERIFY(BuildProgramFolderWith(folder.path(), file, shipped.readAll() + appended));
    }
    ProgramFolder::Set(folder.path().toStdString());
    QStringList messages;
    Messages::SetSinkForTesting([&messages](const QString& text) { messages << text; });
    const HangGuard guard(QTest::currentDataTag(), kRowTimeLimit);
    MainWindow viewer;
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    if (opened == QLatin1String("Tonight")) {
      auto* button = viewer.findChild<QPushButton*>(QStringLiteral("TonightButton"));
      QVERIFY(button);
      button->click();
    } else {
      viewer.FindFeature->setFocus();
      QTest::keyClicks(viewer.FindFeature, QStringLiteral("tycho"));
      // A paste of a megabyte keeps what a name can hold.
      viewer.FindFeature->insert(QString(1 << 20, QLatin1Char('t')));
      QCOMPARE(viewer.FindFeature->text().size(), qsizetype(kLongestFeatureNameChars));
    }
    QCoreApplication::processEvents();

    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages[0].startsWith(says), qPrintable(messages[0].left(kLongestLineChars)));
    QVERIFY(messages[0].contains(QFileInfo(file).fileName()));
    const QStringList lines = messages[0].split(QLatin1Char('\n'));
    QVERIFY(lines.size() <= 3);
    for (const QString& line : lines) {
      QVERIFY2(line.size() <= kLongestLineChars, qPrintable(line.left(kLongestLineChars)));
    }
    // The names of the other rows and files are all still found.
    const FeatureCatalog& catalog = viewer.Map().Catalog();
    for (const char* name : {"Tycho", "Abbe", "Mare Anguis", "Mons Ampere", "Rimae Sirsalis"}) {
      const bool fileMissing = appended.isEmpty() && QByteArray(name) == "Mare Anguis";
      const bool found = std::any_of(catalog.features.begin(), catalog.features.end(),
                                     [name](const NamedFeature& f) { return f.name == name; });
      QVERIFY2(found != fileMissing, name);
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (window != &viewer) window->close();
    }
  }

  // A picture larger than its place is scaled down to fit, keeping its shape: the close-up
  // window stays on the screen and the phase box shows the whole Moon, not its corner.
  void oversizedPicturesFitTheirPlace_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    QTest::newRow("close-up 5000 x 5000") << "images/ltycho8.bmp" << QSize(5000, 5000);
    QTest::newRow("close-up 3000 x 1000") << "images/ltycho8.bmp" << QSize(3000, 1000);
    QTest::newRow("phase picture 640 x 320") << "phase/009.bmp" << QSize(640, 320);
  }
  void oversizedPicturesFitTheirPlace() {
    QFETCH(QString, file);
    QFETCH(QSize, size);
    QTemporaryDir folder;
    QVERIFY(BuildProgramFolderWith(folder.path(), file, BitmapOf(size, QImage::Format_Indexed8)));
    ProgramFolder::Set(folder.path().toStdString());
    QStringList messages;
    Messages::SetSinkForTesting([&messages](const QString& text) { messages << text; });
    MainWindow viewer;
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    QSize shown;
    QSize room;
    if (file.startsWith(QLatin1String("images"))) {
      ReleaseOnTycho(viewer);
      QWidget* closeUp = TopLevel("Vquad");
      QVERIFY(closeUp);
      const auto* image = closeUp->findChild<QLabel*>(QStringLiteral("Image1"));
      shown = image->pixmap().size();
      room = QSize(640, 480);  // the largest close-up shown
      QVERIFY2(closeUp->width() < 800 && closeUp->height() < 1000,
               qPrintable(QStringLiteral("%1 x %2").arg(closeUp->width()).arg(closeUp->height())));
      closeUp->close();
    } else {
      viewer.currentButton->click();  // Current: 13 Sep 2005 is age 9
      shown = viewer.phasePicture->pixmap().size();
      room = viewer.phasePicture->contentsRect().size();
    }
    QVERIFY2(shown.width() <= room.width() && shown.height() <= room.height(),
             qPrintable(QStringLiteral("%1 x %2").arg(shown.width()).arg(shown.height())));
    QVERIFY(shown.width() == room.width() || shown.height() == room.height());
    const double aspect = double(size.width()) / size.height();
    QVERIFY(std::abs(double(shown.width()) / shown.height() - aspect) < 0.02 * aspect);
    QVERIFY(messages.isEmpty());
  }

  // Every save the user can ask for, into what is not a regular file: refused with one line or
  // message naming it, and nothing in the folder touched (renamed over, a node run as root would
  // be replaced by the file). A link to a regular file is followed: the file it names is
  // written and the link stays.
  void savesWriteOnlyRegularFiles_data() {
    QTest::addColumn<QString>("save");
    QTest::addColumn<int>("target");
    for (const char* save :
         {"--render", "Save picture", "Export CSV", "PDF", "Export to calendar"}) {
      for (Target target : {Target::NamedPipe, Target::LinkToPipe, Target::Folder, Target::Device,
                            Target::LinkToFile})
        QTest::addRow("%s into a %s", save, TargetName(target)) << save << int(target);
    }
  }
  void savesWriteOnlyRegularFiles() {
    QFETCH(QString, save);
    QFETCH(int, target);
    const Target kind = static_cast<Target>(target);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString name = QStringLiteral("saved");
    if (!MakeTarget(folder.path(), name, kind)) {
      QVERIFY2(kind == Target::Device, "fixture");
      QSKIP("making a device node needs root");
    }
    const QString path = folder.filePath(name);
    const QStringList before = Entries(folder.path());
    QStringList messages;
    Messages::SetSinkForTesting([&messages](const QString& text) { messages << text; });
    const HangGuard guard(QTest::currentDataTag(), kRowTimeLimit);

    bool saved = false;
    QString said;
    if (save == QLatin1String("--render")) {
      const Run run = RunProgram({"--render", path, "--at", "2024-03-18T21:00:00Z", "--size", "64"},
                                 Output::Terminal, 0, folder.path());
      saved = run.status == 0;
      said = QString::fromLocal8Bit(run.err);
      if (!saved) {
        QCOMPARE(run.status, 2);
        QCOMPARE(run.err.count('\n'), 1);
      }
    } else {
      MainWindow viewer;
      TonightControls* tonight = viewer.findChild<TonightControls*>();
      QVERIFY(tonight);
      if (save == QLatin1String("Save picture")) {
        tonight->OpenTonight();
        saved = tonight->Window()->SaveMoonPicture(path, &said);
        tonight->Window()->close();
      } else if (save == QLatin1String("Export CSV")) {
        EphemerisWindow table(tonight->Instant());
        saved = table.ExportCsv(path);
      } else if (save == QLatin1String("Export to calendar")) {
        const std::vector<NamedFeature>& features = tonight->Features();
        const auto copernicus =
            std::find_if(features.begin(), features.end(),
                         [](const NamedFeature& f) { return f.name == "Copernicus"; });
        QVERIFY(copernicus != features.end());
        FeaturePlanWindow plan(tonight->Instant(), features);
        plan.ShowFeature(std::size_t(copernicus - features.begin()));
        saved = plan.ExportCalendar(path, &said);
      } else {
        saved = ViewOutput::SaveAsPdf(viewer, path, &viewer);
      }
      said += messages.join(QLatin1Char('\n'));
    }

    if (kind == Target::LinkToFile) {
      QVERIFY2(saved, qPrintable(said));
      QVERIFY(QFileInfo(path).isSymLink());
      QVERIFY(QFileInfo(folder.filePath(QStringLiteral("real"))).size() > 3);
      QCOMPARE(QDir(folder.path())
                   .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)
                   .size(),
               before.size());
      return;
    }
    QVERIFY(!saved);
    QVERIFY2(said.contains(name) && said.contains(QLatin1String("not a regular file")),
             qPrintable(said));
    QCOMPARE(Entries(folder.path()), before);
  }

  // The command line with its output lost, its memory short or its arguments at the edges of
  // what it can show: one line on stderr and the status that says so (1 failed, 2 refused),
  // never a crash, a silent 0 or an escape sequence reaching the terminal.
  void commandLineFaults_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("output");
    QTest::addColumn<int>("addressSpaceMb");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("says");
    const QString lost = QStringLiteral("cannot write to standard output");
    const QStringList tonight{"--tonight", "--at", "2024-03-18T21:00:00Z"};
    const QStringList tonightJson = tonight + QStringList{"--json"};
    const QStringList plan{"--plan", "Copernicus", "--from", "2024-03-01", "--days", "400"};
    const QStringList table{"--ephemeris", "--from", "2024-03-01", "--days", "30"};
    const QStringList csv = table + QStringList{"--csv"};
    const int terminal = int(Output::Terminal);
    // clang-format off
    for (const auto& [name, args] : std::initializer_list<std::pair<const char*, QStringList>>{
             {"--tonight", tonight}, {"--tonight --json", tonightJson}, {"--plan", plan},
             {"--ephemeris", table}, {"--ephemeris --csv", csv}, {"--help", {"--help"}},
             {"--version", {"--version"}}, {"--events", {"--events", "--from", "2024-03-01", "--days", "400"}}}) {
      QTest::addRow("%s, full disk", name) << args << int(Output::FullDisk) << 0 << 1 << lost + ": No space left on device";
      QTest::addRow("%s, stdout closed", name) << args << int(Output::Closed) << 0 << 1 << lost + ": Bad file descriptor";
      if (QByteArray(name) != "--version")
        QTest::addRow("%s, file size limit", name) << args << int(Output::SizeLimit) << 0 << 1 << lost + ": File too large";
    }
    QTest::newRow("--render 8192 in less memory than its picture") << QStringList{"--render", "moon.png", "--at", "2024-03-18T21:00:00Z", "--size", "8192"} << terminal << 256 << 1 << "selenara: out of memory";
    QTest::newRow("table from the last day") << QStringList{"--ephemeris", "--from", "9999-12-31", "--days", "1"} << terminal << 0 << 2 << "--from";
    QTest::newRow("table past the last day") << QStringList{"--ephemeris", "--from", "9999-12-28", "--days", "5", "--csv"} << terminal << 0 << 2 << "--days: at most 3 from 9999-12-28";
    QTest::newRow("plan from the last day") << QStringList{"--plan", "Copernicus", "--from", "9999-12-31"} << terminal << 0 << 2 << "--from";
    QTest::newRow("events past the last day") << QStringList{"--events", "--from", "9999-12-01", "--days", "60"} << terminal << 0 << 2 << "--days: at most 30 from 9999-12-01";
    QTest::newRow("plan past the last day") << QStringList{"--plan", "Copernicus", "--from", "9999-10-01", "--days", "100"} << terminal << 0 << 2 << "--days: at most 91";
    for (const char* zone : {"PST", "CEST", "garbage", "", "EST5EDT"})
      QTest::addRow("zone \"%s\"", zone) << QStringList{"--ephemeris", "--zone", zone} << terminal << 0 << 2 << QStringLiteral("got \"%1\"").arg(QLatin1String(zone));
    QTest::newRow("zone of 130000 letters") << QStringList{"--ephemeris", "--zone", QString(130000, QLatin1Char('z'))} << terminal << 0 << 2 << "--zone: expected a tz database name";
    QTest::newRow("zone with an escape and a line break") << QStringList{"--ephemeris", "--zone", "Europe/\x1b[2J\nLondon"} << terminal << 0 << 2 << "Europe/\\x1B[2J\\nLondon";
    QTest::newRow("plan name of 100000 letters") << QStringList{"--plan", QString(100000, QLatin1Char('p'))} << terminal << 0 << 2 << "no feature named \"ppp";
    QTest::newRow("plan name with an escape and a line break") << QStringList{"--plan", "Plato\x1b]0;owned\x07\nselenara: fine"} << terminal << 0 << 2 << "Plato\\x1B]0;owned\\x07\\nselenara: fine";
    // clang-format on
  }
  void commandLineFaults() {
    QFETCH(QStringList, args);
    QFETCH(int, output);
    QFETCH(int, addressSpaceMb);
    QFETCH(int, status);
    QFETCH(QString, says);
#if defined(__SANITIZE_ADDRESS__)
    if (addressSpaceMb > 0) QSKIP("the sanitizer's shadow memory needs more address space");
#endif
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const Run run = RunProgram(args, static_cast<Output>(output), addressSpaceMb, folder.path());
    QVERIFY2(run.status == status,
             qPrintable(QStringLiteral("status %1: %2").arg(run.status).arg(QString(run.err))));
    QCOMPARE(run.err.count('\n'), 1);
    QVERIFY2(run.err.endsWith('\n') && run.err.contains(says.toUtf8()), run.err.constData());
    for (const char c : run.err)
      QVERIFY2(c == '\n' || static_cast<unsigned char>(c) >= 0x20, run.err.constData());
    // The program's words and an excerpt, never the whole of a long argument.
    QVERIFY2(run.err.size() < 300, run.err.left(300).constData());
    // Nothing but what was asked for is left in the working folder.
    const QStringList left =
        QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QVERIFY2(left.isEmpty() || left == QStringList{"out.txt"}, qPrintable(left.join(' ')));
  }

  // A backslash is a legal character in a folder name: the program folder keeps it, and only
  // the table paths after it are converted.
  void backslashInProgramFolder() {
    QTemporaryDir root;
    const QString folder = root.filePath(QStringLiteral("back\\slash"));
    // Garbage in the Mare file, which this test never opens: every other file is intact.
    QVERIFY(BuildProgramFolder(folder, QStringLiteral("data/moondata.002"), Fault::Garbage));
    ProgramFolder::Set(folder.toStdString());
    QStringList messages;
    Messages::SetSinkForTesting([&messages](const QString& text) { messages << text; });
    MainWindow viewer;
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
    viewer.currentButton->click();  // the phase picture
    QVERIFY(!viewer.phasePicture->pixmap().isNull());
    ReleaseOnTycho(viewer);  // the close-up picture and its caption
    QWidget* closeUp = TopLevel("Vquad");
    QVERIFY(closeUp);
    QVERIFY(!closeUp->findChild<QLabel*>(QStringLiteral("Image1"))->pixmap().isNull());
    QVERIFY(!closeUp->findChild<QPlainTextEdit*>(QStringLiteral("Text1"))->toPlainText().isEmpty());
    closeUp->close();
    int rows = 0;
    WithModal([&viewer] { viewer.databaseButton->click(); },
              [&rows](QWidget& craters) {
                rows = craters.findChild<QTableWidget*>(QStringLiteral("Grid1"))->rowCount();
              });
    QVERIFY(rows > 1000);  // the craters list
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('|'))));
  }
};

QTEST_MAIN(TestFaultMatrix)
#include "test_fault_matrix.moc"
