/*
 * Builds a dialog with three tabs, one per instrument kind, each with a list of profiles beside a
 * form and New, Save and Remove buttons. The lists are filled from the book's InstrumentIndex.
 * Selecting a row copies that profile into the form and remembers its id in telescopeId_,
 * eyepieceId_ or barlowId_, where 0 means a profile not yet saved. Save and Remove go through the
 * book's LogStore and report a problem in the status label and a message. On success they refill
 * all three lists and reselect the remembered ids. The telescope kind and diagonal box also change
 * which fields are enabled and what the orientation label says.
 */
#include "log/instruments_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "log/log_book.h"
#include "log/log_store.h"
#include "widgets/control_descriptions.h"
#include "widgets/messages.h"

namespace {

// This is the order of the kind combo's items. Each item carries the enum's int value as data, so
// the code finds a kind with findData rather than by row.
constexpr TelescopeKind kKinds[] = {TelescopeKind::Refractor, TelescopeKind::Newtonian,
                                    TelescopeKind::Catadioptric, TelescopeKind::Binoculars};

// Makes a spin box for a measured figure from 0 to `most`, in which the minimum 0 is shown as "not
// known". The C locale keeps the decimal separator a point whatever the system locale is.
QDoubleSpinBox* Figure(QWidget* parent, const char* name, double most, int decimals,
                       const QString& suffix) {
  auto* box = new QDoubleSpinBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setLocale(QLocale::c());
  box->setRange(0, most);
  box->setDecimals(decimals);
  box->setSuffix(suffix);
  box->setSpecialValueText(QStringLiteral("not known"));
  return box;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(QString::fromLatin1(name));
  // With autoDefault off, the button does not become the dialog's default when it takes focus, so
  // pressing Enter in a field does not press it.
  button->setAutoDefault(false);
  return button;
}

// Retired profiles stay in the list, marked after their name, so they can still be selected and
// shown.
QString ItemText(const std::string& name, bool retired) {
  return QString::fromStdString(name) + (retired ? QStringLiteral("  (retired)") : QString());
}

// A page: the list on the left, the form and its buttons on the right.
QWidget* Page(QListWidget* list, QFormLayout* form, QPushButton* add, QPushButton* save,
              QPushButton* remove) {
  // The list takes one share of the width and the right column two. The stretch keeps the form and
  // buttons at the top.
  auto* page = new QWidget;
  auto* row = new QHBoxLayout(page);
  row->addWidget(list, 1);
  auto* right = new QVBoxLayout;
  right->addLayout(form);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(add);
  buttons->addWidget(save);
  buttons->addWidget(remove);
  right->addLayout(buttons);
  right->addStretch(1);
  row->addLayout(right, 2);
  return page;
}

}  // namespace

// The pages are built before FillLists runs, because FillLists and the Show functions write into
// the widgets the pages create.
InstrumentsDialog::InstrumentsDialog(LogBook& book, QWidget* parent)
    : QDialog(parent), book_(book) {
  setObjectName(QStringLiteral("LogInstruments"));
  setWindowTitle(QStringLiteral("Instruments"));
  auto* outer = new QVBoxLayout(this);
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("LogInstrumentTabs"));
  tabs_->addTab(TelescopePage(), QStringLiteral("Telescopes"));
  tabs_->addTab(EyepiecePage(), QStringLiteral("Eyepieces"));
  tabs_->addTab(BarlowPage(), QStringLiteral("Barlow lenses"));
  outer->addWidget(tabs_);
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("LogInstrumentsStatus"));
  status_->setWordWrap(true);
  outer->addWidget(status_);
  auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
  outer->addWidget(close);
  FillLists();
  // Entries are keyed by the object names set in the page builders, so renaming a widget there
  // means renaming its key here.
  DescribeControls(
      this, {
                {"LogTelescopeName", "Telescope's name", "A name to choose it by"},
                {"LogTelescopeKind", "Kind",
                 "What kind of telescope: it decides which way up it shows the Moon"},
                {"LogTelescopeAperture", "Aperture", "The objective's diameter"},
                {"LogTelescopeFocal", "Focal length", "The telescope's focal length"},
                {"LogTelescopeDiagonal", "", "Used with a star diagonal: the view is mirrored"},
                {"LogBinocularPower", "Binoculars' magnification", "For binoculars"},
                {"LogBinocularField", "Binoculars' true field", "For binoculars, degrees of sky"},
                {"LogEyepieceName", "Eyepiece's name", "A name to choose it by"},
                {"LogEyepieceFocal", "Eyepiece focal length", "The eyepiece's focal length"},
                {"LogEyepieceField", "Apparent field", "The eyepiece's apparent field"},
                {"LogBarlowName", "Barlow's name", "A name to choose it by"},
                {"LogBarlowFactor", "Factor", "How many times it lengthens the focal length"},
            });
  resize(620, 360);
}

