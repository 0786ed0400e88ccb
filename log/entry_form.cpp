/*
 * Edits one log entry in a dialog. The constructor picks the entry's zone, Build lays out and
 * wires the widgets, and Fill copies the entry in. Each edit that can change the figures runs
 * ShowFigures, which rebuilds an entry through Gathered, works out its Moon and Sun figures and
 * shows them with the magnification. Times are edited as the zone's wall clock, held in UTC
 * date-time editors, and turned back into instants when gathered. accept gathers once more, checks
 * the entry, opens the book, copies the picture if asked, and adds or updates the entry, emitting
 * EntrySaved only after a save succeeds.
 */
#include "log/entry_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>
#include <cmath>

#include "log/instruments_dialog.h"
#include "log/log_book.h"
#include "log/log_store.h"
#include "text/number_text.h"
#include "time/qt_time.h"
#include "widgets/control_descriptions.h"
#include "widgets/messages.h"

namespace {

// The wall clock of a zone, held as if it were UTC: the editor shows it as it stands.
QDateTime Wall(Instant instant, const QTimeZone& zone) {
  // The editors run in UTC, so a wall clock stored as UTC is shown without conversion: 20:00 in
  // the zone appears as 20:00 whatever the desktop's zone.
  const QDateTime local = ToQDateTime(instant, zone);
  return QDateTime(local.date(), local.time(), Qt::UTC);
}

Instant FromWall(const QDateTime& wall, const QTimeZone& zone) {
  // Reads the editor's date and time as the zone's clock; the editor's own UTC spec is dropped.
  return InstantFromQDateTime(QDateTime(wall.date(), wall.time(), zone));
}

QString Number(double value, int decimals) {
  // NaN and infinities, such as figures not worked out, are shown as "?".
  return std::isfinite(value) ? QString::fromStdString(FixedNumberText(value, decimals))
                              : QStringLiteral("?");
}

QDateTimeEdit* ClockEdit(QWidget* parent, const char* name) {
  auto* edit = new QDateTimeEdit(parent);
  edit->setObjectName(QString::fromLatin1(name));
  // Kept in UTC to match what Wall gives and what FromWall reads.
  edit->setTimeSpec(Qt::UTC);
  edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm"));
  edit->setCalendarPopup(true);
  // The C locale keeps digits and separators the same whatever the desktop's locale.
  edit->setLocale(QLocale::c());
  edit->setDateTimeRange(QDateTime(QDate(1, 1, 2), QTime(0, 0), Qt::UTC),
                         QDateTime(QDate(9999, 12, 30), QTime(23, 59), Qt::UTC));
  return edit;
}

QDoubleSpinBox* DegreesBox(QWidget* parent, const char* name, double limit) {
  auto* box = new QDoubleSpinBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setLocale(QLocale::c());
  box->setRange(-limit, limit);
  box->setDecimals(4);
  box->setSingleStep(0.1);
  return box;
}

}  // namespace

// An unknown or empty zone id falls back to UTC. Build must run before Fill, because Fill writes
// into the widgets that Build creates.
EntryForm::EntryForm(LogBook& book, LogEntry entry, QWidget* parent)
    : QDialog(parent), book_(book), before_(std::move(entry)) {
  setObjectName(QStringLiteral("LogEntryForm"));
  // An id of 0 marks an entry not yet in the store; accept uses the same test to choose between
  // adding and updating.
  setWindowTitle(before_.id == 0 ? QStringLiteral("New log entry") : QStringLiteral("Log entry"));
  zone_ = QTimeZone(before_.zoneId.c_str());
  if (!zone_.isValid()) zone_ = QTimeZone::utc();
  Build();
  Fill(before_);
}

