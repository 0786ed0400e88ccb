#pragma once

#include <QString>
#include <QWidget>
#include <vector>

#include "ephemeris/ephemeris_table.h"

class QDateEdit;
class QLabel;
class QSpinBox;
class QTableWidget;
class QTimeEdit;
class TonightInstant;

// "Ephemeris table": a row a day at a chosen clock time for the Tonight place, in its zone, with
// CSV export.
class EphemerisWindow : public QWidget {
  Q_OBJECT

 public:
  explicit EphemerisWindow(TonightInstant& instant, QWidget* parent = nullptr);

  void Recompute();
  // Writes the table as CSV, whole or not at all; a fault is said in a message naming the file.
  bool ExportCsv(const QString& path);
  const std::vector<EphemerisRow>& Rows() const { return rows_; }
  QTableWidget* Table() const { return table_; }

 private:
  void ChooseFileAndExport();
  QString CsvText() const;

  TonightInstant& instant_;
  std::vector<EphemerisRow> rows_;

  QDateEdit* from_ = nullptr;
  QSpinBox* days_ = nullptr;
  QTimeEdit* time_ = nullptr;
  QLabel* place_ = nullptr;
  QTableWidget* table_ = nullptr;
};