QWidget* InstrumentsDialog::TelescopePage() {
  // The widgets are made without a parent. Adding them to layouts and the page to the tab widget
  // gives them the dialog as owner.
  telescopes_ = new QListWidget;
  telescopes_->setObjectName(QStringLiteral("LogTelescopes"));
  auto* form = new QFormLayout;
  telescopeName_ = new QLineEdit;
  telescopeName_->setObjectName(QStringLiteral("LogTelescopeName"));
  telescopeName_->setMaxLength(static_cast<int>(kLongestInstrumentName));
  kind_ = new QComboBox;
  kind_->setObjectName(QStringLiteral("LogTelescopeKind"));
  // TelescopeKindName gives characters and a length, read as UTF-8. The item data is the enum
  // value that SaveTelescope and ShowView read back.
  for (const TelescopeKind kind : kKinds)
    kind_->addItem(QString::fromUtf8(TelescopeKindName(kind).data(),
                                     static_cast<int>(TelescopeKindName(kind).size())),
                   static_cast<int>(kind));
  // Aperture is in whole millimetres. Eyepiece focal lengths take one decimal and Barlow factors
  // take two.
  aperture_ = Figure(nullptr, "LogTelescopeAperture", kLargestApertureMm, 0, QStringLiteral(" mm"));
  focalLength_ =
      Figure(nullptr, "LogTelescopeFocal", kLongestFocalLengthMm, 0, QStringLiteral(" mm"));
  diagonal_ = new QCheckBox(QStringLiteral("Star diagonal"));
  diagonal_->setObjectName(QStringLiteral("LogTelescopeDiagonal"));
  binocularPower_ =
      Figure(nullptr, "LogBinocularPower", kLargestBinocularMagnification, 1, QStringLiteral("x"));
  binocularField_ =
      Figure(nullptr, "LogBinocularField", kWidestBinocularFieldDeg, 1, QStringLiteral("\u00B0"));
  // This label is read-only and only ShowView fills it.
  orientation_ = new QLabel;
  orientation_->setObjectName(QStringLiteral("LogTelescopeOrientation"));
  form->addRow(QStringLiteral("Name"), telescopeName_);
  form->addRow(QStringLiteral("Kind"), kind_);
  form->addRow(QStringLiteral("Aperture"), aperture_);
  form->addRow(QStringLiteral("Focal length"), focalLength_);
  form->addRow(QString(), diagonal_);
  form->addRow(QStringLiteral("Binoculars"), binocularPower_);
  form->addRow(QStringLiteral("True field"), binocularField_);
  form->addRow(QStringLiteral("Shows the Moon"), orientation_);
  QPushButton* add = Button(nullptr, "LogTelescopeNew", QStringLiteral("New"));
  QPushButton* save = Button(nullptr, "LogTelescopeSave", QStringLiteral("Save"));
  QPushButton* remove = Button(nullptr, "LogTelescopeRemove", QStringLiteral("Remove"));
  // The row changes to -1 when the list is cleared or deselected, which blanks the form.
  connect(telescopes_, &QListWidget::currentRowChanged, this, &InstrumentsDialog::ShowTelescope);
  connect(add, &QPushButton::clicked, this, [this] {
    // Setting the row to -1 emits no signal when nothing was selected, so ShowTelescope is also
    // called directly. That blanks the form and resets the id to a new profile's in either case.
    telescopes_->setCurrentRow(-1);
    ShowTelescope(-1);
    telescopeName_->setFocus();
  });
  connect(save, &QPushButton::clicked, this, &InstrumentsDialog::SaveTelescope);
  // The number 0, 1 or 2 indexes Remove's table list and picks which id it clears. The lambda
  // reads telescopeId_ at click time, not when it is connected.
  connect(remove, &QPushButton::clicked, this, [this] { Remove(0, telescopeId_); });
  // Changing the kind or diagonal only refreshes the enabled fields and the orientation text;
  // nothing is written until Save.
  connect(kind_, &QComboBox::currentIndexChanged, this, &InstrumentsDialog::ShowView);
  connect(diagonal_, &QCheckBox::toggled, this, &InstrumentsDialog::ShowView);
  return Page(telescopes_, form, add, save, remove);
}