void EntryForm::Build() {
  auto* outer = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  outer->addLayout(form);

  auto* when = new QHBoxLayout;
  // ClockEdit gives both editors the same UTC spec, format and range, so start and end compare
  // directly.
  start_ = ClockEdit(this, "LogEntryStart");
  hasEnd_ = new QCheckBox(QStringLiteral("to"), this);
  hasEnd_->setObjectName(QStringLiteral("LogEntryHasEnd"));
  end_ = ClockEdit(this, "LogEntryEnd");
  zoneLabel_ = new QLabel(this);
  zoneLabel_->setObjectName(QStringLiteral("LogEntryZone"));
  when->addWidget(start_);
  when->addWidget(hasEnd_);
  when->addWidget(end_);
  when->addWidget(zoneLabel_, 1);
  form->addRow(QStringLiteral("When"), when);

  auto* where = new QHBoxLayout;
  placeName_ = new QLineEdit(this);
  placeName_->setObjectName(QStringLiteral("LogEntryPlaceName"));
  placeName_->setMaxLength(static_cast<int>(kLongestPlaceNameChars));
  placeName_->setPlaceholderText(QStringLiteral("Place"));
  latitude_ = DegreesBox(this, "LogEntryLatitude", 90);
  longitude_ = DegreesBox(this, "LogEntryLongitude", 180);
  where->addWidget(placeName_, 1);
  where->addWidget(new QLabel(QStringLiteral("lat"), this));
  where->addWidget(latitude_);
  where->addWidget(new QLabel(QStringLiteral("lon"), this));
  where->addWidget(longitude_);
  form->addRow(QStringLiteral("Where"), where);

  auto* with = new QHBoxLayout;
  telescope_ = new QComboBox(this);
  telescope_->setObjectName(QStringLiteral("LogEntryTelescope"));
  eyepiece_ = new QComboBox(this);
  eyepiece_->setObjectName(QStringLiteral("LogEntryEyepiece"));
  barlow_ = new QComboBox(this);
  barlow_->setObjectName(QStringLiteral("LogEntryBarlow"));
  power_ = new QLabel(this);
  power_->setObjectName(QStringLiteral("LogEntryPower"));
  auto* instruments = new QPushButton(QStringLiteral("Instruments..."), this);
  instruments->setObjectName(QStringLiteral("LogEntryInstruments"));
  // These buttons are not auto-default, so none of them becomes the dialog's default button for
  // Enter.
  instruments->setAutoDefault(false);
  with->addWidget(telescope_, 1);
  with->addWidget(eyepiece_, 1);
  with->addWidget(barlow_);
  with->addWidget(power_);
  with->addWidget(instruments);
  form->addRow(QStringLiteral("With"), with);

  auto* sky = new QHBoxLayout;
  seeing_ = new QComboBox(this);
  seeing_->setObjectName(QStringLiteral("LogEntrySeeing"));
  // The dash item carries 0, meaning no rating. Rating s sits at index s, which Fill relies on
  // when it sets the index from the value.
  seeing_->addItem(QStringLiteral("\u2014"), 0);
  static const char* const kSeeing[] = {"I  perfect", "II  good", "III  moderate", "IV  poor",
                                        "V  very bad"};
  // kSeeing needs one text for each rating up to kWorstSeeing.
  for (int s = 1; s <= kWorstSeeing; ++s) seeing_->addItem(QString::fromLatin1(kSeeing[s - 1]), s);
  transparency_ = new QComboBox(this);
  transparency_->setObjectName(QStringLiteral("LogEntryTransparency"));
  transparency_->addItem(QStringLiteral("\u2014"), 0);
  static const char* const kTransparency[] = {"1  poor", "2  fair", "3  average", "4  good",
                                              "5  excellent"};
  for (int t = 1; t <= kBestTransparency; ++t)
    transparency_->addItem(QString::fromLatin1(kTransparency[t - 1]), t);
  sky->addWidget(new QLabel(QStringLiteral("Seeing"), this));
  sky->addWidget(seeing_);
  sky->addWidget(new QLabel(QStringLiteral("Transparency"), this));
  sky->addWidget(transparency_);
  sky->addStretch(1);
  form->addRow(QStringLiteral("Sky"), sky);

  auto* features = new QVBoxLayout;
  auto* add = new QHBoxLayout;
  featureBox_ = new QLineEdit(this);
  featureBox_->setObjectName(QStringLiteral("LogEntryFeatureBox"));
  featureBox_->setPlaceholderText(QStringLiteral("Type a feature's name"));
  featureBox_->setMaxLength(200);
  auto* addFeature = new QPushButton(QStringLiteral("Add"), this);
  addFeature->setObjectName(QStringLiteral("LogEntryAddFeature"));
  addFeature->setAutoDefault(false);
  auto* removeFeature = new QPushButton(QStringLiteral("Remove"), this);
  removeFeature->setObjectName(QStringLiteral("LogEntryRemoveFeature"));
  removeFeature->setAutoDefault(false);
  add->addWidget(featureBox_, 1);
  add->addWidget(addFeature);
  add->addWidget(removeFeature);
  featureList_ = new QListWidget(this);
  featureList_->setObjectName(QStringLiteral("LogEntryFeatures"));
  featureList_->setMaximumHeight(90);
  features->addLayout(add);
  features->addWidget(featureList_);
  form->addRow(QStringLiteral("Features"), features);

  notes_ = new QPlainTextEdit(this);
  notes_->setObjectName(QStringLiteral("LogEntryNotes"));
  // Tab moves on to the next control instead of typing a tab into the notes.
  notes_->setTabChangesFocus(true);
  form->addRow(QStringLiteral("Notes"), notes_);

  auto* picture = new QHBoxLayout;
  picture_ = new QLineEdit(this);
  picture_->setObjectName(QStringLiteral("LogEntryPicture"));
  picture_->setPlaceholderText(QStringLiteral("A picture or sketch (a file)"));
  auto* choose = new QPushButton(QStringLiteral("Choose..."), this);
  choose->setObjectName(QStringLiteral("LogEntryChoosePicture"));
  choose->setAutoDefault(false);
  copyPicture_ = new QCheckBox(QStringLiteral("Copy into the log's folder"), this);
  copyPicture_->setObjectName(QStringLiteral("LogEntryCopyPicture"));
  picture->addWidget(picture_, 1);
  picture->addWidget(choose);
  picture->addWidget(copyPicture_);
  form->addRow(QStringLiteral("Picture"), picture);

  figures_ = new QLabel(this);
  figures_->setObjectName(QStringLiteral("LogEntryFigures"));
  figures_->setWordWrap(true);
  // The figures are selectable so that they can be copied out.
  figures_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  form->addRow(QStringLiteral("The Moon"), figures_);
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("LogEntryStatus"));
  status_->setWordWrap(true);
  outer->addWidget(status_);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->setObjectName(QStringLiteral("LogEntryButtons"));
  outer->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &EntryForm::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &EntryForm::reject);

  // The box offers every feature by name; namesakes add where they are.
  const std::vector<NamedFeature>& all = book_.Features().Features();
  // Counts each name first, so that only names occurring more than once get coordinates.
  QHash<QString, int> times;
  for (const NamedFeature& f : all) ++times[QString::fromStdString(f.name)];
  QStringList offered;
  for (std::size_t i = 0; i < all.size(); ++i) {
    QString text = QString::fromStdString(all[i].name);
    // Namesakes get their latitude and longitude to one decimal: two features named Alpha become
    // "Alpha (10.0, 5.0)" and "Alpha (-3.2, 40.1)".
    if (times.value(text) > 1)
      text += QStringLiteral(" (%1, %2)").arg(Number(all[i].latDeg, 1), Number(all[i].lonDeg, 1));
    // If two namesakes round to the same text, the first keeps it and the second is not offered.
    if (offered_.contains(text)) continue;
    // offered_ maps each offered text to the feature's index in the catalogue; both the completer
    // and typed names use it.
    offered_.insert(text, i);
    offered << text;
  }
  offered.sort(Qt::CaseInsensitive);
  auto* completer = new QCompleter(new QStringListModel(offered, this), this);
  completer->setCaseSensitivity(Qt::CaseInsensitive);
  // Matches anywhere in the text, not only at the start.
  completer->setFilterMode(Qt::MatchContains);
  completer->setMaxVisibleItems(12);
  featureBox_->setCompleter(completer);
  connect(completer, qOverload<const QString&>(&QCompleter::activated), this,
          [this](const QString& text) {
            // Choosing from the popup adds the feature at once and empties the box; a text not in
            // offered_ is ignored.
            if (const auto found = offered_.find(text); found != offered_.end()) {
              AddFeature(found.value());
              featureBox_->clear();
            }
          });
  connect(featureBox_, &QLineEdit::returnPressed, this, &EntryForm::AddTypedFeature);
  connect(addFeature, &QPushButton::clicked, this, &EntryForm::AddTypedFeature);
  connect(removeFeature, &QPushButton::clicked, this, [this] {
    const int row = featureList_->currentRow();
    if (row < 0 || row >= static_cast<int>(features_.size())) return;
    // features_ and featureList_ rows are kept in step, so one row number removes from both.
    features_.erase(features_.begin() + row);
    delete featureList_->takeItem(row);
    ShowFigures();
  });
  // The end editor is usable only while the box is ticked; Fill sets its first state.
  connect(hasEnd_, &QCheckBox::toggled, end_, &QWidget::setEnabled);
  connect(start_, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& to) {
    // The end keeps its distance from the start: moving a night moves all of it.
    const qint64 moved = shownStart_.secsTo(to);
    shownStart_ = to;
    if (moved != 0) {
      // Blocked so that the end's own signal does not run ShowFigures before this handler runs it
      // once below.
      const QSignalBlocker quiet(end_);
      end_->setDateTime(end_->dateTime().addSecs(moved));
    }
    ShowFigures();
  });
  connect(end_, &QDateTimeEdit::dateTimeChanged, this, &EntryForm::ShowFigures);
  // Any change that can alter the Moon figures or the magnification redraws them.
  for (QDoubleSpinBox* box : {latitude_, longitude_})
    connect(box, &QDoubleSpinBox::valueChanged, this, &EntryForm::ShowFigures);
  for (QComboBox* box : {telescope_, eyepiece_, barlow_})
    connect(box, &QComboBox::currentIndexChanged, this, &EntryForm::ShowFigures);
  connect(choose, &QPushButton::clicked, this, &EntryForm::ChoosePicture);
  connect(instruments, &QPushButton::clicked, this, &EntryForm::OpenInstruments);

  // The first text of each row matches an objectName set above.
  DescribeControls(
      this,
      {
          {"LogEntryStart", "Start", "When the observation began, in the place's clock"},
          {"LogEntryHasEnd", "Has an end", "Tick to give when the observation ended"},
          {"LogEntryEnd", "End", "When the observation ended, in the place's clock"},
          {"LogEntryPlaceName", "Place", "The name of the place"},
          {"LogEntryLatitude", "Latitude", "Degrees north, negative south"},
          {"LogEntryLongitude", "Longitude", "Degrees east, negative west"},
          {"LogEntryTelescope", "Telescope", "The telescope or binoculars used"},
          {"LogEntryEyepiece", "Eyepiece", "The eyepiece used"},
          {"LogEntryBarlow", "Barlow", "A Barlow lens or focal reducer, if any"},
          {"LogEntryPower", "Magnification", "What the telescope, eyepiece and Barlow give"},
          {"LogEntryInstruments", "", "Add or change telescopes, eyepieces and Barlow lenses"},
          {"LogEntrySeeing", "Seeing", "Antoniadi's scale: I perfect to V very bad"},
          {"LogEntryTransparency", "Transparency", "1 poor to 5 excellent"},
          {"LogEntryFeatureBox", "Feature", "Type a feature's name and press Enter to add it"},
          {"LogEntryAddFeature", "", "Add the feature typed"},
          {"LogEntryRemoveFeature", "", "Remove the feature selected in the list"},
          {"LogEntryFeatures", "Features seen", "The features this entry records"},
          {"LogEntryNotes", "Notes", "What was seen"},
          {"LogEntryPicture", "Picture", "A picture or sketch file of this observation"},
          {"LogEntryChoosePicture", "", "Choose a picture or sketch file"},
          {"LogEntryCopyPicture", "", "Keep a copy of the picture beside the log"},
          {"LogEntryFigures", "The Moon", "The Moon's figures at the start, for the place"},
      });
  resize(720, 560);
}

