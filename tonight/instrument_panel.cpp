/*
 * Shows the telescope, eyepiece and Barlow figures as a form of boxes and reads them back as an
 * InstrumentChoice. Each profile list starts with an "As typed below" entry, then one entry per
 * non-retired profile. Choosing a profile writes its figures into the boxes through SetChoice.
 * Typing over any figure sets that list back to its first entry. The filling_ flag mutes those
 * resets while SetChoice writes the boxes, so SetChoice ends with a single Changed. ShowKind
 * decides which rows are visible for the chosen kind.
 */
#include "tonight/instrument_panel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QSignalBlocker>

#include "widgets/control_descriptions.h"

namespace {

// The kind list's entries in this order; each entry's data is the enum cast to int, so SetChoice
// finds a kind by its data and not by its position.
constexpr TelescopeKind kKinds[] = {TelescopeKind::Refractor, TelescopeKind::Newtonian,
                                    TelescopeKind::Catadioptric, TelescopeKind::Binoculars};
// Profile entries carry their non-negative index into the profile vector, so -1 never matches a
// profile.
constexpr int kTyped = -1;  // a list's first entry: the figures as typed

// With zeroText the range starts at 0 and `least` goes unused; the minimum 0 then shows the text
// instead of a number. Without it, the range really starts at `least`. The C locale always writes
// a point as the decimal sign. With keyboard tracking off, valueChanged fires when the edit is
// finished rather than on each keystroke.
QDoubleSpinBox* Figure(QWidget* parent, const char* name, double least, double most, int decimals,
                       const QString& suffix, const QString& zeroText = QString()) {
  auto* box = new QDoubleSpinBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setLocale(QLocale::c());
  box->setDecimals(decimals);
  // 0 stands for "not known" (or "none") where the box says so.
  box->setRange(zeroText.isEmpty() ? least : 0.0, most);
  box->setSuffix(suffix);
  if (!zeroText.isEmpty()) box->setSpecialValueText(zeroText);
  box->setKeyboardTracking(false);
  return box;
}

QComboBox* ProfileList(QWidget* parent, const char* name) {
  auto* list = new QComboBox(parent);
  list->setObjectName(QString::fromLatin1(name));
  return list;
}

template <typename Profile>
void Fill(QComboBox* list, const std::vector<Profile>& profiles) {
  // Clearing and adding items would emit currentIndexChanged and reach ProfileChosen. The blocker
  // keeps a refill from changing the figures. The list ends on its first entry.
  const QSignalBlocker quiet(list);
  list->clear();
  list->addItem(QStringLiteral("As typed below"), kTyped);
  for (std::size_t i = 0; i < profiles.size(); ++i) {
    // A skipped profile keeps its index out of the data, so entry data still indexes the vector
    // directly. For example, profiles {A, retired B, C} give the rows: typed, A (0), C (2).
    if (profiles[i].retired) continue;
    list->addItem(QString::fromStdString(profiles[i].name), static_cast<int>(i));
  }
}

}  // namespace

InstrumentChoice InstrumentChoice::Default() {
  InstrumentChoice choice;
  choice.telescope.kind = TelescopeKind::Newtonian;
  choice.telescope.apertureMm = 200;
  choice.telescope.focalLengthMm = 1200;
  choice.telescope.finderFieldDeg = 6;
  choice.eyepiece.focalLengthMm = 10;
  choice.eyepiece.apparentFieldDeg = 52;
  choice.barlow.factor = 1;
  return choice;
}

// Only these figures are compared, with exact double equality; names and retired flags are not, so
// a profile and the same figures typed compare equal.
bool InstrumentChoice::operator==(const InstrumentChoice& o) const {
  const Telescope &a = telescope, &b = o.telescope;
  return a.kind == b.kind && a.apertureMm == b.apertureMm && a.focalLengthMm == b.focalLengthMm &&
         a.starDiagonal == b.starDiagonal && a.finderFieldDeg == b.finderFieldDeg &&
         a.binocularMagnification == b.binocularMagnification &&
         a.binocularFieldDeg == b.binocularFieldDeg &&
         eyepiece.focalLengthMm == o.eyepiece.focalLengthMm &&
         eyepiece.apparentFieldDeg == o.eyepiece.apparentFieldDeg &&
         barlow.factor == o.barlow.factor;
}

