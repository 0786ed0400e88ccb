/*
 * Drives the log's windows and dialogs over a LogBook built from Context(): the shipped feature
 * catalogue, a fixed place and clock, and a log file in a fresh temporary folder. Widgets are
 * reached by object name through Find. Messages meant for the user go to messages_ through a sink
 * installed in init() and removed in cleanup(), so each test can count exactly what was shown.
 * Settings are pointed at a file in the same folder. Tests check when the file is created, undo
 * order, failed writes, filters, CSV round trips, instruments, programmes and unusable logs.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "log/entry_form.h"
#include "log/instruments_dialog.h"
#include "log/log_book.h"
#include "log/log_store.h"
#include "log/log_table_model.h"
#include "log/log_window.h"
#include "log/programme_window.h"
#include "settings/settings_store.h"
#include "tests/log/shipped_catalogue.h"
#include "widgets/messages.h"

namespace {

// A fixed now, so starts, dates and programme windows do not depend on the wall clock.
constexpr Instant kNow = Instant::FromUnixSeconds(1805228700);  // 2027-03-16T20:25:00Z
const char* const kProgrammes = SELENARA_SOURCE_DIR "/data/programmes.txt";

// Position of the feature with exactly this name in the shipped catalogue; qFatal ends the run if
// none matches, so no return follows the loop.
std::size_t IndexOf(const std::string& name) {
  const std::vector<NamedFeature>& all = ShippedCatalogue().features;
  for (std::size_t i = 0; i < all.size(); ++i) {
    if (all[i].name == name) return i;
  }
  qFatal("no feature %s", name.c_str());
}

// Returns null when no child has that object name.
template <typename Widget>
Widget* Find(const QWidget* root, const char* name) {
  return root->findChild<Widget*>(QString::fromLatin1(name));
}

}  // namespace

class TestLogWindows : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void NothingIsOpenedUntilTheWindowShows();
  void AddEditDeleteAndUndoThemAll();
  void AFailedWriteKeepsTheFormOpenWithWhatWasTyped();
  void TheFormWorksOutTheFiguresAsItChanges();
  void FiltersNarrowTheTable();
  void ExportAndImportThroughTheWindow();
  void ABadImportAddsNothing();
  void InstrumentsAreKeptAndRetired();
  void ProgrammesShowProgressAndWindows();
  void AnUnusableLogIsNamedOnce();

 private:
  // Every call builds a new context, but with the same values and the same log path, so tests can
  // compare against Context().logPath.
  LogContext Context() const {
    LogContext context;
    context.features = []() -> const std::vector<NamedFeature>& {
      return ShippedCatalogue().features;
    };
    context.place = [] {
      return LogPlace{{51.48, -0.0015}, "Greenwich", QTimeZone("Europe/London")};
    };
    context.now = [] { return kNow; };
    context.logPath = dir_->filePath(QStringLiteral("log.sqlite"));
    context.programmesPath = QString::fromLatin1(kProgrammes);
    return context;
  }
  // Saves a new entry through the form, as OK does.
  LogEntry AddThroughForm(LogWindow& window, const std::string& feature, const QString& notes) {
    // NewEntry takes catalogue indexes; when no form comes back, an empty entry is returned, which
    // callers tell apart by its id.
    EntryForm* form = window.NewEntry({IndexOf(feature)});
    if (!form) return {};
    Find<QPlainTextEdit>(form, "LogEntryNotes")->setPlainText(notes);
    form->accept();
    // accept() saves the entry; Saved() returns it as stored, with its id.
    return form->Saved();
  }

  std::unique_ptr<QTemporaryDir> dir_;
  QStringList messages_;
};

void TestLogWindows::init() {
  dir_ = std::make_unique<QTemporaryDir>();
  // Settings go to a file in the temporary folder, so no test reads or changes settings outside
  // it.
  SettingsStore::SetProgramPathForTesting(dir_->filePath(QStringLiteral("Selenara.ini")));
  messages_.clear();
  Messages::SetSinkForTesting([this](const QString& text) { messages_ << text; });
}

void TestLogWindows::cleanup() {
  Messages::SetSinkForTesting({});
  SettingsStore::SetProgramPathForTesting(QString());
}

void TestLogWindows::NothingIsOpenedUntilTheWindowShows() {
  LogBook book(Context());
  LogWindow window(book);
  // Neither building the book and window nor asking for UnseenMarked creates the file; only show()
  // does.
  QVERIFY(!QFileInfo::exists(Context().logPath));
  // No programme marked: Tonight's marks read nothing.
  QVERIFY(book.UnseenMarked().empty());
  QVERIFY(!QFileInfo::exists(Context().logPath));
  window.show();
  QVERIFY(QFileInfo::exists(Context().logPath));
  QCOMPARE(Find<QLabel>(&window, "LogStatus")->text(), QStringLiteral("0 entries"));
  QVERIFY(messages_.isEmpty());
}

void TestLogWindows::AddEditDeleteAndUndoThemAll() {
  LogBook book(Context());
  LogWindow window(book);
  window.show();
  const LogEntry added = AddThroughForm(window, "Copernicus", QStringLiteral("first"));
  QVERIFY(added.id > 0);
  QCOMPARE(window.Model()->rowCount(), 1);
  // Filled with now, the place and the feature.
  QCOMPARE(added.start, kNow);
  QCOMPARE(added.placeName, std::string("Greenwich"));
  QCOMPARE(added.zoneId, std::string("Europe/London"));
  QCOMPARE(added.features.front().key, std::string("copernicus"));
  QVERIFY(std::isfinite(added.features.front().sunAltitudeDeg));

  EntryForm* form = window.EditRow(0);
  QVERIFY(form);
  Find<QPlainTextEdit>(form, "LogEntryNotes")->setPlainText(QStringLiteral("changed"));
  form->accept();
  QCOMPARE(book.Entries().front().notes, std::string("changed"));
  QCOMPARE(book.Entries().front().id, added.id);

  window.Table()->selectRow(0);
  window.DeleteSelected();
  QVERIFY(book.Entries().empty());
  // Undo reverses steps newest first: the deletion, then the edit, then the addition, after which
  // nothing is left to undo.
  window.Undo();  // the deletion
  QCOMPARE(book.Entries().size(), std::size_t(1));
  QCOMPARE(book.Entries().front().id, added.id);
  QCOMPARE(book.Entries().front().notes, std::string("changed"));
  window.Undo();  // the change
  QCOMPARE(book.Entries().front().notes, std::string("first"));
  window.Undo();  // the addition
  QVERIFY(book.Entries().empty());
  QVERIFY(!window.CanUndo());
  QVERIFY(messages_.isEmpty());
}

void TestLogWindows::AFailedWriteKeepsTheFormOpenWithWhatWasTyped() {
  LogBook book(Context());
  LogWindow window(book);
  window.show();
  // The book is opened directly so its store can be limited to 4 pages before the form saves.
  QVERIFY(book.Open(nullptr));
  book.Store().LimitPagesForTesting(4);
  EntryForm* form = window.NewEntry({IndexOf("Plato")});
  // 5000 copies of a 22-character phrase, about 110000 characters, more than 4 pages can hold.
  const QString notes = QStringLiteral("A long night's notes. ").repeated(5000);
  Find<QPlainTextEdit>(form, "LogEntryNotes")->setPlainText(notes);
  form->accept();
  QCOMPARE(messages_.size(), 1);
  QVERIFY2(messages_.front().contains(QStringLiteral("the disk is full")),
           qPrintable(messages_.front()));
  // The failed save leaves the form open with the typed notes and the reason in its status label,
  // and shows exactly one message.
  QVERIFY(form->isVisible());
  QCOMPARE(Find<QPlainTextEdit>(form, "LogEntryNotes")->toPlainText(), notes);
  QVERIFY(Find<QLabel>(form, "LogEntryStatus")->text().contains(QStringLiteral("disk is full")));
  QVERIFY(book.Entries().empty());
  // Room again: the same form saves it.
  book.Store().LimitPagesForTesting(1 << 30);
  // After the limit is lifted, accepting the same form again saves it.
  form->accept();
  QCOMPARE(book.Entries().size(), std::size_t(1));
  QCOMPARE(QString::fromStdString(book.Entries().front().notes), notes);
}

void TestLogWindows::TheFormWorksOutTheFiguresAsItChanges() {
  LogBook book(Context());
  // A form built directly from book.NewEntry, with no window and no feature chosen.
  EntryForm form(book, book.NewEntry({}));
  auto* box = Find<QLineEdit>(&form, "LogEntryFeatureBox");
  // The name differs from the catalogue's in case and accent yet still matches, since the figures
  // name the feature unaccented and its key is vallis-schroteri. The unknown "Atlantis" is refused
  // with a status message and leaves one feature in the list.
  box->setText(QStringLiteral("SCHRÖTER VALLEY"));
  emit box->returnPressed();
  box->setText(QStringLiteral("Atlantis"));
  emit box->returnPressed();
  QCOMPARE(Find<QLabel>(&form, "LogEntryStatus")->text(),
           QStringLiteral("No feature is called \"Atlantis\"."));
  QCOMPARE(Find<QListWidget>(&form, "LogEntryFeatures")->count(), 1);
  const QString before = Find<QLabel>(&form, "LogEntryFigures")->text();
  QVERIFY2(before.contains(QStringLiteral("Sun over Schroter Valley")), qPrintable(before));
  auto* start = Find<QDateTimeEdit>(&form, "LogEntryStart");
  // Moving the start by one day must redo the figures and move the end by the same day.
  start->setDateTime(start->dateTime().addDays(1));
  const QString after = Find<QLabel>(&form, "LogEntryFigures")->text();
  QVERIFY(after != before);
  QString problem;
  const LogEntry gathered = form.Gathered(&problem);
  QVERIFY(problem.isEmpty());
  QCOMPARE(gathered.start, kNow.PlusDays(1));
  // The end keeps its distance from the start.
  QCOMPARE(gathered.end, std::optional(kNow.PlusDays(1).PlusSeconds(1800)));
  QCOMPARE(gathered.features.front().key, std::string("vallis-schroteri"));
  // The wall clock is the place's: 20:25 UTC is 20:25 in London in March before the change.
  QCOMPARE(start->dateTime().time(), QTime(20, 25));
}

void TestLogWindows::FiltersNarrowTheTable() {
  LogBook book(Context());
  LogWindow window(book);
  window.show();
  for (const char* feature : {"Copernicus", "Plato", "Tycho", "Posidonius"})
    QVERIFY(AddThroughForm(window, feature, QStringLiteral("n")).id > 0);
  // The feature filter matches regardless of case, and the status shows both the filtered count
  // and the total.
  window.SetFeatureFilter(QStringLiteral("COPER"));
  QCOMPARE(window.Model()->rowCount(), 1);
  QCOMPARE(Find<QLabel>(&window, "LogStatus")->text(), QStringLiteral("1 of 4 entries"));
  window.SetFeatureFilter(QString());
  // Posidonius is not among the first nights.
  window.SetProgrammeFilter(QStringLiteral("First nights"));
  QCOMPARE(window.Model()->rowCount(), 3);
  window.SetProgrammeFilter(QString());
  QCOMPARE(window.Model()->rowCount(), 4);
  auto* from = Find<QDateEdit>(&window, "LogFilterFrom");
  // All four entries start on 2027-03-16, so a from-date of the 17th hides all of them and the
  // 16th shows all of them.
  from->setDate(QDate(2027, 3, 17));
  QCOMPARE(window.Model()->rowCount(), 0);
  from->setDate(QDate(2027, 3, 16));
  QCOMPARE(window.Model()->rowCount(), 4);
}

void TestLogWindows::ExportAndImportThroughTheWindow() {
  LogBook book(Context());
  LogWindow window(book);
  window.show();
  // Notes with a formula-like start, a comma, quotes, a line break and multi-byte UTF-8, so the
  // CSV round trip must keep them exactly.
  AddThroughForm(window, "Copernicus", QStringLiteral("=A1, \"quoted\"\nline two \xE6\x9C\x88"));
  AddThroughForm(window, "Tycho", QStringLiteral("second"));
  const QString csv = dir_->filePath(QStringLiteral("out.csv"));
  QString problem;
  QVERIFY2(window.ExportCsv(csv, &problem), qPrintable(problem));
  const QString report = dir_->filePath(QStringLiteral("report.txt"));
  QVERIFY2(window.SaveReport(report, &problem), qPrintable(problem));
  QFile reportFile(report);
  QVERIFY(reportFile.open(QIODevice::ReadOnly));
  QVERIFY(reportFile.readAll().startsWith("Observing log: 2 entries"));

  // A second book on its own file imports what the first exported; the entries must match in
  // order, notes, start and first feature.
  LogContext other = Context();
  other.logPath = dir_->filePath(QStringLiteral("other.sqlite"));
  LogBook second(other);
  LogWindow secondWindow(second);
  secondWindow.show();
  QVERIFY2(secondWindow.ImportCsv(csv, &problem), qPrintable(problem));
  QCOMPARE(second.Entries().size(), std::size_t(2));
  for (std::size_t i = 0; i < 2; ++i) {
    QCOMPARE(second.Entries()[i].notes, book.Entries()[i].notes);
    QCOMPARE(second.Entries()[i].start, book.Entries()[i].start);
    QCOMPARE(second.Entries()[i].features.front().key, book.Entries()[i].features.front().key);
  }
  // An import is undone as a whole.
  secondWindow.Undo();
  QVERIFY(second.Entries().empty());
  // A folder where the file should go is refused, and nothing is written there.
  QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("folder.csv")));
  QVERIFY(!window.ExportCsv(dir_->filePath(QStringLiteral("folder.csv")), &problem));
  QVERIFY2(problem.contains(QStringLiteral("not a regular file")), qPrintable(problem));
}

void TestLogWindows::ABadImportAddsNothing() {
  LogBook book(Context());
  LogWindow window(book);
  window.show();
  const QString path = dir_->filePath(QStringLiteral("bad.csv"));
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(
      "start_utc,end_utc,features,site_lat_deg,site_lon_deg,instrument,eyepiece,magnification,"
      "seeing,transparency,notes,colongitude_deg,illuminated_fraction,age_days,libration_lat_deg,"
      "libration_lon_deg,moon_altitude_deg,feature_sun_altitude_deg\r\n"
      "2027-03-16T20:25:00Z,,Tycho,51.5,0,New scope,,,,,fine,,,,,,,\r\n"
      "2027-03-16T20:25:00Z,,Tycho,51.5,0,,,,7,,bad seeing,,,,,,,\r\n");
  file.close();
  QString problem;
  QVERIFY(!window.ImportCsv(path, &problem));
  QVERIFY2(problem.endsWith(QStringLiteral("line 3: seeing \"7\" is not 1 to 5 (I to V); nothing "
                                           "was added.")),
           qPrintable(problem));
  QVERIFY(book.Entries().empty());
  QVERIFY(book.Instruments().Telescopes().empty());
}

void TestLogWindows::InstrumentsAreKeptAndRetired() {
  LogBook book(Context());
  // Opened directly, as the dialog is used without a LogWindow.
  QVERIFY(book.Open(nullptr));
  InstrumentsDialog dialog(book);
  Find<QLineEdit>(&dialog, "LogTelescopeName")->setText(QStringLiteral("Dob 200"));
  auto* kind = Find<QComboBox>(&dialog, "LogTelescopeKind");
  kind->setCurrentIndex(kind->findData(static_cast<int>(TelescopeKind::Newtonian)));
  Find<QDoubleSpinBox>(&dialog, "LogTelescopeAperture")->setValue(200);
  Find<QDoubleSpinBox>(&dialog, "LogTelescopeFocal")->setValue(1200);
  // For a Newtonian, the dialog describes the view as turned half a circle.
  QCOMPARE(Find<QLabel>(&dialog, "LogTelescopeOrientation")->text(),
           QStringLiteral("south up (turned half a circle)"));
  Find<QPushButton>(&dialog, "LogTelescopeSave")->click();
  Find<QLineEdit>(&dialog, "LogEyepieceName")->setText(QStringLiteral("Plossl 25"));
  Find<QDoubleSpinBox>(&dialog, "LogEyepieceFocal")->setValue(25);
  Find<QPushButton>(&dialog, "LogEyepieceSave")->click();
  QCOMPARE(book.Instruments().Telescopes().size(), std::size_t(1));
  QCOMPARE(book.Instruments().Eyepieces().size(), std::size_t(1));
  QVERIFY(messages_.isEmpty());

  // A new entry takes the telescope kept; with the eyepiece its magnification follows.
  LogEntry e = book.NewEntry({IndexOf("Tycho")});
  QCOMPARE(e.telescopeId, std::optional<std::int64_t>(book.Instruments().Telescopes().front().id));
  EntryForm form(book, e);
  auto* eyepiece = Find<QComboBox>(&form, "LogEntryEyepiece");
  eyepiece->setCurrentIndex(1);
  QCOMPARE(Find<QLabel>(&form, "LogEntryPower")->text(), QStringLiteral("48x, field 0\u2032"));
  form.accept();
  QCOMPARE(book.Entries().front().magnification, 48.0);
  // Named by an entry, the telescope is retired, not removed, and no longer offered.
  Find<QListWidget>(&dialog, "LogTelescopes")->setCurrentRow(0);
  Find<QPushButton>(&dialog, "LogTelescopeRemove")->click();
  QVERIFY(book.Instruments().Telescopes().front().retired);
  QVERIFY(!book.NewEntry({}).telescopeId);
  // A name left empty is refused with a message and nothing saved.
  Find<QPushButton>(&dialog, "LogEyepieceNew")->click();
  Find<QPushButton>(&dialog, "LogEyepieceSave")->click();
  QCOMPARE(messages_, QStringList{QStringLiteral("The name is empty.")});
  QCOMPARE(book.Instruments().Eyepieces().size(), std::size_t(1));
}

void TestLogWindows::ProgrammesShowProgressAndWindows() {
  LogBook book(Context());
  LogWindow window(book);
  window.show();
  AddThroughForm(window, "Plato", QStringLiteral("n"));
  // The one Plato entry counts as 1 of the programme's 21 items seen.
  ProgrammeWindow* programmes = window.OpenProgrammes();
  programmes->ShowProgramme(QStringLiteral("First nights"));
  QCOMPARE(programmes->Progress()->text(), QStringLiteral("1 of 21 seen"));
  QSignalSpy done(programmes, &ProgrammeWindow::WindowsWorkedOut);
  // Windows are worked out in the background, so the test either finds them done or waits up to 60
  // s for WindowsWorkedOut.
  QVERIFY(programmes->WindowsDone() || done.wait(60000));
  QTableWidget* items = programmes->Items();
  int windows = 0;
  // Column 6 must no longer show the ellipsis placeholder, and more than 15 rows must show a " to
  // " range. Plato's row shows a check mark in column 0 and its date in column 5.
  for (int row = 0; row < items->rowCount(); ++row) {
    const QString next = items->item(row, 6)->text();
    QVERIFY(next != QStringLiteral("\u2026"));
    windows += next.contains(QStringLiteral(" to "));
    if (items->item(row, 1)->text() == QLatin1String("Plato")) {
      QVERIFY(items->item(row, 0)->text().startsWith(QStringLiteral("\u2713")));
      QCOMPARE(items->item(row, 5)->text(), QStringLiteral("2027-03-16"));
    }
  }
  QVERIFY(windows > 15);
  // Marking it for Tonight: its unseen items, Plato not among them.
  QSignalSpy marked(&book, &LogBook::MarkedProgrammeChanged);
  // Marking the programme signals once and makes UnseenMarked the 20 items not yet seen: 21 minus
  // Plato.
  Find<QCheckBox>(programmes, "ProgrammeMarkTonight")->setChecked(true);
  QCOMPARE(marked.count(), 1);
  QCOMPARE(book.MarkedProgramme(), QStringLiteral("First nights"));
  const std::set<std::size_t> unseen = book.UnseenMarked();
  QCOMPARE(unseen.size(), std::size_t(20));
  QVERIFY(!unseen.count(IndexOf("Plato")));
  QVERIFY(unseen.count(IndexOf("Copernicus")));
}

void TestLogWindows::AnUnusableLogIsNamedOnce() {
  LogContext context = Context();
  QFile file(context.logPath);
  QVERIFY(file.open(QIODevice::WriteOnly));
  // 2048 'z' bytes, not an SQLite file.
  file.write(QByteArray(2048, 'z'));
  file.close();
  LogBook book(context);
  LogWindow window(book);
  window.show();
  // The problem is shown once, repeated in the status label, and the Add button is disabled.
  QCOMPARE(messages_.size(), 1);
  QVERIFY(messages_.front().contains(QStringLiteral("is not an observing log")));
  QCOMPARE(Find<QLabel>(&window, "LogStatus")->text(), messages_.front());
  QVERIFY(!Find<QPushButton>(&window, "LogAdd")->isEnabled());
  // The rest goes on: a filter, the programmes.
  window.SetFeatureFilter(QStringLiteral("tycho"));
  QCOMPARE(window.Model()->rowCount(), 0);
  QVERIFY(book.UnseenMarked().empty());
  QCOMPARE(messages_.size(), 1);
  QFile check(context.logPath);
  QVERIFY(check.open(QIODevice::ReadOnly));
  QCOMPARE(check.readAll(), QByteArray(2048, 'z'));
}

// QTEST_MAIN creates the application object that widgets need.
QTEST_MAIN(TestLogWindows)
#include "test_log_windows.moc"