void EntryForm::Fill(const LogEntry& e) {
  {
    // Blocked so that setting the start does not run the handler that moves the end; shownStart_
    // then takes the shown value, so later moves are measured from it.
    const QSignalBlocker quiet(start_);
    start_->setDateTime(Wall(e.start, zone_));
    shownStart_ = start_->dateTime();
  }
  hasEnd_->setChecked(e.end.has_value());
  end_->setEnabled(e.end.has_value());
  // With no end, the editor is primed at the start plus 1800 seconds, half an hour, for when the
  // box is ticked.
  end_->setDateTime(Wall(e.end.value_or(e.start.PlusSeconds(1800)), zone_));
  zoneLabel_->setText(QString::fromUtf8(zone_.id()));
  placeName_->setText(QString::fromStdString(e.placeName));
  latitude_->setValue(e.site.latitudeDeg);
  longitude_->setValue(e.site.longitudeDeg);
  // Clamped so that a stored rating out of range selects the dash, or the worst or best item,
  // instead of no item.
  seeing_->setCurrentIndex(std::clamp(e.seeing, 0, kWorstSeeing));
  transparency_->setCurrentIndex(std::clamp(e.transparency, 0, kBestTransparency));
  notes_->setPlainText(QString::fromStdString(e.notes));
  picture_->setText(QString::fromStdString(e.picture));
  features_.clear();
  featureList_->clear();
  for (const LoggedFeature& f : e.features) {
    features_.push_back(f);
    featureList_->addItem(QString::fromStdString(book_.Features().DisplayName(f)));
  }
  // Instruments and figures come last, since ShowFigures reads the widgets filled above.
  FillInstruments(e);
  ShowFigures();
}

