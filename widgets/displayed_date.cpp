/*
 * Keeps the last date texts handed to Show and writes the day, month and year, in that order, to
 * the three labels given at construction.
 */
#include "widgets/displayed_date.h"

#include <QLabel>

DisplayedDate::DisplayedDate(const std::array<QLabel*, 3>& fields, QObject* parent)
    : QObject(parent), labels_(fields) {}

void DisplayedDate::Show(const DateFields& fields) {
  // Stored before the labels change, so Fields() returns exactly what the labels now show.
  fields_ = fields;
  labels_[0]->setText(QString::fromStdString(fields_.day));
  labels_[1]->setText(QString::fromStdString(fields_.month));
  labels_[2]->setText(QString::fromStdString(fields_.year));
}
