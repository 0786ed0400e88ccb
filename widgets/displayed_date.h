#pragma once

#include <QObject>
#include <array>

#include "text/date_fields.h"

class QLabel;

// The three date fields of the control panel (day, month, year): the one place that holds
// what they say and writes them. Readers take the texts from here, never from the labels.
class DisplayedDate : public QObject {
  Q_OBJECT

 public:
  // `fields` are the day, month and year labels; they show nothing until Show().
  DisplayedDate(const std::array<QLabel*, 3>& fields, QObject* parent);

  // The texts as the fields show them (a step may leave a day the month does not have).
  const DateFields& Fields() const { return fields_; }
  void Show(const DateFields& fields);

 private:
  std::array<QLabel*, 3> labels_;
  DateFields fields_;
};