void EntryForm::FillInstruments(const LogEntry& e) {
  const InstrumentIndex& instruments = book_.Instruments();
  // Each box starts with a none item whose data is an invalid QVariant, which Gathered reads back
  // as no id.
  const auto fill = [](QComboBox* box, const auto& profiles, const std::optional<std::int64_t>& id,
                       const QString& none) {
    // Blocked so that refilling does not run ShowFigures once per item.
    const QSignalBlocker quiet(box);
    box->clear();
    box->addItem(none, QVariant());
    for (const auto& p : profiles) {
      // A retired profile only for the entry that names it.
      if (p.retired && (!id || *id != p.id)) continue;
      box->addItem(QString::fromStdString(p.name), static_cast<qlonglong>(p.id));
    }
    // findData gives -1 when the id is not in the list; max turns that into the none item.
    box->setCurrentIndex(std::max(0, id ? box->findData(static_cast<qlonglong>(*id)) : 0));
  };
  fill(telescope_, instruments.Telescopes(), e.telescopeId, QStringLiteral("(no telescope)"));
  fill(eyepiece_, instruments.Eyepieces(), e.eyepieceId, QStringLiteral("(no eyepiece)"));
  fill(barlow_, instruments.Barlows(), e.barlowId, QStringLiteral("(no Barlow)"));
}