QWidget* InstrumentsDialog::EyepiecePage() {
  eyepieces_ = new QListWidget;
  eyepieces_->setObjectName(QStringLiteral("LogEyepieces"));
  auto* form = new QFormLayout;
  eyepieceName_ = new QLineEdit;
  eyepieceName_->setObjectName(QStringLiteral("LogEyepieceName"));
  eyepieceName_->setMaxLength(static_cast<int>(kLongestInstrumentName));
  eyepieceFocal_ =
      Figure(nullptr, "LogEyepieceFocal", kLongestEyepieceMm, 1, QStringLiteral(" mm"));
  apparentField_ =
      Figure(nullptr, "LogEyepieceField", kWidestApparentFieldDeg, 0, QStringLiteral("\u00B0"));
  form->addRow(QStringLiteral("Name"), eyepieceName_);
  form->addRow(QStringLiteral("Focal length"), eyepieceFocal_);
  form->addRow(QStringLiteral("Apparent field"), apparentField_);
  QPushButton* add = Button(nullptr, "LogEyepieceNew", QStringLiteral("New"));
  QPushButton* save = Button(nullptr, "LogEyepieceSave", QStringLiteral("Save"));
  QPushButton* remove = Button(nullptr, "LogEyepieceRemove", QStringLiteral("Remove"));
  connect(eyepieces_, &QListWidget::currentRowChanged, this, &InstrumentsDialog::ShowEyepiece);
  connect(add, &QPushButton::clicked, this, [this] {
    eyepieces_->setCurrentRow(-1);
    ShowEyepiece(-1);
    eyepieceName_->setFocus();
  });
  connect(save, &QPushButton::clicked, this, &InstrumentsDialog::SaveEyepiece);
  connect(remove, &QPushButton::clicked, this, [this] { Remove(1, eyepieceId_); });
  return Page(eyepieces_, form, add, save, remove);
}

QWidget* InstrumentsDialog::BarlowPage() {
  barlows_ = new QListWidget;
  barlows_->setObjectName(QStringLiteral("LogBarlows"));
  auto* form = new QFormLayout;
  barlowName_ = new QLineEdit;
  barlowName_->setObjectName(QStringLiteral("LogBarlowName"));
  barlowName_->setMaxLength(static_cast<int>(kLongestInstrumentName));
  factor_ = Figure(nullptr, "LogBarlowFactor", kLargestBarlowFactor, 2, QStringLiteral("x"));
  form->addRow(QStringLiteral("Name"), barlowName_);
  form->addRow(QStringLiteral("Factor"), factor_);
  QPushButton* add = Button(nullptr, "LogBarlowNew", QStringLiteral("New"));
  QPushButton* save = Button(nullptr, "LogBarlowSave", QStringLiteral("Save"));
  QPushButton* remove = Button(nullptr, "LogBarlowRemove", QStringLiteral("Remove"));
  connect(barlows_, &QListWidget::currentRowChanged, this, &InstrumentsDialog::ShowBarlow);
  connect(add, &QPushButton::clicked, this, [this] {
    barlows_->setCurrentRow(-1);
    ShowBarlow(-1);
    barlowName_->setFocus();
  });
  connect(save, &QPushButton::clicked, this, &InstrumentsDialog::SaveBarlow);
  connect(remove, &QPushButton::clicked, this, [this] { Remove(2, barlowId_); });
  return Page(barlows_, form, add, save, remove);
}