// BuildLayout must run first because SetChoice and SetLists use the widgets it creates.
// SetLists({}) leaves each list with only its typed entry, so the lists stay hidden.
InstrumentPanel::InstrumentPanel(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("InstrumentPanel"));
  BuildLayout();
  SetChoice(InstrumentChoice::Default());
  SetLists({});
}

void InstrumentPanel::BuildLayout() {
  auto* form = new QFormLayout(this);
  form->setContentsMargins(0, 0, 0, 0);
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

  telescopeList_ = ProfileList(this, "TelescopeProfile");
  form->addRow(QStringLiteral("Telescope"), telescopeList_);
  kind_ = new QComboBox(this);
  kind_->setObjectName(QStringLiteral("TelescopeKind"));
  for (const TelescopeKind kind : kKinds)
    kind_->addItem(QString::fromUtf8(TelescopeKindName(kind).data(),
                                     static_cast<int>(TelescopeKindName(kind).size())),
                   static_cast<int>(kind));
  form->addRow(QStringLiteral("Kind"), kind_);
  // No decimals, range 0 to kLongestFocalLengthMm, and 0 reads "not known".
  focalLength_ = Figure(this, "TelescopeFocalLength", 1, kLongestFocalLengthMm, 0, " mm",
                        QStringLiteral("not known"));
  form->addRow(QStringLiteral("Focal length"), focalLength_);
  aperture_ = Figure(this, "TelescopeAperture", 1, kLargestApertureMm, 0, " mm",
                     QStringLiteral("not known"));
  form->addRow(QStringLiteral("Aperture"), aperture_);
  diagonal_ = new QCheckBox(QStringLiteral("Star diagonal"), this);
  diagonal_->setObjectName(QStringLiteral("TelescopeDiagonal"));
  form->addRow(QString(), diagonal_);
  binocularMagnification_ =
      Figure(this, "BinocularMagnification", 1, kLargestBinocularMagnification, 1,
             QStringLiteral("\u00D7"), QStringLiteral("not known"));
  form->addRow(QStringLiteral("Magnification"), binocularMagnification_);
  binocularField_ = Figure(this, "BinocularField", 0.1, kWidestBinocularFieldDeg, 1,
                           QStringLiteral("\u00B0"), QStringLiteral("not known"));
  form->addRow(QStringLiteral("True field"), binocularField_);
  // For the finder, 0 reads "none" rather than "not known".
  finder_ = Figure(this, "FinderField", 0.1, kWidestFinderFieldDeg, 1, QStringLiteral("\u00B0"),
                   QStringLiteral("none"));
  form->addRow(QStringLiteral("Finder field"), finder_);

  eyepieceList_ = ProfileList(this, "EyepieceProfile");
  form->addRow(QStringLiteral("Eyepiece"), eyepieceList_);
  eyepieceFocalLength_ = Figure(this, "EyepieceFocalLength", 1, kLongestEyepieceMm, 1, " mm",
                                QStringLiteral("not known"));
  form->addRow(QStringLiteral("Eyepiece focal length"), eyepieceFocalLength_);
  apparentField_ = Figure(this, "EyepieceApparentField", 10, kWidestApparentFieldDeg, 0,
                          QStringLiteral("\u00B0"), QStringLiteral("not known"));
  form->addRow(QStringLiteral("Apparent field"), apparentField_);
  barlowList_ = ProfileList(this, "BarlowProfile");
  form->addRow(QStringLiteral("Barlow"), barlowList_);
  // The Barlow factor has no zero text, so values below kSmallestBarlowFactor are clamped.
  // SetChoice maps a factor of 0 to 1 instead.
  barlowFactor_ = Figure(this, "BarlowFactor", kSmallestBarlowFactor, kLargestBarlowFactor, 2,
                         QStringLiteral("\u00D7"));
  barlowFactor_->setSingleStep(0.5);
  form->addRow(QStringLiteral("Barlow factor"), barlowFactor_);

  // ShowKind hides the first group for binoculars and the second for the other kinds. Aperture and
  // finder are in neither group, so they show for every kind.
  telescopeRows_ = {focalLength_, diagonal_, eyepieceFocalLength_, apparentField_, barlowFactor_};
  binocularRows_ = {binocularMagnification_, binocularField_};

  // Figures typed over a profile's are no longer that profile's.
  const auto edits = [this](QDoubleSpinBox* box, QComboBox* list) {
    connect(box, &QDoubleSpinBox::valueChanged, this, [this, list] { FiguresEdited(list); });
  };
  for (QDoubleSpinBox* box :
       {focalLength_, aperture_, finder_, binocularMagnification_, binocularField_})
    edits(box, telescopeList_);
  for (QDoubleSpinBox* box : {eyepieceFocalLength_, apparentField_}) edits(box, eyepieceList_);
  edits(barlowFactor_, barlowList_);
  connect(diagonal_, &QCheckBox::toggled, this, [this] { FiguresEdited(telescopeList_); });
  // Kind counts as a telescope figure. ShowKind runs even while filling_ is set, because only
  // FiguresEdited checks the flag.
  connect(kind_, &QComboBox::currentIndexChanged, this, [this] {
    ShowKind();
    FiguresEdited(telescopeList_);
  });
  for (QComboBox* list : {telescopeList_, eyepieceList_, barlowList_})
    connect(list, &QComboBox::currentIndexChanged, this, [this, list] { ProfileChosen(list); });

  DescribeControls(
      this,
      {
          {"TelescopeProfile", "Telescope profile", "Take the figures of a telescope you keep"},
          {"TelescopeKind", "Kind of telescope",
           "Refractor, Newtonian, catadioptric or binoculars: with the star diagonal it "
           "decides which way up the Moon shows"},
          {"TelescopeFocalLength", "Focal length", "The telescope's focal length"},
          {"TelescopeAperture", "Aperture", "The telescope's aperture"},
          {"TelescopeDiagonal", "Star diagonal",
           "A refractor or catadioptric used with a star diagonal shows the Moon mirrored"},
          {"BinocularMagnification", "Binoculars' magnification",
           "The binoculars' own magnification"},
          {"BinocularField", "Binoculars' true field", "The binoculars' field on the sky"},
          {"FinderField", "Finder's field",
           "The true field of the finder scope or the largest ring of a reflex sight"},
          {"EyepieceProfile", "Eyepiece profile", "Take the figures of an eyepiece you keep"},
          {"EyepieceFocalLength", "Eyepiece focal length", "The eyepiece's focal length"},
          {"EyepieceApparentField", "Apparent field",
           "The eyepiece's apparent field, as its maker quotes it"},
          {"BarlowProfile", "Barlow profile", "Take the factor of a Barlow lens you keep"},
          {"BarlowFactor", "Barlow factor",
           "1 for none; a Barlow lens multiplies the focal length, a reducer divides it"},
      });
}

