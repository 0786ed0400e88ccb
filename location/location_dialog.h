#pragma once

#include <QDialog>
#include <optional>
#include <string>
#include <vector>

#include "location/location_entry.h"
#include "location/location_zones.h"
#include "time/calendar_date.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class InformationPanel;

// "Location": asks for the observer's latitude, longitude, time zone and daylight saving,
// typed or picked from the location list. OK stores the location in GLOBAL and shows it on
// the information panel; Cancel (and the close box) leaves the stored location alone, flags the
// cancel and puts the fixed Moon texts back. Run it modally with exec(); every opening starts
// afresh.
class LocationDialog : public QDialog {
  Q_OBJECT

 public:
  explicit LocationDialog(InformationPanel& panel, QWidget* parent = nullptr);

  // The list file's path in table form.
  static constexpr const char* kListFile = "\\data\\latlong.dat";
  // Beside it: each listed place's time zone (location/location_zones.h).
  static constexpr const char* kZoneFile = "\\data\\latzone.dat";

  QLabel* latitudeCaption = nullptr;  // "Latitude"
  QLineEdit* latitudeBox = nullptr;
  QLabel* longitudeCaption = nullptr;  // "Longitude"
  QLineEdit* longitudeBox = nullptr;
  QLabel* timeZoneCaption = nullptr;  // "Time Zone"
  QLineEdit* timeZoneBox = nullptr;
  QFrame* northSouthFrame = nullptr;  // N / S
  QLabel* northCaption = nullptr;
  QRadioButton* northOption = nullptr;  // N
  QLabel* southCaption = nullptr;
  QRadioButton* southOption = nullptr;  // S
  QFrame* eastWestFrame = nullptr;      // E / W
  QLabel* eastCaption = nullptr;
  QRadioButton* eastOption = nullptr;  // E
  QLabel* westCaption = nullptr;
  QRadioButton* westOption = nullptr;       // W
  QPushButton* okButton = nullptr;          // OK
  QPushButton* cancelButton = nullptr;      // Cancel
  QLabel* daylightSavingCaption = nullptr;  // "Daylight Saving"
  QCheckBox* daylightSavingCheck = nullptr;
  QLabel* selectLocationCaption = nullptr;  // "Select Location:"
  QComboBox* placeList = nullptr;
  QLabel* pickedEntryLabel = nullptr;  // the picked entry's text, unreadable on purpose
  QLabel* ListProblem = nullptr;       // which list file could not be read, when one could not

  // What the boxes and options hold now.
  LocationEntry CurrentEntry() const;

  // Picks list entry `index` as a click on it does.
  void PickEntry(int index);

  // The date a pick's daylight saving is judged on (the main window's date); today unless set.
  void SetShownDate(const CalendarDate& date) { shownDate_ = date; }

 public slots:
  // OK: checks the entry and stores it, or says "  Incorrect Entry" and stays open.
  void Confirm();
  // Cancel, the close box and Escape.
  void reject() override;

 private:
  void BuildLayout();
  void FillList();
  void ShowEntry(const LocationEntry& entry);
  void EnableOkWhenComplete();
  void ShowListProblem(const std::string& error);
  std::string ListPath() const;

  InformationPanel& panel_;
  std::vector<std::string> entryTexts_;  // the list's entries as the file spells them
  std::optional<std::string> pickedPlaceName_;
  std::string pickedZoneId_;  // the picked place's time zone, when the zone file gives one
  LocationZones zones_;
  CalendarDate shownDate_{0, 0, 0};  // none until the window says
  LocationEntry pickedEntry_;        // the boxes and options as the last pick left them
};
