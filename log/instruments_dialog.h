#pragma once

#include <QDialog>
#include <cstdint>

class LogBook;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;

// The observer's telescopes, eyepieces and Barlow lenses: a list of each with a form to add,
// change or remove one. A profile that entries name is retired instead of removed: the
// entries keep it, new entries are no longer offered it. A figure of 0 is not known.
class InstrumentsDialog : public QDialog {
  Q_OBJECT

 public:
  InstrumentsDialog(LogBook& book, QWidget* parent = nullptr);

  QTabWidget* Tabs() const { return tabs_; }

 private:
  QWidget* TelescopePage();
  QWidget* EyepiecePage();
  QWidget* BarlowPage();
  void FillLists();
  void ShowTelescope(int row);
  void ShowEyepiece(int row);
  void ShowBarlow(int row);
  void SaveTelescope();
  void SaveEyepiece();
  void SaveBarlow();
  void Remove(int table, std::int64_t id);
  void ShowView();

  LogBook& book_;
  QTabWidget* tabs_ = nullptr;
  QLabel* status_ = nullptr;

  QListWidget* telescopes_ = nullptr;
  std::int64_t telescopeId_ = 0;
  QLineEdit* telescopeName_ = nullptr;
  QComboBox* kind_ = nullptr;
  QDoubleSpinBox* aperture_ = nullptr;
  QDoubleSpinBox* focalLength_ = nullptr;
  QCheckBox* diagonal_ = nullptr;
  QDoubleSpinBox* binocularPower_ = nullptr;
  QDoubleSpinBox* binocularField_ = nullptr;
  QLabel* orientation_ = nullptr;

  QListWidget* eyepieces_ = nullptr;
  std::int64_t eyepieceId_ = 0;
  QLineEdit* eyepieceName_ = nullptr;
  QDoubleSpinBox* eyepieceFocal_ = nullptr;
  QDoubleSpinBox* apparentField_ = nullptr;

  QListWidget* barlows_ = nullptr;
  std::int64_t barlowId_ = 0;
  QLineEdit* barlowName_ = nullptr;
  QDoubleSpinBox* factor_ = nullptr;
};
