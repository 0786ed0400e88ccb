/*
 * Shows the log book's entries in a filtered, sortable table and drives adding, editing, deleting,
 * undoing, importing and exporting them. BuildLayout wires every filter control to ApplyFilter,
 * which turns their values into an EntryFilter and hands the indices of the passing entries to the
 * table model; a proxy in front of the model sorts by its sort role. The book is opened on the
 * first show only, and from then on each Changed signal of the book reruns Reload, which enables
 * the editing buttons only while problem_ is empty, refills the combo boxes and reapplies the
 * filter. Each successful save, deletion or import pushes a Change onto undo_, and Undo reverses
 * the newest one through the book's store, popping it only when that succeeds.
 */
#include "log/log_window.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "log/entry_form.h"
#include "log/instruments_dialog.h"
#include "log/log_book.h"
#include "log/log_csv.h"
#include "log/log_report.h"
#include "log/log_store.h"
#include "log/log_table_model.h"
#include "log/programme_window.h"
#include "text/file_bytes.h"
#include "time/qt_time.h"
#include "widgets/control_descriptions.h"
#include "widgets/messages.h"
#include "widgets/user_file_save.h"

namespace {

// The earliest date a filter box holds stands for "any".
const QDate kAnyDate(1800, 1, 1);
// A log file to import larger than this is not one.
constexpr std::size_t kLargestImportBytes = 256u << 20;

// A box at its minimum date, kAnyDate, shows the special text "any" instead of a date, so a new
// box reads "any" and ApplyFilter treats that date as no bound; the C locale keeps the yyyy-MM-dd
// display the same whatever the user's language.
QDateEdit* DateBox(QWidget* parent, const char* name) {
  auto* box = new QDateEdit(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setLocale(QLocale::c());
  box->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  box->setCalendarPopup(true);
  box->setMinimumDate(kAnyDate);
  box->setSpecialValueText(QStringLiteral("any"));
  box->setDate(kAnyDate);
  return box;
}

// Auto-default is off so that, inside a dialog, the button never becomes the default that Enter
// presses when it takes focus.
QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setAutoDefault(false);
  return button;
}

// Written whole or not at all, only over a regular file or as a new one.
bool WriteWhole(const QString& path, const QByteArray& bytes, QString* problem) {
  UserFileSave file(path);
  // Commit is reached only after Begin succeeded and every byte was written, since a short write
  // counts as a failure too; any failure cancels the save before the message is built from the
  // file's shown path and reason.
  if (!file.Begin() || file.write(bytes) != bytes.size() || !file.Commit()) {
    file.Cancel();
    *problem = QStringLiteral("Could not write %1: %2; nothing was written.")
                   .arg(file.ShownPath(), file.Reason());
    return false;
  }
  return true;
}

}  // namespace

LogWindow::LogWindow(LogBook& book, QWidget* parent) : QWidget(parent, Qt::Window), book_(book) {
  setObjectName(QStringLiteral("LogWindow"));
  setWindowTitle(QStringLiteral("Observing log"));
  BuildLayout();
  // Ignored until the first show has opened the book, so a window that was never shown does not
  // reload on each change.
  connect(&book_, &LogBook::Changed, this, [this] {
    if (opened_) Reload();
  });
}

LogWindow::~LogWindow() = default;

