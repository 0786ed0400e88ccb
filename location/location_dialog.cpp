/*
 * Builds and runs the Location dialog: three text boxes, an N/S and an E/W option pair, a
 * daylight-saving check box and an editable list of places. FillList reads the zone file and the
 * list once, at construction. PickEntry reads the list again, turns the picked record into a
 * LocationEntry and shows it, and keeps the place name, zone id and entry as picked. Confirm has
 * ConfirmLocation check what the boxes hold now. It then compares that with the picked entry to
 * decide whether the name and zone id go with the place handed to Session. Cancel and the close
 * box end in reject, which flags the cancel and restores the panel's Moon texts.
 */
#include "location/location_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "location/location_list.h"
#include "session/session.h"
#include "settings/remembered_place.h"
#include "settings/settings_store.h"
#include "state/global.h"
#include "time/qt_time.h"
#include "widgets/clock.h"
#include "widgets/control_descriptions.h"
#include "widgets/fonts.h"
#include "widgets/form_controls.h"
#include "widgets/information_panel.h"
#include "widgets/latin1_text.h"
#include "widgets/messages.h"
#include "widgets/program_folder.h"
#include "widgets/twips.h"

namespace {

using Form::MakeButton;
using Form::MakeOption;
using Form::Place;

// Designed geometry, twips.
constexpr int kLeft = 2835;
constexpr int kTop = 2505;
constexpr int kClientWidth = 4725;
constexpr int kClientHeight = 2760;  // room below the list box
// The problem label sits below the list box; once it shows, the dialog grows to 2640 + 510 + 60 =
// 3210 twips tall instead of 2760.
constexpr int kProblemTop = 2640;
constexpr int kProblemHeight = 510;  // two lines of a wrapped path
constexpr int kProblemGap = 60;

// The form's grey; the picked-entry label also uses it as its text colour.
const QColor kFormGrey(192, 192, 192);
const QColor kProblemRed(128, 0, 0);

const char* const kIncorrectEntry = "  Incorrect Entry";
// Said under it when the refused box holds a comma: decimal-comma users type one by habit.
const char* const kDecimalPointExpected = "A decimal point is expected, as in 51.5.";

// Captions take Latin-1 text, are aligned top-left and are set at the designed position given.
QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption, int left, int top,
                  int width, int height) {
  auto* label = new QLabel(QString::fromLatin1(caption), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Place(label, left, top, width, height);
  return label;
}

QLineEdit* MakeBox(QWidget* parent, const char* name, int left, int top, int width, int height) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(QString::fromLatin1(name));
  Place(box, left, top, width, height);
  return box;
}

QFrame* MakeFrame(QWidget* parent, const char* name, int left, int top, int width, int height) {
  auto* frame = new QFrame(parent);
  frame->setObjectName(QString::fromLatin1(name));
  frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
  Place(frame, left, top, width, height);
  return frame;
}

// Clears both options of an exclusive pair, which a click cannot do.
void ClearPair(QRadioButton* first, QRadioButton* second) {
  // An auto-exclusive button ignores setChecked(false) while it is the checked one of its group,
  // so exclusivity is switched off for the change and back on afterwards.
  for (QRadioButton* option : {first, second}) {
    option->setAutoExclusive(false);
    option->setChecked(false);
    option->setAutoExclusive(true);
  }
}

}  // namespace

LocationDialog::LocationDialog(InformationPanel& panel, QWidget* parent)
    : QDialog(parent), panel_(panel) {
  // The form and its controls keep the designed object names (Text1, Option3D1 and so on);
  // DescribeControls is given these same names.
  setObjectName(QStringLiteral("Locate"));
  BuildLayout();
  FillList();
}