// The refill resets every list to "As typed below" with signals blocked. It does not change the
// figures or emit Changed. With no non-retired telescopes, count is 1 and the row is hidden. The
// eyepiece and Barlow rows are decided in ShowKind because they also depend on the kind.
void InstrumentPanel::SetLists(const InstrumentLists& lists) {
  lists_ = lists;
  Fill(telescopeList_, lists_.telescopes);
  Fill(eyepieceList_, lists_.eyepieces);
  Fill(barlowList_, lists_.barlows);
  // layout() is the QFormLayout that BuildLayout set on this widget.
  auto* form = static_cast<QFormLayout*>(layout());
  form->setRowVisible(telescopeList_, telescopeList_->count() > 1);
  ShowKind();
}

void InstrumentPanel::ShowKind() {
  auto* form = static_cast<QFormLayout*>(layout());
  const bool binoculars =
      static_cast<TelescopeKind>(kind_->currentData().toInt()) == TelescopeKind::Binoculars;
  for (QWidget* row : telescopeRows_) form->setRowVisible(row, !binoculars);
  for (QWidget* row : binocularRows_) form->setRowVisible(row, binoculars);
  form->setRowVisible(eyepieceList_, !binoculars && eyepieceList_->count() > 1);
  form->setRowVisible(barlowList_, !binoculars && barlowList_->count() > 1);
  const auto kind = static_cast<TelescopeKind>(kind_->currentData().toInt());
  // Only a refractor or a catadioptric takes a star diagonal.
  diagonal_->setEnabled(kind == TelescopeKind::Refractor || kind == TelescopeKind::Catadioptric);
}