void InstrumentsDialog::FillLists() {
  const InstrumentIndex& instruments = book_.Instruments();
  // Signals are blocked while a list is rebuilt, so clear and setCurrentRow do not call the Show
  // functions mid-fill; FillLists shows each form once at the end. Row stays -1 when the kept id
  // is 0 or no longer listed, so nothing is selected.
  const auto fill = [](QListWidget* list, const auto& profiles, std::int64_t keep) {
    const QSignalBlocker quiet(list);
    list->clear();
    int row = -1;
    for (const auto& p : profiles) {
      auto* item = new QListWidgetItem(ItemText(p.name, p.retired));
      item->setData(Qt::UserRole, static_cast<qlonglong>(p.id));
      // The row is taken before addItem, so count() is the new item's index. Keeping id 7 in a
      // list whose third profile has id 7 gives row 2.
      if (p.id == keep) row = list->count();
      list->addItem(item);
    }
    list->setCurrentRow(row);
  };
  fill(telescopes_, instruments.Telescopes(), telescopeId_);
  fill(eyepieces_, instruments.Eyepieces(), eyepieceId_);
  fill(barlows_, instruments.Barlows(), barlowId_);
  // Showing the rows now selected also resets each remembered id: to the kept profile's id, or to
  // a blank profile's when it is gone.
  ShowTelescope(telescopes_->currentRow());
  ShowEyepiece(eyepieces_->currentRow());
  ShowBarlow(barlows_->currentRow());
}

void InstrumentsDialog::ShowTelescope(int row) {
  const std::vector<Telescope>& list = book_.Instruments().Telescopes();
  // The list row doubles as an index into the index's vector, which matches because FillLists adds
  // items in vector order. Row -1, or a row out of range, shows a default-constructed profile.
  const Telescope shown = row >= 0 && row < static_cast<int>(list.size()) ? list[row] : Telescope{};
  telescopeId_ = shown.id;
  telescopeName_->setText(QString::fromStdString(shown.name));
  // findData gives -1 for a kind not in kKinds, which leaves the combo without a current item.
  kind_->setCurrentIndex(kind_->findData(static_cast<int>(shown.kind)));
  aperture_->setValue(shown.apertureMm);
  focalLength_->setValue(shown.focalLengthMm);
  diagonal_->setChecked(shown.starDiagonal);
  binocularPower_->setValue(shown.binocularMagnification);
  binocularField_->setValue(shown.binocularFieldDeg);
  // Setting the kind may already have run ShowView through its signal. It is called again because
  // the index or checkbox may not have changed.
  ShowView();
}

void InstrumentsDialog::ShowView() {
  Telescope t;
  // Only kind and diagonal are set on this scratch Telescope, so the label follows the form before
  // anything is saved.
  t.kind = static_cast<TelescopeKind>(kind_->currentData().toInt());
  t.starDiagonal = diagonal_->isChecked();
  const bool binoculars = t.kind == TelescopeKind::Binoculars;
  // Binoculars use magnification and true field instead of focal length. The diagonal is offered
  // only for refractors and catadioptrics.
  focalLength_->setEnabled(!binoculars);
  diagonal_->setEnabled(t.kind == TelescopeKind::Refractor ||
                        t.kind == TelescopeKind::Catadioptric);
  binocularPower_->setEnabled(binoculars);
  binocularField_->setEnabled(binoculars);
  switch (OrientationOf(t)) {
    case ViewOrientation::NorthUp:
      orientation_->setText(QStringLiteral("north up, as the naked eye sees it"));
      break;
    case ViewOrientation::SouthUp:
      orientation_->setText(QStringLiteral("south up (turned half a circle)"));
      break;
    case ViewOrientation::Mirrored:
      orientation_->setText(QStringLiteral("mirrored (east and west swapped)"));
      break;
  }
}

void InstrumentsDialog::ShowEyepiece(int row) {
  const std::vector<Eyepiece>& list = book_.Instruments().Eyepieces();
  const Eyepiece shown = row >= 0 && row < static_cast<int>(list.size()) ? list[row] : Eyepiece{};
  eyepieceId_ = shown.id;
  eyepieceName_->setText(QString::fromStdString(shown.name));
  eyepieceFocal_->setValue(shown.focalLengthMm);
  apparentField_->setValue(shown.apparentFieldDeg);
}