void LogWindow::BuildLayout() {
  auto* outer = new QVBoxLayout(this);
  auto* filters = new QHBoxLayout;
  feature_ = new QLineEdit(this);
  feature_->setObjectName(QStringLiteral("LogFilterFeature"));
  feature_->setPlaceholderText(QStringLiteral("Feature"));
  feature_->setClearButtonEnabled(true);
  feature_->setMaxLength(200);
  from_ = DateBox(this, "LogFilterFrom");
  until_ = DateBox(this, "LogFilterUntil");
  instrument_ = new QComboBox(this);
  instrument_->setObjectName(QStringLiteral("LogFilterInstrument"));
  programme_ = new QComboBox(this);
  programme_->setObjectName(QStringLiteral("LogFilterProgramme"));
  filters->addWidget(feature_, 2);
  filters->addWidget(new QLabel(QStringLiteral("from"), this));
  filters->addWidget(from_);
  filters->addWidget(new QLabel(QStringLiteral("to"), this));
  filters->addWidget(until_);
  filters->addWidget(instrument_, 1);
  filters->addWidget(programme_, 1);
  outer->addLayout(filters);

  // The proxy sorts by the model's kSortRole values, so start times sort as instants and numbers
  // as numbers rather than as their text; the first sort puts the newest entry at the top.
  model_ = new LogTableModel(book_, this);
  sorted_ = new QSortFilterProxyModel(this);
  sorted_->setSourceModel(model_);
  sorted_->setSortRole(LogTableModel::kSortRole);
  table_ = new QTableView(this);
  table_->setObjectName(QStringLiteral("LogTable"));
  table_->setModel(sorted_);
  table_->setSortingEnabled(true);
  table_->sortByColumn(LogTableModel::kStart, Qt::DescendingOrder);
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->verticalHeader()->hide();
  // Rows are the font's height plus 6 pixels, since the view does not wrap text.
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 6);
  table_->horizontalHeader()->setStretchLastSection(true);
  table_->setWordWrap(false);
  // Room for what a column usually holds, or its heading; the notes take the rest.
  static const char* const kTypical[LogTableModel::kColumnCount] = {
      "2027-03-16 20:25",
      "Theophilus, Cyrillus, Catharina",
      "Greenwich",
      "Dob 200/1200, Nagler 9 mm",
      "133x",
      "III",
      "5",
      "359.9",
      "100",
      "-99",
      ""};
  // Each column gets the wider of its sample text and its heading, plus two average character
  // widths; with 7-pixel characters that is 14 pixels of padding. The notes column has an empty
  // sample, so it starts at its heading's width and the stretched last section gives it the rest.
  const QFontMetrics metrics = table_->fontMetrics();
  for (int column = 0; column < LogTableModel::kColumnCount; ++column) {
    const QString heading = model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    table_->setColumnWidth(
        column, std::max(metrics.horizontalAdvance(QString::fromLatin1(kTypical[column])),
                         metrics.horizontalAdvance(heading)) +
                    2 * metrics.averageCharWidth());
  }
  outer->addWidget(table_, 1);

  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("LogStatus"));
  status_->setWordWrap(true);
  outer->addWidget(status_);

  auto* buttons = new QHBoxLayout;
  add_ = Button(this, "LogAdd", QStringLiteral("Add..."));
  edit_ = Button(this, "LogEdit", QStringLiteral("Edit..."));
  delete_ = Button(this, "LogDelete", QStringLiteral("Delete"));
  undoButton_ = Button(this, "LogUndo", QStringLiteral("Undo"));
  instruments_ = Button(this, "LogInstrumentsButton", QStringLiteral("Instruments..."));
  programmesButton_ = Button(this, "LogProgrammes", QStringLiteral("Programmes..."));
  import_ = Button(this, "LogImport", QStringLiteral("Import CSV..."));
  export_ = Button(this, "LogExport", QStringLiteral("Export CSV..."));
  report_ = Button(this, "LogReport", QStringLiteral("Report..."));
  // The entry buttons sit on the left, and the stretch pushes the instrument, programme and file
  // buttons to the right.
  for (QPushButton* b : {add_, edit_, delete_, undoButton_}) buttons->addWidget(b);
  buttons->addStretch(1);
  for (QPushButton* b : {instruments_, programmesButton_, import_, export_, report_})
    buttons->addWidget(b);
  outer->addLayout(buttons);

  connect(feature_, &QLineEdit::textChanged, this, &LogWindow::ApplyFilter);
  connect(from_, &QDateEdit::dateChanged, this, &LogWindow::ApplyFilter);
  connect(until_, &QDateEdit::dateChanged, this, &LogWindow::ApplyFilter);
  connect(instrument_, &QComboBox::currentIndexChanged, this, &LogWindow::ApplyFilter);
  connect(programme_, &QComboBox::currentIndexChanged, this, &LogWindow::ApplyFilter);
  // The lambda drops the clicked flag, so NewEntry is called with no features.
  connect(add_, &QPushButton::clicked, this, [this] { NewEntry(); });
  // The current index is a row of the sorted view, which is the kind of row EditRow maps back to
  // the model.
  connect(edit_, &QPushButton::clicked, this, [this] {
    const QModelIndex current = table_->currentIndex();
    if (current.isValid()) EditRow(current.row());
  });
  connect(table_, &QTableView::doubleClicked, this,
          [this](const QModelIndex& index) { EditRow(index.row()); });
  connect(delete_, &QPushButton::clicked, this, &LogWindow::DeleteSelected);
  connect(undoButton_, &QPushButton::clicked, this, &LogWindow::Undo);
  connect(instruments_, &QPushButton::clicked, this, &LogWindow::OpenInstruments);
  connect(programmesButton_, &QPushButton::clicked, this, [this] { OpenProgrammes(); });
  connect(import_, &QPushButton::clicked, this, &LogWindow::ImportCsvFrom);
  connect(export_, &QPushButton::clicked, this, &LogWindow::ExportCsvAs);
  connect(report_, &QPushButton::clicked, this, &LogWindow::SaveReportAs);
  // Undo works anywhere in the window, while Delete is limited to the table so that the key still
  // deletes text in the feature box.
  auto* undoKey = new QShortcut(QKeySequence::Undo, this);
  connect(undoKey, &QShortcut::activated, this, &LogWindow::Undo);
  auto* deleteKey = new QShortcut(QKeySequence::Delete, table_);
  deleteKey->setContext(Qt::WidgetShortcut);
  connect(deleteKey, &QShortcut::activated, this, &LogWindow::DeleteSelected);
  // Disabled because undo_ starts empty; Remember and Undo keep it in step with the stack.
  undoButton_->setEnabled(false);

  DescribeControls(
      this,
      {
          {"LogFilterFeature", "Feature filter",
           "Show the entries naming a feature whose name holds this"},
          {"LogFilterFrom", "From", "Show the entries from this date on (\"any\" for all)"},
          {"LogFilterUntil", "To", "Show the entries up to this date (\"any\" for all)"},
          {"LogFilterInstrument", "Instrument filter", "Show the entries made with this telescope"},
          {"LogFilterProgramme", "Programme filter",
           "Show the entries naming an item of this programme"},
          {"LogTable", "Log entries", "Click a heading to sort; double-click an entry to edit it"},
          {"LogStatus", "", "How many entries are shown, or what is wrong with the log"},
          {"LogAdd", "", "Add an entry for now, at the place, with the last instrument"},
          {"LogEdit", "", "Change the selected entry"},
          {"LogDelete", "", "Delete the selected entries (Undo brings them back)"},
          {"LogUndo", "", "Undo the last addition, change, deletion or import (Ctrl+Z)"},
          {"LogInstrumentsButton", "", "Telescopes, eyepieces and Barlow lenses"},
          {"LogProgrammes", "", "Lists of features to work through, with progress"},
          {"LogImport", "", "Add the entries of a CSV file of the log's columns, all or none"},
          {"LogExport", "", "Write the entries shown as CSV"},
          {"LogReport", "", "Write the entries shown as a plain-text observing report"},
      });
  resize(1280, 560);
}

