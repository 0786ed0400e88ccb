// Every data file and picture the program reads, missing, empty, truncated, filled with
// garbage or replaced by a folder, under the real windows: no crash, a message that names the
// file where the file is unusable, the rest of the program still working, nothing written.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDirIterator>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QtTest>
#include <functional>

#include "app/clock.h"
#include "app/global.h"
#include "app/messages.h"
#include "app/program_folder.h"
#include "app/viewer.h"
#include "map/map_canvas.h"
#include "widgets/information_panel.h"

namespace {

enum class Fault { Missing, Empty, Truncated, Garbage, Folder };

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
  }
  return "";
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
  std::function<void(Viewer&, QStringList& seen)> drive;
};

void ReleaseOnTycho(Viewer& viewer) {
  QMouseEvent release(QEvent::MouseButtonRelease, kTychoPixel,
                      viewer.Picture1->mapToGlobal(kTychoPixel), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(viewer.Picture1, &release);
}

Driver CategoryDriver(const char* file, const char* button) {
  return {file, false, [button](Viewer& viewer, QStringList& seen) {
            WithModal([&viewer] { viewer.Command12->click(); },
                      [&seen, button](QWidget& craters) {
                        if (button) ClickCategory(craters, button);
                        seen << VisibleTexts({});
                      });
          }};
}

std::vector<Driver> Drivers() {
  return {
      {"phase/009.bmp", true, [](Viewer& viewer, QStringList&) { viewer.Command5->click(); }},
      {"maps/map001.bmp", true, [](Viewer& viewer, QStringList&) { viewer.Option3D5->click(); }},
      {"images/ltycho8.bmp", true, [](Viewer& viewer, QStringList&) { ReleaseOnTycho(viewer); }},
      {"data/captions.dat", false, [](Viewer& viewer, QStringList&) { ReleaseOnTycho(viewer); }},
      {"data/latlong.dat", false,
       [](Viewer& viewer, QStringList& seen) {
         WithModal([&viewer] { viewer.Command11->click(); },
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
      for (Fault fault :
           {Fault::Missing, Fault::Empty, Fault::Truncated, Fault::Garbage, Fault::Folder}) {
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
      Viewer viewer;
      viewer.show();
      QVERIFY(QTest::qWaitForWindowExposed(&viewer));
      QStringList seen;
      driver.drive(viewer, seen);
      QCoreApplication::processEvents();
      seen << VisibleTexts(messages);

      const bool unusable = kind == Fault::Missing || kind == Fault::Folder ||
                            (driver.pictureFile && kind != Fault::Missing);
      if (unusable) {
        const QString name = QFileInfo(QLatin1String(driver.file)).fileName();
        const bool named = std::any_of(
            seen.begin(), seen.end(), [&name](const QString& text) { return text.contains(name); });
        QVERIFY2(named, qPrintable(QStringLiteral("nothing names %1; seen: %2")
                                       .arg(name, seen.join(QStringLiteral(" | ")))));
      }

      // The rest of the program still answers.
      viewer.Command1->click();  // Clear
      viewer.Command1->click();
      viewer.Command7->click();  // d+
      QCOMPARE(viewer.Label15->text(), QStringLiteral("14"));
      QVERIFY(viewer.Information->Line(2).startsWith(QStringLiteral("Age Days:")));
      for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != &viewer) window->close();
      }
    }
    QCoreApplication::processEvents();
    QCOMPARE(Snapshot(folder.path()), before);
    QCOMPARE(Snapshot(QStringLiteral(SELENARA_SOURCE_DIR "/data")), shippedBefore);
  }
};

QTEST_MAIN(TestFaultMatrix)
#include "test_fault_matrix.moc"
