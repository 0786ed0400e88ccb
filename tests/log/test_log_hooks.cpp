/*
 * Qt Test cases check how the observing log hooks into the map viewer and the Tonight window. They
 * cover several things: start-up must not touch the log file or its folder, Ctrl+L opens the log,
 * and context menus on the terminator list, the map canvas and the find box open an entry form
 * holding the selected feature. They also check that a marked programme's unlogged features carry
 * a diamond. initTestCase fills one shared fixture folder, and every test builds its own MapWindow
 * over it. init pins the clock and deletes the default log file so each test starts with no log,
 * and cleanup unpins the clock again. The helpers RunMenu and FormFeatures read the menus and
 * forms that the code under test creates.
 */
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>

#include "../map/map_window.h"
#include "app/log_controls.h"
#include "app/tonight_controls.h"
#include "log/entry_form.h"
#include "log/log_book.h"
#include "log/log_store.h"
#include "log/log_window.h"
#include "tonight/tonight_window.h"

namespace {

// 20 hours after first quarter: Ptolemaeus is on the morning terminator.
const QDateTime kNearFirstQuarter(QDate(2024, 3, 18), QTime(0, 0, 30), Qt::UTC);

// Opens the context menu `request` brings up, notes its entries and triggers the one called
// `choice` (none for an empty choice).
QStringList RunMenu(const std::function<void()>& request, const QString& choice) {
  QStringList seen;
  // The zero-delay timer can only fire inside an event loop. So the list comes back filled only if
  // request() runs one, as a modal popup menu does, before returning.
  QTimer::singleShot(0, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) return;
    QAction* chosen = nullptr;
    for (QAction* action : menu->actions()) {
      if (action->isSeparator()) continue;
      // Disabled entries get an " (off)" suffix, so tests can assert the state, e.g. "Log this...
      // (off)".
      seen << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
      // A disabled entry is never triggered, even when its text matches choice.
      if (action->text() == choice && action->isEnabled()) chosen = action;
    }
    // Closing first means the chosen action's handler runs with the popup already gone.
    menu->close();
    if (chosen) chosen->trigger();
  });
  request();
  return seen;
}

// The entry form last opened over the log window, and the names it lists.
QStringList FormFeatures(const LogWindow* log) {
  QStringList names;
  const QList<EntryForm*> forms = log->findChildren<EntryForm*>();
  // Returns an empty list when no form has been opened yet.
  if (forms.isEmpty()) return names;
  auto* list = forms.last()->findChild<QListWidget*>(QStringLiteral("LogEntryFeatures"));
  for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
  return names;
}

}  // namespace

class TestLogHooks : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  // Undoes the pinned time from init by passing a null QDateTime.
  void cleanup() { Clock::SetNowForTesting(QDateTime()); }
  void StartUpReadsNothingOfTheLog();
  void CtrlLOpensTheLog();
  void TonightHasLogBesideWhenToSeeIt();
  void ATerminatorRowLogsItsFeature();
  void TheMapAndTheFindBoxLogTheSelection();
  void TonightMarksTheProgrammesUnseenItems();

 private:
  // Precondition: the viewer owns a LogControls, because the found pointer is dereferenced without
  // a check.
  static LogControls& Log(const MapWindow& window) {
    return *window.viewer->findChild<LogControls*>();
  }
  static TonightControls& Tonight(const MapWindow& window) {
    return *window.viewer->findChild<TonightControls*>();
  }
  std::unique_ptr<MapFixtureFolder> folder_;
};

void TestLogHooks::initTestCase() {
  folder_ = std::make_unique<MapFixtureFolder>();
  // Each file keeps its relative path, with '/' turned into '\\' for Native, so
  // "data/moondata.001" becomes "\\data\\moondata.001" inside the fixture.
  for (const char* name : {"data/moondata.001", "data/moondata.002", "data/moondata.003",
                           "data/moondata.004", "data/programmes.txt"}) {
    QFile::copy(
        QStringLiteral(SELENARA_SOURCE_DIR "/") + QString::fromLatin1(name),
        folder_->Native(QStringLiteral("\\") + QString::fromLatin1(name).replace('/', '\\')));
  }
}

void TestLogHooks::init() {
  Clock::SetNowForTesting(kNearFirstQuarter);
  // Removing the log file here keeps a log created by one test from leaking into the next one's
  // checks.
  QFile::remove(LogStore::DefaultPath());
}

