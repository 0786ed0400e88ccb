#pragma once

#include <QPointer>
#include <QWidget>
#include <optional>
#include <vector>

#include "log/log_entry.h"

class EntryForm;
class LogBook;
class LogTableModel;
class ProgrammeWindow;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

// The observing log: a table of the entries, sortable by any column and filtered by feature,
// dates, instrument and programme; add, edit and delete with undo; CSV export and import and a
// plain-text report; the instruments and the programmes. The log is opened when the window is
// first shown; a log that cannot be used is named once and the window stays empty.
class LogWindow : public QWidget {
  Q_OBJECT

 public:
  explicit LogWindow(LogBook& book, QWidget* parent = nullptr);
  ~LogWindow() override;

  // Opens a new entry with these catalogue features, now, the place and the last instrument.
  EntryForm* NewEntry(const std::vector<std::size_t>& features = {});
  // Opens the entry shown in that table row (of the sorted view).
  EntryForm* EditRow(int row);
  // Deletes the entries selected; Undo puts them back.
  void DeleteSelected();
  void Undo();
  // Writes the entries shown, as CSV or as the report; false with `problem`.
  bool ExportCsv(const QString& path, QString* problem);
  bool SaveReport(const QString& path, QString* problem);
  // Adds a CSV file's entries, all or none; false with `problem` naming the bad line.
  bool ImportCsv(const QString& path, QString* problem);
  ProgrammeWindow* OpenProgrammes();

  QTableView* Table() const { return table_; }
  LogTableModel* Model() const { return model_; }
  // The entries the filter passes, in the table's order.
  std::vector<LogEntry> ShownEntries() const;
  // Filter fields: the feature text, the programme by name ("" for any).
  void SetFeatureFilter(const QString& text);
  void SetProgrammeFilter(const QString& name);
  bool CanUndo() const { return !undo_.empty(); }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  struct Change {
    std::vector<LogEntry> before;  // empty for entries added
    std::vector<LogEntry> after;   // empty for entries deleted
  };

  void BuildLayout();
  void Reload();
  void ApplyFilter();
  void FillChoices();
  void Remember(Change change);
  void ExportCsvAs();
  void SaveReportAs();
  void ImportCsvFrom();
  void OpenInstruments();
  void ShowCount();
  std::vector<std::int64_t> SelectedIds() const;

  LogBook& book_;
  bool opened_ = false;
  QString problem_;
  std::vector<Change> undo_;
  QPointer<ProgrammeWindow> programmes_;

  QLineEdit* feature_ = nullptr;
  QDateEdit* from_ = nullptr;
  QDateEdit* until_ = nullptr;
  QComboBox* instrument_ = nullptr;
  QComboBox* programme_ = nullptr;
  QTableView* table_ = nullptr;
  LogTableModel* model_ = nullptr;
  QSortFilterProxyModel* sorted_ = nullptr;
  QLabel* status_ = nullptr;
  QPushButton* add_ = nullptr;
  QPushButton* edit_ = nullptr;
  QPushButton* delete_ = nullptr;
  QPushButton* undoButton_ = nullptr;
  QPushButton* instruments_ = nullptr;
  QPushButton* import_ = nullptr;
  QPushButton* export_ = nullptr;
  QPushButton* report_ = nullptr;
  QPushButton* programmesButton_ = nullptr;
};
