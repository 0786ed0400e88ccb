#pragma once

#include <QWidget>
#include <vector>

#include "instruments/instrument_profiles.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;

// The telescope, eyepiece and Barlow the telescope view looks through: their figures, typed
// or taken from the observer's instrument profiles.
struct InstrumentChoice {
  Telescope telescope;
  Eyepiece eyepiece;
  Barlow barlow;  // factor 1: none

  // A 200 mm f/6 Newtonian with a 10 mm Plossl (120x, a field a little smaller than the Moon)
  // and an 8x50 finder: a common first telescope.
  static InstrumentChoice Default();
  bool operator==(const InstrumentChoice& other) const;
};

// The observer's profiles (the log's instrument list); retired ones are not offered.
struct InstrumentLists {
  std::vector<Telescope> telescopes;
  std::vector<Eyepiece> eyepieces;
  std::vector<Barlow> barlows;
};

// The figures of the chosen instrument as boxes; with profiles, a list of each kind fills them.
// Binoculars have their own magnification and field in place of an eyepiece and Barlow.
class InstrumentPanel : public QWidget {
  Q_OBJECT

 public:
  explicit InstrumentPanel(QWidget* parent = nullptr);

  // The profiles offered above the boxes; the lists stay hidden while they are empty.
  void SetLists(const InstrumentLists& lists);
  void SetChoice(const InstrumentChoice& choice);
  InstrumentChoice Choice() const;

 signals:
  void Changed();

 private:
  void BuildLayout();
  void ProfileChosen(QComboBox* list);
  // A figure of the profile shown in `list` was typed over.
  void FiguresEdited(QComboBox* list);
  void ShowKind();

  InstrumentLists lists_;
  bool filling_ = false;

  QComboBox* telescopeList_ = nullptr;
  QComboBox* kind_ = nullptr;
  QDoubleSpinBox* focalLength_ = nullptr;
  QDoubleSpinBox* aperture_ = nullptr;
  QCheckBox* diagonal_ = nullptr;
  QDoubleSpinBox* finder_ = nullptr;
  QDoubleSpinBox* binocularMagnification_ = nullptr;
  QDoubleSpinBox* binocularField_ = nullptr;
  QComboBox* eyepieceList_ = nullptr;
  QDoubleSpinBox* eyepieceFocalLength_ = nullptr;
  QDoubleSpinBox* apparentField_ = nullptr;
  QComboBox* barlowList_ = nullptr;
  QDoubleSpinBox* barlowFactor_ = nullptr;
  std::vector<QWidget*> telescopeRows_, binocularRows_;
};