void TestLogHooks::StartUpReadsNothingOfTheLog() {
  MapWindow window(*folder_);
  window.viewer->show();
  QVERIFY(QTest::qWaitForWindowExposed(window.viewer.get()));
  QVERIFY(!Log(window).Window());
  QVERIFY(!QFileInfo::exists(LogStore::DefaultPath()));
  // Start-up must not even create the log's parent folder.
  QVERIFY(!QFileInfo::exists(QFileInfo(LogStore::DefaultPath()).absolutePath()));
  // The map's menu with nothing selected offers nothing and reads nothing.
  QVERIFY(RunMenu(
              [&] {
                // With nothing selected, the canvas menu must come up empty. The empty choice
                // means nothing is triggered.
                emit window.viewer->mapCanvas->customContextMenuRequested({10, 10});
              },
              QString())
              .isEmpty());
  QVERIFY(!QFileInfo::exists(LogStore::DefaultPath()));
  QVERIFY(window.messages.isEmpty());
}

void TestLogHooks::CtrlLOpensTheLog() {
  MapWindow window(*folder_);
  QShortcut* shortcut = nullptr;
  for (QShortcut* candidate : window.viewer->findChildren<QShortcut*>())
    if (candidate->key() == QKeySequence(Qt::CTRL | Qt::Key_L)) shortcut = candidate;
  QVERIFY(shortcut);
  // An application-wide context lets Ctrl+L work from any of the app's windows, not only the
  // viewer.
  QCOMPARE(shortcut->context(), Qt::ApplicationShortcut);
  emit shortcut->activated();
  LogWindow* log = Log(window).Window();
  QVERIFY(log && log->isVisible());
  QCOMPARE(log->windowTitle(), QStringLiteral("Observing log"));
  // Opening the log creates its file, unlike start-up.
  QVERIFY(QFileInfo::exists(LogStore::DefaultPath()));
  QVERIFY(window.messages.isEmpty());
}

void TestLogHooks::TonightHasLogBesideWhenToSeeIt() {
  MapWindow window(*folder_);
  Tonight(window).OpenTonight();
  TonightWindow* tonight = Tonight(window).Window();
  auto* plan = tonight->findChild<QPushButton*>(QStringLiteral("TonightWhenToSee"));
  auto* log = tonight->findChild<QPushButton*>(QStringLiteral("TonightLog"));
  QVERIFY(plan && log);
  QCOMPARE(log->text(), QStringLiteral("Log..."));
  QCOMPARE(plan->text(), QStringLiteral("When to see it..."));
  // Beside it, on its row.
  tonight->findChild<QTabWidget*>(QStringLiteral("TonightTabs"))->setCurrentIndex(1);
  QApplication::processEvents();
  // Equal vertical centres put both buttons on one row, and the next check puts Log to the right
  // of When to see it.
  QCOMPARE(log->geometry().center().y(), plan->geometry().center().y());
  QVERIFY(log->geometry().left() >= plan->geometry().right());
  QVERIFY(!Log(window).Window());
  log->click();
  QVERIFY(Log(window).Window() && Log(window).Window()->isVisible());
}

void TestLogHooks::ATerminatorRowLogsItsFeature() {
  MapWindow window(*folder_);
  Tonight(window).OpenTonight();
  TonightWindow* tonight = Tonight(window).Window();
  QListWidget* list = tonight->SunriseList();
  int row = -1;
  // The row < 0 condition stops the loop at the first Ptolemaeus row.
  for (int i = 0; i < list->count() && row < 0; ++i)
    if (list->item(i)->text().startsWith(QStringLiteral("Ptolemaeus"))) row = i;
  QVERIFY(row >= 0);
  // The item's centre in the list's own coordinates serves as the menu position.
  const QPoint at = list->visualItemRect(list->item(row)).center();
  const QStringList menu =
      RunMenu([&] { emit list->customContextMenuRequested(at); }, QStringLiteral("Log this..."));
  QCOMPARE(menu, (QStringList{QStringLiteral("When to see it..."), QStringLiteral("Log this...")}));
  LogWindow* log = Log(window).Window();
  QVERIFY(log);
  QCOMPARE(FormFeatures(log), QStringList{QStringLiteral("Ptolemaeus")});
  // Filled with now and the place (none stored: 0 N 0 E).
  EntryForm* form = log->findChildren<EntryForm*>().last();
  QString problem;
  const LogEntry e = form->Gathered(&problem);
  // The pin is 00:00:30, so the expected start is 30 seconds earlier, 00:00:00 on the same day.
  QCOMPARE(e.start.UnixSeconds(), double(kNearFirstQuarter.toSecsSinceEpoch() - 30));
  // With no site stored, the form falls back to latitude 0.
  QCOMPARE(e.site.latitudeDeg, 0.0);
}

