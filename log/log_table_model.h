#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QTimeZone>
#include <vector>

class LogBook;
struct LogEntry;

// The log window's table: the entries the filter passes, a row each. Qt::UserRole gives each
// cell's value to sort by (an instant, a number), and the entry's id on every cell.
class LogTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  enum Column {
    kStart,
    kFeatures,
    kPlace,
    kInstrument,
    kMagnification,
    kSeeing,
    kTransparency,
    kColongitude,
    kIlluminated,
    kMoonAltitude,
    kNotes,
    kColumnCount
  };
  static constexpr int kSortRole = Qt::UserRole;
  static constexpr int kIdRole = Qt::UserRole + 1;

  explicit LogTableModel(LogBook& book, QObject* parent = nullptr);

  // The rows: indices into the book's entries.
  void SetRows(std::vector<std::size_t> rows);
  const std::vector<std::size_t>& Rows() const { return rows_; }
  const LogEntry* EntryAt(int row) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  QString Text(const LogEntry& entry, int column) const;
  QVariant SortValue(const LogEntry& entry, int column) const;
  const QTimeZone& Zone(const std::string& id) const;

  LogBook& book_;
  std::vector<std::size_t> rows_;
  mutable QHash<QString, QTimeZone> zones_;
};
