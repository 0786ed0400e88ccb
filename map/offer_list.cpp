/*
 * Serves the offer rows as a flat two-column table: column 0 holds name and column 1 holds where,
 * for the display and edit roles only.
 */
#include "map/offer_list.h"

#include <utility>

void OfferList::Replace(std::vector<Row> rows) {
  // The model reset around the swap makes attached views drop every cached index and re-read the
  // rows once.
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

int OfferList::rowCount(const QModelIndex& parent) const {
  // A valid parent gets zero rows, so the table has no children.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int OfferList::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : 2;
}

QVariant OfferList::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() ||
      (role != Qt::DisplayRole && role != Qt::EditRole)) {
    return {};
  }
  const Row& row = rows_[static_cast<std::size_t>(index.row())];
  return index.column() == 0 ? row.name : row.where;
}
