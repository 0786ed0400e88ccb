#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <vector>

// The features the find box offers, as the list shows them: the name (with the spelling that
// matched) and, beside it, the kind and position. Replaced whole at every keystroke, so the
// completer above it re-reads it once rather than once per row.
class OfferList : public QAbstractTableModel {
  Q_OBJECT

 public:
  struct Row {
    QString name;
    QString where;
  };

  using QAbstractTableModel::QAbstractTableModel;

  void Replace(std::vector<Row> rows);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  std::vector<Row> rows_;
};
