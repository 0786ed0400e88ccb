#pragma once

#include <QDateTime>
#include <QDialog>
#include <QHash>
#include <QString>
#include <QTimeZone>

#include "log/log_entry.h"

class LogBook;
class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// One observation to add or change: when (in the place's clock), where, with what, the sky,
// the features, the notes and a picture, with the Moon's figures worked out as they change.
// OK saves it in one write; a write that fails says why and the form stays open with
// everything typed.
class EntryForm : public QDialog {
  Q_OBJECT

 public:
  // An entry with id 0 is added; any other is changed.
  EntryForm(LogBook& book, LogEntry entry, QWidget* parent = nullptr);

  // The entry as it was given, and as saved once OK has landed.
  const LogEntry& Before() const { return before_; }
  const LogEntry& Saved() const { return saved_; }

  // The entry as the form holds it now; `problem` is set when it cannot be saved.
  LogEntry Gathered(QString* problem) const;

  // Adds a catalogue feature to the list (no twice).
  void AddFeature(std::size_t index);

 public slots:
  void accept() override;

 signals:
  void EntrySaved(const LogEntry& before, const LogEntry& after);

 private:
  void Build();
  void Fill(const LogEntry& entry);
  void FillInstruments(const LogEntry& entry);
  void AddTypedFeature();
  void ShowFigures();
  void ChoosePicture();
  void OpenInstruments();

  LogBook& book_;
  LogEntry before_;
  LogEntry saved_;
  QTimeZone zone_;
  std::vector<LoggedFeature> features_;
  QHash<QString, std::size_t> offered_;  // what the feature box offers -> catalogue index

  QDateTimeEdit* start_ = nullptr;
  QDateTime shownStart_;
  QCheckBox* hasEnd_ = nullptr;
  QDateTimeEdit* end_ = nullptr;
  QLabel* zoneLabel_ = nullptr;
  QLineEdit* placeName_ = nullptr;
  QDoubleSpinBox* latitude_ = nullptr;
  QDoubleSpinBox* longitude_ = nullptr;
  QComboBox* telescope_ = nullptr;
  QComboBox* eyepiece_ = nullptr;
  QComboBox* barlow_ = nullptr;
  QLabel* power_ = nullptr;
  QComboBox* seeing_ = nullptr;
  QComboBox* transparency_ = nullptr;
  QLineEdit* featureBox_ = nullptr;
  QListWidget* featureList_ = nullptr;
  QPlainTextEdit* notes_ = nullptr;
  QLineEdit* picture_ = nullptr;
  QCheckBox* copyPicture_ = nullptr;
  QLabel* figures_ = nullptr;
  QLabel* status_ = nullptr;
};