void LocationDialog::BuildLayout() {
  setWindowTitle(QStringLiteral("Location"));
  // Fixed size, with a title bar and a close box only; on a QDialog the close box ends in reject,
  // as Cancel does.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setModal(true);
  setFont(Fonts::Window());
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, kFormGrey);
  setPalette(palette);
  setAutoFillBackground(true);

  latitudeCaption = MakeLabel(this, "Label1", "Latitude", 360, 120, 855, 255);
  latitudeBox = MakeBox(this, "Text1", 360, 360, 855, 285);
  longitudeCaption = MakeLabel(this, "Label2", "Longitude", 360, 840, 855, 255);
  longitudeBox = MakeBox(this, "Text2", 360, 1080, 855, 285);
  timeZoneCaption = MakeLabel(this, "Label3", "Time Zone", 360, 1560, 975, 255);
  timeZoneBox = MakeBox(this, "Text3", 1320, 1560, 495, 285);

  northSouthFrame = MakeFrame(this, "Frame2", 1320, 0, 1095, 735);
  northCaption = MakeLabel(northSouthFrame, "Label4", "N", 120, 120, 210, 255);
  northOption = MakeOption(northSouthFrame, "Option3D1", 120, 360, 210, 255);
  southCaption = MakeLabel(northSouthFrame, "Label5", "S", 720, 120, 210, 255);
  southOption = MakeOption(northSouthFrame, "Option3D2", 720, 360, 210, 255);

  eastWestFrame = MakeFrame(this, "Frame1", 1320, 720, 1095, 735);
  eastCaption = MakeLabel(eastWestFrame, "Label6", "E", 120, 120, 210, 255);
  eastOption = MakeOption(eastWestFrame, "Option3D3", 120, 360, 210, 255);
  westCaption = MakeLabel(eastWestFrame, "Label7", "W", 720, 120, 210, 255);
  westOption = MakeOption(eastWestFrame, "Option3D4", 720, 360, 210, 255);

  okButton = MakeButton(this, "Command1", "OK", 3000, 120, 1455, 375);
  cancelButton = MakeButton(this, "Command2", "Cancel", 3000, 600, 1455, 375);
  // Return in a box presses OK through the default button once OK is enabled.
  okButton->setDefault(true);

  daylightSavingCaption = MakeLabel(this, "Label10", "Daylight Saving", 2280, 1800, 1455, 255);
  daylightSavingCheck = new QCheckBox(this);
  daylightSavingCheck->setObjectName(QStringLiteral("Check3D1"));
  Place(daylightSavingCheck, 3960, 1800, 200, 200);

  selectLocationCaption = MakeLabel(this, "Label9", "Select Location:", 360, 2040, 2055, 255);
  placeList = new QComboBox(this);
  placeList->setObjectName(QStringLiteral("Combo1"));
  // Editable so a name can be typed, but NoInsert keeps typed text out of the list, so list
  // indices stay in step with entryTexts_.
  placeList->setEditable(true);
  placeList->setInsertPolicy(QComboBox::NoInsert);
  placeList->setMaxVisibleItems(20);
  // Typing part of a name offers the matching entries; choosing one picks it.
  placeList->completer()->setCompletionMode(QCompleter::PopupCompletion);
  placeList->completer()->setFilterMode(Qt::MatchContains);
  placeList->completer()->setCaseSensitivity(Qt::CaseInsensitive);
  Place(placeList, 360, 2280, 4095, 315);

  // Its text is drawn in the form's grey on the grey form, so the picked entry is held in a
  // control but not seen.
  pickedEntryLabel = MakeLabel(this, "Label8", "", 3000, 1200, 255, 255);
  QPalette hidden = pickedEntryLabel->palette();
  hidden.setColor(QPalette::WindowText, kFormGrey);
  pickedEntryLabel->setPalette(hidden);

  // Hidden until ShowListProblem fills it; it wraps because the message holds a file path.
  ListProblem = MakeLabel(this, "ListProblem", "", 360, kProblemTop, 4095, kProblemHeight);
  ListProblem->setWordWrap(true);
  QPalette problem = ListProblem->palette();
  problem.setColor(QPalette::WindowText, kProblemRed);
  ListProblem->setPalette(problem);
  ListProblem->hide();

  // Tab runs down the boxes, through both option pairs, the check box and the list, then to OK and
  // Cancel.
  setTabOrder(latitudeBox, longitudeBox);
  setTabOrder(longitudeBox, timeZoneBox);
  setTabOrder(timeZoneBox, northOption);
  setTabOrder(northOption, southOption);
  setTabOrder(southOption, eastOption);
  setTabOrder(eastOption, westOption);
  setTabOrder(westOption, daylightSavingCheck);
  setTabOrder(daylightSavingCheck, placeList);
  setTabOrder(placeList, okButton);
  setTabOrder(okButton, cancelButton);
  DescribeControls(
      this, {
                {"Text1", "Latitude", "Degrees north or south, a point before the decimals"},
                {"Text2", "Longitude", "Degrees east or west, a point before the decimals"},
                {"Text3", "Time Zone", "Hours east of Greenwich: 10 for Sydney, -5 for New York"},
                {"Option3D1", "North", "The latitude is north"},
                {"Option3D2", "South", "The latitude is south"},
                {"Option3D3", "East", "The longitude is east"},
                {"Option3D4", "West", "The longitude is west"},
                {"Check3D1", "Daylight Saving", "Daylight saving time is in force"},
                {"Combo1", "Place", "Pick a place from the list to fill the boxes"},
                {"Command1", "", "Keep this place"},
                {"Command2", "", "Close without a place (Esc)"},
            });

  // Position and size come from twips; the size is fixed and is later changed only by
  // ShowListProblem.
  move(Twips::ToPixels(kLeft), Twips::ToPixels(kTop));
  setFixedSize(Twips::Size(kClientWidth, kClientHeight));

  for (QLineEdit* box : {latitudeBox, longitudeBox, timeZoneBox}) {
    connect(box, &QLineEdit::textChanged, this, &LocationDialog::EnableOkWhenComplete);
  }
  // activated fires on a user's choice from the list or the completer popup, not on
  // setCurrentIndex, so FillList's reset picks nothing.
  connect(placeList, qOverload<int>(&QComboBox::activated), this, &LocationDialog::PickEntry);
  connect(okButton, &QPushButton::clicked, this, &LocationDialog::Confirm);
  connect(cancelButton, &QPushButton::clicked, this, &LocationDialog::reject);
}