void TestLogHooks::TheMapAndTheFindBoxLogTheSelection() {
  MapWindow window(*folder_);
  const std::vector<NamedFeature>& features = Tonight(window).Features();
  std::size_t tycho = 0;
  while (features[tycho].name != "Tycho") ++tycho;
  // Locating a feature selects it on the map, so the canvas menu offers exactly one enabled entry.
  window.viewer->Map().LocateFeature(features[tycho]);
  QStringList menu = RunMenu(
      [&] {
        emit window.viewer->mapCanvas->customContextMenuRequested({20, 20});
      },
      QStringLiteral("Log this..."));
  QCOMPARE(menu, QStringList{QStringLiteral("Log this...")});
  QCOMPARE(FormFeatures(Log(window).Window()), QStringList{QStringLiteral("Tycho")});
  // A feature found by name: the find box's menu offers it after its own entries.
  std::size_t gazetteer = 0;
  // The small crater far north that the map's Walter does not name.
  while (features[gazetteer].tableRow >= 0 || features[gazetteer].name != "Walter") ++gazetteer;
  window.viewer->Map().LocateFeature(features[gazetteer]);
  menu = RunMenu(
      [&] {
        emit window.viewer->FindFeature->customContextMenuRequested({5, 5});
      },
      QStringLiteral("Log this..."));
  QCOMPARE(menu.last(), QStringLiteral("Log this..."));
  // More than three entries means the find box's own entries come before Log this.
  QVERIFY(menu.size() > 3);
  QCOMPARE(FormFeatures(Log(window).Window()), QStringList{QStringLiteral("Walter")});
  EntryForm* form = Log(window).Window()->findChildren<EntryForm*>().last();
  QString problem;
  // The stored key is the lowercase form of the feature name.
  QCOMPARE(form->Gathered(&problem).features.front().key, std::string("walter"));
  // After the selection is cleared, Log this stays listed but disabled, and the empty choice
  // triggers nothing.
  window.viewer->clearButton->click();
  menu = RunMenu(
      [&] {
        emit window.viewer->FindFeature->customContextMenuRequested({5, 5});
      },
      QString());
  QCOMPARE(menu.last(), QStringLiteral("Log this... (off)"));
}

void TestLogHooks::TonightMarksTheProgrammesUnseenItems() {
  MapWindow window(*folder_);
  // The programme is marked before Tonight opens, so the lists are first built with marks.
  Log(window).Book().SetMarkedProgramme(QStringLiteral("First nights"));
  Tonight(window).OpenTonight();
  TonightWindow* tonight = Tonight(window).Window();
  const auto ptolemaeus = [&]() -> QString {
    QListWidget* list = tonight->SunriseList();
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->text().contains(QStringLiteral("Ptolemaeus")))
        return list->item(i)->text();
    return {};
  };
  // U+25C7 is the mark for unlogged items. QVERIFY2 prints the row text if the check fails.
  QVERIFY2(ptolemaeus().startsWith(QStringLiteral("\u25C7 Ptolemaeus")), qPrintable(ptolemaeus()));
  auto* legend = tonight->findChild<QLabel*>(QStringLiteral("TonightMarksLegend"));
  QCOMPARE(legend->text(), QStringLiteral("\u25C7 not yet in the log: First nights"));
  QVERIFY(!legend->isHidden());
  // Logged, it is no longer marked.
  const std::vector<NamedFeature>& features = Tonight(window).Features();
  std::size_t index = 0;
  while (features[index].name != "Ptolemaeus") ++index;
  // Opens a form for the feature at that index. Accepting it must record the entry and refresh the
  // open Tonight list with no reopening.
  Log(window).LogFeature(index);
  EntryForm* form = Log(window).Window()->findChildren<EntryForm*>().last();
  form->accept();
  QVERIFY(window.messages.isEmpty());
  QVERIFY2(!ptolemaeus().contains(QStringLiteral("\u25C7")), qPrintable(ptolemaeus()));
  // Only the mark goes away, and the Ptolemaeus row itself stays.
  QVERIFY(!ptolemaeus().isEmpty());
  // No programme marked: no marks.
  Log(window).Book().SetMarkedProgramme(QString());
  QVERIFY(legend->isHidden());
  for (QListWidget* list : {tonight->SunriseList(), tonight->SunsetList()})
    for (int i = 0; i < list->count(); ++i)
      QVERIFY(!list->item(i)->text().contains(QStringLiteral("\u25C7")));
}

// The .moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestLogHooks)
#include "test_log_hooks.moc"