void EntryForm::AddFeature(std::size_t index) {
  // An index outside the catalogue is ignored.
  if (index >= book_.Features().Features().size()) return;
  const LoggedFeature logged = book_.Features().Logged(index);
  for (const LoggedFeature& f : features_) {
    // A feature already listed, matched by key, is not added twice.
    if (f.key == logged.key) return;
  }
  features_.push_back(logged);
  featureList_->addItem(QString::fromStdString(book_.Features().DisplayName(logged)));
  ShowFigures();
}

void EntryForm::AddTypedFeature() {
  const QString text = featureBox_->text().trimmed();
  if (text.isEmpty()) return;
  std::optional<std::size_t> index;
  // The exact offered text is tried first, so a namesake's text with coordinates picks that one
  // feature; failing that, the catalogue's Find is asked with the plain text.
  if (const auto found = offered_.find(text); found != offered_.end()) index = found.value();
  if (!index) index = book_.Features().Find(text.toStdString());
  if (!index) {
    // Only the first 80 characters of the typed text are quoted back.
    status_->setText(QStringLiteral("No feature is called \"%1\".").arg(text.left(80)));
    return;
  }
  status_->clear();
  AddFeature(*index);
  featureBox_->clear();
}

LogEntry EntryForm::Gathered(QString* problem) const {
  // Starts from the entry as it came in, so fields the form does not show, such as its id, carry
  // through.
  LogEntry e = before_;
  // The editors' wall clocks are read in the entry's zone, as Wall wrote them.
  e.start = FromWall(start_->dateTime(), zone_);
  // An unticked box means no end, whatever the end editor shows.
  e.end = hasEnd_->isChecked() ? std::optional(FromWall(end_->dateTime(), zone_)) : std::nullopt;
  e.site = {latitude_->value(), longitude_->value()};
  e.placeName = placeName_->text().trimmed().toStdString();
  e.zoneId = zone_.id().toStdString();
  const auto id = [](const QComboBox* box) -> std::optional<std::int64_t> {
    const QVariant data = box->currentData();
    if (!data.isValid()) return std::nullopt;
    return data.toLongLong();
  };
  e.telescopeId = id(telescope_);
  e.eyepieceId = id(eyepiece_);
  e.barlowId = id(barlow_);
  const std::optional<EyepieceView> view = book_.Instruments().ViewOf(e);
  // Instruments whose figures give no magnification keep the one the entry had.
  if (view)
    e.magnification = view->magnification;
  else if (e.telescopeId != before_.telescopeId || e.eyepieceId != before_.eyepieceId ||
           e.barlowId != before_.barlowId)
    e.magnification = 0;
  // Each rating's item data is its value, 0 for the dash.
  e.seeing = seeing_->currentData().toInt();
  e.transparency = transparency_->currentData().toInt();
  e.features = features_;
  e.notes = notes_->toPlainText().toStdString();
  e.picture = picture_->text().trimmed().toStdString();
  // WorkOut runs before the check, so the entry returned and shown carries figures for the values
  // just read.
  book_.WorkOut(e);
  // The problem text is empty when EntryProblem finds none; accept tests that emptiness.
  if (problem) *problem = QString::fromStdString(EntryProblem(e));
  return e;
}