std::string LocationDialog::ListPath() const {
  return NativePath(ProgramFolder::Join(kListFile));
}

void LocationDialog::FillList() {
  // Without the zone file a pick fills the dialog from the list alone.
  zones_ = ReadLocationZones(NativePath(ProgramFolder::Join(kZoneFile)));
  // This read only supplies the texts shown; PickEntry reads the file again and matches records by
  // entry text, not by this index.
  const LocationList list = ReadLocationList(ListPath());
  if (!list.ok) ShowListProblem(list.error);
  for (const LocationRecord& record : list.records) {
    entryTexts_.push_back(record.EntryText());
    placeList->addItem(Latin1Text(entryTexts_.back()));
  }
  // Nothing starts out picked and the edit text is empty; OK stays disabled until
  // EnableOkWhenComplete sees all three boxes filled.
  placeList->setCurrentIndex(-1);
  placeList->clearEditText();
  okButton->setEnabled(false);
}

void LocationDialog::ShowListProblem(const std::string& error) {
  // The message names the file by its path, which is UTF-8 like every path of the program.
  ListProblem->setText(QString::fromStdString(error) +
                       QStringLiteral(". The location can still be typed."));
  // The text is replaced on every failure, but the label is shown and the dialog grown only on the
  // first one.
  if (!ListProblem->isHidden()) return;
  ListProblem->show();
  setFixedSize(Twips::Size(kClientWidth, kProblemTop + kProblemHeight + kProblemGap));
}

void LocationDialog::PickEntry(int index) {
  // Indices outside the entries read at construction, -1 included, are ignored.
  if (index < 0 || index >= static_cast<int>(entryTexts_.size())) return;
  const std::string picked = entryTexts_[static_cast<std::size_t>(index)];
  pickedEntryLabel->setText(Latin1Text(picked));

  // The file is read again, so the pick shows the list as it is now.
  const LocationList list = ReadLocationList(ListPath());
  if (!list.ok) {
    ShowListProblem(list.error);
    return;
  }
  std::optional<std::size_t> recordIndex;
  for (std::size_t i = 0; i < list.records.size(); ++i) {
    // No break: when several records share the text, the last one wins, as in LastRecordWithEntry.
    if (list.records[i].EntryText() == picked) recordIndex = i;
  }
  // A picked text that is no longer in the file leaves the boxes untouched, though the hidden
  // label already holds it.
  if (!recordIndex) return;
  const LocationRecord& record = list.records[*recordIndex];
  // Starts from what the dialog holds, so an option pair whose letter the record does not name
  // stays as it is.
  LocationEntry entry = EntryFromRecord(record, CurrentEntry());
  // Cleared before the lookup, so a pick without a known zone does not keep the previous pick's
  // zone id.
  pickedZoneId_.clear();
  // The zone is found by the record's position in the list as re-read; ZoneOfRecord gives nothing
  // when the zone file's id count differs from the record count.
  const std::optional<std::string> zoneId = ZoneOfRecord(zones_, list.records.size(), *recordIndex);
  if (const std::optional<QTimeZone> zone = KnownZone(zoneId.value_or(std::string()))) {
    // The list gives the standard offset; the box says whether the clocks are ahead on the
    // shown date.
    pickedZoneId_ = *zoneId;
    entry.daylightSaving = KeepsDaylightTime(
        *zone, shownDate_.IsValid() ? shownDate_ : CalendarDateFromQDate(Clock::Today()));
    // Without a known zone the check box keeps its state, which CurrentEntry already copied into
    // entry.
    daylightSavingCheck->setChecked(entry.daylightSaving);
  }
  ShowEntry(entry);
  // The name, the zone id and the entry as shown are what Confirm later compares against.
  pickedPlaceName_ = record.PlaceName;
  pickedEntry_ = entry;
}