// While filling_ is set, each setValue that changes a box does not reset a list or emit Changed.
// When called from ProfileChosen, the chosen entry therefore stays current. Values outside a box's
// range are clamped by QDoubleSpinBox.
void InstrumentPanel::SetChoice(const InstrumentChoice& choice) {
  filling_ = true;
  const Telescope& t = choice.telescope;
  // An unknown kind makes findData return -1; max turns that into the first entry, Refractor.
  kind_->setCurrentIndex(std::max(0, kind_->findData(static_cast<int>(t.kind))));
  focalLength_->setValue(t.focalLengthMm);
  aperture_->setValue(t.apertureMm);
  diagonal_->setChecked(t.starDiagonal);
  finder_->setValue(t.finderFieldDeg);
  binocularMagnification_->setValue(t.binocularMagnification);
  binocularField_->setValue(t.binocularFieldDeg);
  eyepieceFocalLength_->setValue(choice.eyepiece.focalLengthMm);
  apparentField_->setValue(choice.eyepiece.apparentFieldDeg);
  barlowFactor_->setValue(choice.barlow.factor > 0 ? choice.barlow.factor : 1.0);
  filling_ = false;
  ShowKind();
  emit Changed();
}

// A 0 in a box (shown as "not known" or "none") comes back as 0.
InstrumentChoice InstrumentPanel::Choice() const {
  InstrumentChoice choice;
  Telescope& t = choice.telescope;
  t.kind = static_cast<TelescopeKind>(kind_->currentData().toInt());
  t.focalLengthMm = focalLength_->value();
  t.apertureMm = aperture_->value();
  t.starDiagonal = diagonal_->isEnabled() && diagonal_->isChecked();
  t.finderFieldDeg = finder_->value();
  t.binocularMagnification = binocularMagnification_->value();
  t.binocularFieldDeg = binocularField_->value();
  choice.eyepiece.focalLengthMm = eyepieceFocalLength_->value();
  choice.eyepiece.apparentFieldDeg = apparentField_->value();
  choice.barlow.factor = barlowFactor_->value();
  return choice;
}

// Starts from the figures shown, so choosing a telescope keeps the typed eyepiece and Barlow.
// Choosing the typed entry changes nothing. An index beyond the stored lists also returns without
// changes.
void InstrumentPanel::ProfileChosen(QComboBox* list) {
  const int index = list->currentData().toInt();
  if (index == kTyped) return;
  InstrumentChoice choice = Choice();
  const auto at = static_cast<std::size_t>(index);
  if (list == telescopeList_ && at < lists_.telescopes.size()) {
    const double finder = choice.telescope.finderFieldDeg;
    choice.telescope = lists_.telescopes[at];
    // A profile that does not know its finder keeps the one typed.
    if (!(choice.telescope.finderFieldDeg > 0)) choice.telescope.finderFieldDeg = finder;
  } else if (list == eyepieceList_ && at < lists_.eyepieces.size()) {
    choice.eyepiece = lists_.eyepieces[at];
  } else if (list == barlowList_ && at < lists_.barlows.size()) {
    choice.barlow = lists_.barlows[at];
  } else {
    return;
  }
  SetChoice(choice);
}

// Selecting entry 0 with signals blocked keeps ProfileChosen from running; it would return anyway
// on kTyped. During SetChoice nothing is reset, so a profile that was just chosen stays shown.
void InstrumentPanel::FiguresEdited(QComboBox* list) {
  if (filling_) return;
  {
    const QSignalBlocker quiet(list);
    list->setCurrentIndex(0);
  }
  emit Changed();
}