// opened_ is set before the book is opened so that later shows return at once. A book that fails
// to open keeps its message in problem_, shown here once in a message box and afterwards in the
// status line.
void LogWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (opened_) return;
  opened_ = true;
  if (!book_.Open(&problem_)) Messages::Problem(this, problem_);
  Reload();
}

void LogWindow::Reload() {
  // Only the buttons that change or open the log's data depend on problem_; Undo, export, report
  // and programmes keep their state.
  const bool usable = problem_.isEmpty();
  for (QPushButton* b : {add_, edit_, delete_, instruments_, import_}) b->setEnabled(usable);
  FillChoices();
  ApplyFilter();
}

void LogWindow::FillChoices() {
  // The blockers keep currentIndexChanged from running ApplyFilter while the items are cleared and
  // re-added; Reload applies the filter once afterwards.
  const QSignalBlocker quietInstrument(instrument_);
  const QSignalBlocker quietProgramme(programme_);
  const QVariant instrument = instrument_->currentData();
  instrument_->clear();
  // The "any" item carries an invalid QVariant, which ApplyFilter reads as no telescope bound.
  instrument_->addItem(QStringLiteral("Any instrument"), QVariant());
  for (const Telescope& t : book_.Instruments().Telescopes())
    instrument_->addItem(QString::fromStdString(t.name), static_cast<qlonglong>(t.id));
  // The old choice is found again by its data, the telescope id; if that telescope is gone
  // findData gives -1 and the maximum with 0 falls back to "Any instrument".
  instrument_->setCurrentIndex(std::max(0, instrument_->findData(instrument)));
  const QString programme = programme_->currentData().toString();
  programme_->clear();
  programme_->addItem(QStringLiteral("Any programme"), QString());
  for (const Programme& p : book_.Programmes().programmes)
    programme_->addItem(QString::fromStdString(p.name), QString::fromStdString(p.name));
  // Likewise the programme is found again by its name, falling back to "Any programme" when no
  // programme has that name any more.
  programme_->setCurrentIndex(std::max(0, programme_->findData(programme)));
}

