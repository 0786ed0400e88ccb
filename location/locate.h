#pragma once

#include <QDate>
#include <QDialog>
#include <optional>
#include <string>
#include <vector>

#include "location/location_entry.h"
#include "location/location_zones.h"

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
class Locate : public QDialog {
  Q_OBJECT

 public:
  explicit Locate(InformationPanel& panel, QWidget* parent = nullptr);

  // The list file's path in table form.
  static constexpr const char* kListFile = "\\data\\latlong.dat";
  // Beside it: each listed place's time zone (location/location_zones.h).
  static constexpr const char* kZoneFile = "\\data\\latzone.dat";

  QLabel* Label1 = nullptr;  // "Latitude"
  QLineEdit* Text1 = nullptr;
  QLabel* Label2 = nullptr;  // "Longitude"
  QLineEdit* Text2 = nullptr;
  QLabel* Label3 = nullptr;  // "Time Zone"
  QLineEdit* Text3 = nullptr;
  QFrame* Frame2 = nullptr;  // N / S
  QLabel* Label4 = nullptr;
  QRadioButton* Option3D1 = nullptr;  // N
  QLabel* Label5 = nullptr;
  QRadioButton* Option3D2 = nullptr;  // S
  QFrame* Frame1 = nullptr;           // E / W
  QLabel* Label6 = nullptr;
  QRadioButton* Option3D3 = nullptr;  // E
  QLabel* Label7 = nullptr;
  QRadioButton* Option3D4 = nullptr;  // W
  QPushButton* Command1 = nullptr;    // OK
  QPushButton* Command2 = nullptr;    // Cancel
  QLabel* Label10 = nullptr;          // "Daylight Saving"
  QCheckBox* Check3D1 = nullptr;
  QLabel* Label9 = nullptr;  // "Select Location:"
  QComboBox* Combo1 = nullptr;
  QLabel* Label8 = nullptr;       // the picked entry's text, unreadable on purpose
  QLabel* ListProblem = nullptr;  // which list file could not be read, when one could not

  // What the boxes and options hold now.
  LocationEntry CurrentEntry() const;

  // Picks list entry `index` as a click on it does.
  void PickEntry(int index);

  // The date a pick's daylight saving is judged on (the main window's date); today unless set.
  void SetShownDate(const QDate& date) { shownDate_ = date; }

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
  QDate shownDate_;
  LocationEntry pickedEntry_;  // the boxes and options as the last pick left them
};