void InstrumentsDialog::ShowBarlow(int row) {
  const std::vector<Barlow>& list = book_.Instruments().Barlows();
  const Barlow shown = row >= 0 && row < static_cast<int>(list.size()) ? list[row] : Barlow{};
  barlowId_ = shown.id;
  barlowName_->setText(QString::fromStdString(shown.name));
  factor_->setValue(shown.factor);
}

void InstrumentsDialog::SaveTelescope() {
  // Fields disabled for the kind are not saved as shown. Focal length becomes 0 for binoculars,
  // the diagonal becomes false where it is disabled, and the binocular figures keep a fresh
  // Telescope's values unless the kind is binoculars.
  Telescope t;
  t.id = telescopeId_;
  // Leading and trailing spaces are dropped before the store sees the name.
  t.name = telescopeName_->text().trimmed().toStdString();
  t.kind = static_cast<TelescopeKind>(kind_->currentData().toInt());
  t.apertureMm = aperture_->value();
  t.focalLengthMm = t.kind == TelescopeKind::Binoculars ? 0.0 : focalLength_->value();
  t.starDiagonal = diagonal_->isEnabled() && diagonal_->isChecked();
  if (t.kind == TelescopeKind::Binoculars) {
    t.binocularMagnification = binocularPower_->value();
    t.binocularFieldDeg = binocularField_->value();
  }
  QString problem;
  // On failure the form keeps what was typed and the remembered id is unchanged. t.id is read back
  // afterwards so a newly added profile stays selected once FillLists runs.
  if (!book_.Store().SaveTelescope(t, &problem)) {
    status_->setText(problem);
    Messages::Problem(this, problem);
    return;
  }
  telescopeId_ = t.id;
  status_->setText(QStringLiteral("Saved %1.").arg(QString::fromStdString(t.name)));
  FillLists();
}

void InstrumentsDialog::SaveEyepiece() {
  // Works like SaveTelescope, with no fields that depend on a kind.
  Eyepiece e;
  e.id = eyepieceId_;
  e.name = eyepieceName_->text().trimmed().toStdString();
  e.focalLengthMm = eyepieceFocal_->value();
  e.apparentFieldDeg = apparentField_->value();
  QString problem;
  if (!book_.Store().SaveEyepiece(e, &problem)) {
    status_->setText(problem);
    Messages::Problem(this, problem);
    return;
  }
  eyepieceId_ = e.id;
  status_->setText(QStringLiteral("Saved %1.").arg(QString::fromStdString(e.name)));
  FillLists();
}

void InstrumentsDialog::SaveBarlow() {
  // Works like SaveTelescope, with only a name and a factor.
  Barlow b;
  b.id = barlowId_;
  b.name = barlowName_->text().trimmed().toStdString();
  b.factor = factor_->value();
  QString problem;
  if (!book_.Store().SaveBarlow(b, &problem)) {
    status_->setText(problem);
    Messages::Problem(this, problem);
    return;
  }
  barlowId_ = b.id;
  status_->setText(QStringLiteral("Saved %1.").arg(QString::fromStdString(b.name)));
  FillLists();
}

void InstrumentsDialog::Remove(int table, std::int64_t id) {
  // Id 0 is a profile never saved, so there is nothing in the store to remove.
  if (id == 0) return;
  // Indexed by the number each page passes: 0 for telescopes, 1 for eyepieces, 2 for Barlows.
  static const LogStore::ProfileTable kTables[] = {LogStore::ProfileTable::Telescopes,
                                                   LogStore::ProfileTable::Eyepieces,
                                                   LogStore::ProfileTable::Barlows};
  bool retired = false;
  QString problem;
  // The store decides between deleting and retiring, and reports which through `retired`.
  if (!book_.Store().RemoveProfile(kTables[table], id, &retired, &problem)) {
    status_->setText(problem);
    Messages::Problem(this, problem);
    return;
  }
  status_->setText(retired ? QStringLiteral("Entries name it: it is kept for them and no longer "
                                            "offered for new ones.")
                           : QStringLiteral("Removed."));
  // A deleted profile's id is cleared so FillLists selects nothing and blanks the form. A retired
  // one keeps its id and stays selected, now listed as retired.
  if (!retired) (table == 0 ? telescopeId_ : table == 1 ? eyepieceId_ : barlowId_) = 0;
  FillLists();
}