void LogWindow::ApplyFilter() {
  EntryFilter filter;
  filter.featureText = feature_->text().toStdString();
  // Both dates are taken as local days at the place: "from" starts at the chosen day's midnight
  // and "until" at the midnight after its day. From and until both 2027-03-16 give the bounds
  // 00:00 on the 16th and 00:00 on the 17th, so the whole day lies between them.
  const QTimeZone zone = book_.Place().zone;
  if (from_->date() != kAnyDate)
    filter.from = InstantFromQDateTime(QDateTime(from_->date(), QTime(0, 0), zone));
  if (until_->date() != kAnyDate)
    filter.until = InstantFromQDateTime(QDateTime(until_->date().addDays(1), QTime(0, 0), zone));
  if (instrument_->currentData().isValid())
    filter.telescopeId = instrument_->currentData().toLongLong();
  // The key set is engaged even when the programme has no items, which differs from leaving
  // featureKeys unset for no programme filter.
  if (const Programme* p = book_.FindProgramme(programme_->currentData().toString())) {
    filter.featureKeys.emplace();
    for (const ProgrammeItem& item : p->items) filter.featureKeys->insert(item.key);
  }
  model_->SetRows(book_.FilterIndex().Filter(filter));
  ShowCount();
}

// A problem with the log replaces the count. Otherwise 40 of 40 shown reads "40 entries", 1 of 1
// reads "1 entry", and 12 of 40 reads "12 of 40 entries".
void LogWindow::ShowCount() {
  if (!problem_.isEmpty()) {
    status_->setText(problem_);
    return;
  }
  const std::size_t all = book_.Entries().size();
  const std::size_t shown = model_->Rows().size();
  status_->setText(shown == all
                       ? QStringLiteral("%1 %2").arg(all).arg(all == 1 ? "entry" : "entries")
                       : QStringLiteral("%1 of %2 entries").arg(shown).arg(all));
}

// Setting different text emits textChanged, which reruns ApplyFilter.
void LogWindow::SetFeatureFilter(const QString& text) {
  feature_->setText(text);
}

void LogWindow::SetProgrammeFilter(const QString& name) {
  // A name no programme item carries selects index 0, "Any programme"; a change of index reruns
  // ApplyFilter through its connection.
  programme_->setCurrentIndex(std::max(0, programme_->findData(name)));
}

// Walks the proxy's rows in their sorted order and maps each back to the model, so the copies come
// out in the order the table shows them.
std::vector<LogEntry> LogWindow::ShownEntries() const {
  std::vector<LogEntry> shown;
  for (int row = 0; row < sorted_->rowCount(); ++row) {
    const QModelIndex source = sorted_->mapToSource(sorted_->index(row, 0));
    if (const LogEntry* e = model_->EntryAt(source.row())) shown.push_back(*e);
  }
  return shown;
}

// Reads the id the model puts on every cell, through the one column-0 index that selectedRows
// gives per selected row; ids, unlike row numbers, stay valid when the view re-sorts.
std::vector<std::int64_t> LogWindow::SelectedIds() const {
  std::vector<std::int64_t> ids;
  for (const QModelIndex& index : table_->selectionModel()->selectedRows())
    ids.push_back(index.data(LogTableModel::kIdRole).toLongLong());
  return ids;
}