void EntryForm::ShowFigures() {
  QString problem;
  // Each redraw gathers a full entry, so the shown figures follow the current widgets.
  const LogEntry e = Gathered(&problem);
  const EntryFigures& f = e.figures;
  QString text = QStringLiteral(
                     "Colongitude %1\u00B0, %2 % lit, age %3 days, libration %4\u00B0 "
                     "lat %5\u00B0 lon, altitude %6\u00B0")
                     .arg(Number(f.colongitudeDeg, 2), Number(100 * f.illuminatedFraction, 1),
                          Number(f.ageDays, 2), Number(f.librationLatDeg, 2),
                          Number(f.librationLonDeg, 2), Number(f.moonAltitudeDeg, 1));
  QStringList suns;
  for (const LoggedFeature& feature : e.features) {
    // Features the catalogue has no place for keep a non-finite altitude and are left out.
    if (std::isfinite(feature.sunAltitudeDeg))
      suns << QStringLiteral("%1 %2\u00B0")
                  .arg(QString::fromStdString(book_.Features().DisplayName(feature)),
                       Number(feature.sunAltitudeDeg, 1));
  }
  if (!suns.isEmpty()) text += QStringLiteral(". Sun over ") + suns.join(QStringLiteral(", "));
  figures_->setText(text);
  const std::optional<EyepieceView> view = book_.Instruments().ViewOf(e);
  // With instruments that give a view, shows the magnification and the true field in arcminutes;
  // otherwise shows the entry's own magnification when it is above 0; otherwise shows nothing.
  power_->setText(
      view ? QStringLiteral("%1x, field %2\u2032")
                 .arg(Number(view->magnification, 0), Number(view->trueFieldDeg * 60, 0))
           : (e.magnification > 0 ? Number(e.magnification, 0) + QLatin1Char('x') : QString()));
}

void EntryForm::ChoosePicture() {
  const QString path = QFileDialog::getOpenFileName(
      this, QStringLiteral("Picture or sketch"), picture_->text(),
      QStringLiteral(
          "Pictures (*.png *.jpg *.jpeg *.tif *.tiff *.bmp *.fits *.fit);;All files (*)"));
  // Cancelling gives an empty path and leaves the text as it was.
  if (!path.isEmpty()) picture_->setText(path);
}

void EntryForm::OpenInstruments() {
  QString problem;
  // The book must be open before the instruments dialog can use it.
  if (!book_.Open(&problem)) {
    Messages::Problem(this, problem);
    return;
  }
  InstrumentsDialog dialog(book_, this);
  dialog.exec();
  // The lists again, keeping what is chosen.
  QString ignored;
  // Refilling from a gathered entry keeps the chosen ids selected after the lists change, retired
  // ones included.
  FillInstruments(Gathered(&ignored));
  ShowFigures();
}

void EntryForm::accept() {
  QString problem;
  LogEntry e = Gathered(&problem);
  // A problem stops the save and keeps the dialog open; it is shown both in the status line and in
  // a message.
  if (!problem.isEmpty()) {
    status_->setText(problem);
    Messages::Problem(this, problem);
    return;
  }
  QString why;
  if (!book_.Open(&why)) {
    Messages::Problem(this, why);
    return;
  }
  // The copy is made before saving, so the entry stores the copy's path.
  if (copyPicture_->isChecked() && !e.picture.empty()) {
    const QString copy = book_.Store().CopyPicture(QString::fromStdString(e.picture), &why);
    if (copy.isEmpty()) {
      Messages::Problem(this, why);
      return;
    }
    e.picture = copy.toStdString();
    picture_->setText(copy);
    // Unticked and shown, so that a retry after a failed save does not copy the picture again.
    copyPicture_->setChecked(false);
  }
  // An id of 0 adds a new entry; any other id updates the stored one.
  const bool saved =
      e.id == 0 ? book_.Store().AddEntry(e, &why) : book_.Store().UpdateEntry(e, &why);
  if (!saved) {
    // Everything typed stays in the form, to try again or copy out.
    status_->setText(why);
    Messages::Problem(this, why);
    return;
  }
  saved_ = e;
  // Emitted with the entry as it came in and as it was saved, only after the store accepted it.
  emit EntrySaved(before_, saved_);
  QDialog::accept();
}