LocationEntry LocationDialog::CurrentEntry() const {
  LocationEntry entry;
  // Latin-1 bytes, matching the byte strings of the list file; ShowEntry converts back with
  // Latin1Text.
  entry.latitudeText = Latin1Bytes(latitudeBox->text());
  entry.longitudeText = Latin1Bytes(longitudeBox->text());
  entry.zoneText = Latin1Bytes(timeZoneBox->text());
  // With neither option checked the pair is None, and ConfirmLocation then gives the coordinate no
  // sign.
  entry.northSouth = northOption->isChecked()   ? NorthSouthChoice::North
                     : southOption->isChecked() ? NorthSouthChoice::South
                                                : NorthSouthChoice::None;
  entry.eastWest = eastOption->isChecked()   ? EastWestChoice::East
                   : westOption->isChecked() ? EastWestChoice::West
                                             : EastWestChoice::None;
  entry.daylightSaving = daylightSavingCheck->isChecked();
  return entry;
}

void LocationDialog::ShowEntry(const LocationEntry& entry) {
  // setText fires textChanged, so a pick that fills all three boxes also enables OK.
  timeZoneBox->setText(Latin1Text(entry.zoneText));
  latitudeBox->setText(Latin1Text(entry.latitudeText));
  longitudeBox->setText(Latin1Text(entry.longitudeText));
  switch (entry.northSouth) {
    case NorthSouthChoice::North:
      northOption->setChecked(true);
      break;
    case NorthSouthChoice::South:
      southOption->setChecked(true);
      break;
    case NorthSouthChoice::None:
      // None means neither option is checked, which setChecked alone cannot bring about for an
      // exclusive pair; hence ClearPair.
      ClearPair(northOption, southOption);
      break;
  }
  switch (entry.eastWest) {
    case EastWestChoice::East:
      eastOption->setChecked(true);
      break;
    case EastWestChoice::West:
      westOption->setChecked(true);
      break;
    case EastWestChoice::None:
      ClearPair(eastOption, westOption);
      break;
  }
}

void LocationDialog::EnableOkWhenComplete() {
  // OK is only ever enabled here, never disabled, so it stays enabled after a box is emptied;
  // Confirm still checks every box.
  if (!latitudeBox->text().isEmpty() && !longitudeBox->text().isEmpty() &&
      !timeZoneBox->text().isEmpty()) {
    okButton->setEnabled(true);
  }
}

void LocationDialog::Confirm() {
  const LocationEntry entry = CurrentEntry();
  // Nothing is stored until all three boxes pass; only the first failing box, in top-to-bottom
  // order, is reported.
  const ConfirmedLocation confirmed = ConfirmLocation(entry);
  if (confirmed.problem != EntryProblem::None) {
    QLineEdit* box = confirmed.problem == EntryProblem::Latitude    ? latitudeBox
                     : confirmed.problem == EntryProblem::Longitude ? longitudeBox
                                                                    : timeZoneBox;
    QString message = QString::fromLatin1(kIncorrectEntry);
    // For example "51,5" adds a second line asking for a decimal point.
    if (box->text().contains(QLatin1Char(',')))
      message += QLatin1Char('\n') + QString::fromLatin1(kDecimalPointExpected);
    Messages::Problem(this, message);
    // The refused box is focused with its text selected, so typing replaces it; the dialog stays
    // open.
    box->setFocus();
    box->selectAll();
    return;
  }

  // The phase-picture folder stays as the Options window left it (the north-up set included).
  Session::ConfirmedPlace place;
  place.latitude = confirmed.ObsLatitude;
  place.longitude = confirmed.ObsLongitude;
  place.timeZone = confirmed.ObsTimeZone;

  // The name belongs to the place only while the entry is still what the pick put there;
  // daylight saving is not part of the place.
  LocationEntry asPicked = entry;
  // Daylight saving is taken from the pick, so toggling the check box alone keeps the place's
  // name.
  asPicked.daylightSaving = pickedEntry_.daylightSaving;
  place.name = pickedPlaceName_ && asPicked == pickedEntry_ ? *pickedPlaceName_ : std::string();
  // The real clock only for the place exactly as picked; anything typed keeps its offset.
  place.zoneId = entry == pickedEntry_ ? pickedZoneId_ : std::string();
  Session::PlaceConfirmed(place);

  panel_.SetLine(PanelWriter::Location, 2,
                 Latin1Text(CoordinatesLine(confirmed.latitudeDeg, confirmed.longitudeDeg)));
  // Read from GLOBAL after Session::PlaceConfirmed; the place is remembered in the program
  // settings only when PlaceOf yields one.
  if (const std::optional<RememberedPlace> place = PlaceOf(GLOBAL))
    RememberPlace(SettingsStore::Program(), *place);
  QDialog::accept();
}

void LocationDialog::reject() {
  // Flags the cancel and restores the Moon texts before closing; the stored location is not
  // touched here.
  Session::LocateCancelled();
  panel_.ShowMoonFacts();
  QDialog::reject();
}