EntryForm* LogWindow::NewEntry(const std::vector<std::size_t>& features) {
  // A window never shown has not opened the book, so it is shown first, which opens it through
  // showEvent before problem_ is checked.
  if (!opened_) show();
  if (!problem_.isEmpty()) {
    Messages::Problem(this, problem_);
    return nullptr;
  }
  // The form deletes itself when closed. Each save is remembered with an empty before list, which
  // Undo treats as an addition and deletes by the saved entry's id.
  auto* form = new EntryForm(book_, book_.NewEntry(features), this);
  form->setAttribute(Qt::WA_DeleteOnClose);
  connect(form, &EntryForm::EntrySaved, this, [this](const LogEntry&, const LogEntry& after) {
    Remember({{}, {after}});
  });
  form->show();
  return form;
}

EntryForm* LogWindow::EditRow(int row) {
  // The sorted view's row is mapped to the model's row; nothing opens for a row the model has no
  // entry for or while the log is unusable.
  const QModelIndex source = sorted_->mapToSource(sorted_->index(row, 0));
  const LogEntry* e = model_->EntryAt(source.row());
  if (!e || !problem_.isEmpty()) return nullptr;
  auto* form = new EntryForm(book_, *e, this);
  form->setAttribute(Qt::WA_DeleteOnClose);
  connect(form, &EntryForm::EntrySaved, this,
          [this](const LogEntry& before, const LogEntry& after) {
            // An edit keeps both versions, so Undo writes the before version back.
            Remember({{before}, {after}});
          });
  form->show();
  return form;
}

// The entries are copied from the book before the store deletes them, since they are needed to
// restore them; the set makes each lookup logarithmic. A deletion of 3 adds " (deleted 3; Undo
// brings them back)" to the status, and one of 1 says "it".
void LogWindow::DeleteSelected() {
  const std::vector<std::int64_t> ids = SelectedIds();
  if (ids.empty()) return;
  const std::set<std::int64_t> chosen(ids.begin(), ids.end());
  Change change;
  for (const LogEntry& e : book_.Entries()) {
    if (chosen.count(e.id)) change.before.push_back(e);
  }
  QString problem;
  if (!book_.Store().DeleteEntries(ids, &problem)) {
    Messages::Problem(this, problem);
    return;
  }
  Remember(std::move(change));
  status_->setText(status_->text() + QStringLiteral(" (deleted %1; Undo brings %2 back)")
                                         .arg(ids.size())
                                         .arg(ids.size() == 1 ? "it" : "them"));
}

void LogWindow::Remember(Change change) {
  // Nothing bounds the stack; each remembered change stays until it is undone.
  undo_.push_back(std::move(change));
  undoButton_->setEnabled(true);
}

// The kind of change follows from which list is empty: no before means an addition or import,
// undone by deleting the after entries' ids; no after means a deletion, undone by restoring the
// before entries; both mean an edit, undone by writing back the first before entry. Undoing an
// import of 5 entries deletes those 5 ids.
void LogWindow::Undo() {
  if (undo_.empty()) return;
  const Change& change = undo_.back();
  QString problem;
  bool done = false;
  if (change.before.empty()) {
    std::vector<std::int64_t> ids;
    for (const LogEntry& e : change.after) ids.push_back(e.id);
    done = book_.Store().DeleteEntries(ids, &problem);
  } else if (change.after.empty()) {
    done = book_.Store().RestoreEntries(change.before, &problem);
  } else {
    done = book_.Store().UpdateEntry(change.before.front(), &problem);
  }
  // A failed undo leaves the change on the stack and the button enabled.
  if (!done) {
    // Kept, to try again.
    Messages::Problem(this, problem);
    return;
  }
  undo_.pop_back();
  undoButton_->setEnabled(!undo_.empty());
}

bool LogWindow::ExportCsv(const QString& path, QString* problem) {
  const InstrumentIndex& instruments = book_.Instruments();
  // The CSV holds only the entries the filter shows, in the table's order, with each entry's
  // instrument names from the book's instrument index.
  const std::string text = LogCsvText(ShownEntries(), book_.Features(),
                                      [&](const LogEntry& e) { return instruments.NamesOf(e); });
  return WriteWhole(path, QByteArray::fromStdString(text), problem);
}

bool LogWindow::SaveReport(const QString& path, QString* problem) {
  const InstrumentIndex& instruments = book_.Instruments();
  const std::string text = LogReportText(
      ShownEntries(), book_.Features(), [&](const LogEntry& e) { return instruments.NamesOf(e); },
      [](const std::string& zoneId, Instant instant) {
        const QTimeZone zone(zoneId.c_str());
        return zone.isValid() ? zone.offsetFromUtc(ToQDateTime(instant)) : 0;
      });
  return WriteWhole(path, QByteArray::fromStdString(text), problem);
}

bool LogWindow::ImportCsv(const QString& path, QString* problem) {
  // The path is encoded in the platform's file-name encoding, and reading is capped at
  // kLargestImportBytes, 256 << 20 = 268,435,456 bytes.
  const FileBytes file = ReadFileBytes(QFile::encodeName(path).toStdString(), kLargestImportBytes);
  if (!file.ok) {
    *problem = QString::fromStdString(file.error);
    return false;
  }
  const QTimeZone zone = book_.Place().zone;
  // The reader gets the place's zone id, or "UTC" when the place's zone is invalid.
  LogCsvImport read =
      ReadLogCsv(file.bytes, QDir::toNativeSeparators(path).toStdString(), book_.Features(),
                 zone.isValid() ? zone.id().toStdString() : std::string("UTC"));
  if (!read.error.empty()) {
    *problem = QString::fromStdString(read.error) + QStringLiteral("; nothing was added.");
    return false;
  }
  // A failed import adds nothing either, as the messages say; the sentence is appended to the
  // store's own problem text.
  if (!book_.Store().ImportEntries(read.entries, problem)) {
    *problem += QStringLiteral(" Nothing was added.");
    return false;
  }
  // An import is remembered with no before list, so Undo deletes all of its entries by id in one
  // step.
  Change change;
  for (const ImportedEntry& imported : read.entries) change.after.push_back(imported.entry);
  Remember(std::move(change));
  status_->setText(QStringLiteral("Added %1 entries from %2.")
                       .arg(read.entries.size())
                       .arg(QDir::toNativeSeparators(path)));
  return true;
}

void LogWindow::ExportCsvAs() {
  const QString path = AskSavePath(
      this, QStringLiteral("Export the log as CSV"), QStringLiteral("log.csv"),
      QStringLiteral("CSV files (*.csv);;All files (*)"), QStandardPaths::DocumentsLocation);
  QString problem;
  // An empty path means the dialog was cancelled, and nothing is written.
  if (!path.isEmpty() && !ExportCsv(path, &problem)) Messages::Problem(this, problem);
}

void LogWindow::SaveReportAs() {
  const QString path = AskSavePath(
      this, QStringLiteral("Save an observing report"), QStringLiteral("observing report.txt"),
      QStringLiteral("Text files (*.txt);;All files (*)"), QStandardPaths::DocumentsLocation);
  QString problem;
  if (!path.isEmpty() && !SaveReport(path, &problem)) Messages::Problem(this, problem);
}

void LogWindow::ImportCsvFrom() {
  const QString path = QFileDialog::getOpenFileName(
      this, QStringLiteral("Import log entries"),
      QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
      QStringLiteral("CSV files (*.csv);;All files (*)"));
  QString problem;
  if (!path.isEmpty() && !ImportCsv(path, &problem)) Messages::Problem(this, problem);
}

void LogWindow::OpenInstruments() {
  // The dialog is modal and is not opened while the log is unusable.
  if (!problem_.isEmpty()) return;
  InstrumentsDialog dialog(book_, this);
  dialog.exec();
}

ProgrammeWindow* LogWindow::OpenProgrammes() {
  // programmes_ is a QPointer, so it turns null once the window is destroyed, and a new one is
  // made then. Its log action opens a new entry naming that single feature; an existing window is
  // shown, raised and activated instead.
  if (!programmes_) {
    programmes_ = new ProgrammeWindow(book_, this);
    programmes_->SetLogFeature([this](std::size_t feature) { NewEntry({feature}); });
  }
  programmes_->show();
  programmes_->raise();
  programmes_->activateWindow();
  return programmes_;
}
