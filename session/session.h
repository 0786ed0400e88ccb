#pragma once

#include <QObject>
#include <QTimeZone>
#include <string>

#include "ephemeris/precise_moon.h"
#include "state/date_step_counters.h"
#include "state/global.h"

// The owner of the program-wide state (GLOBAL): one call per event, named for what happened,
// grouped by the surface that owns it. Each call writes GLOBAL and then tells the listeners
// through Session::Events(); windows read GLOBAL, or the parsed views below, and never write
// it themselves.

// What changed, for windows that follow the session. A signal fires after GLOBAL holds the
// new values.
class SessionEvents : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

 signals:
  // The shown date, its step counters or its ephemeris.
  void DateChanged();
  // Hover, selection, a feature found by name, a regional map, the close-up, Clear.
  void SelectionChanged();
  // The stored place: confirmed, restored or cleared.
  void PlaceChanged();
  // The Options window's choices.
  void OptionsChanged();
};

namespace Session {

SessionEvents& Events();

// The shown date and its ephemeris (the date controls, Rise/Set, start-up).
void EphemerisShown();
void DateShown(int day, int month, int year);
// Start-up: the shown date is today, and the year computed is today's.
void TodayShown(int day, int month, int year);
void StepCountersChanged(const DateStepCounters& counters);
void EphemerisComputed(int calcYear, double ageDay);

// The map and what is selected on it (hover and selection, the close-up, the overlays).
void FeatureHovered(const std::string& name);
void FeatureSelected(const std::string& name, const std::string& closeUpPath);
void RegionalMapShown(int number);
void CloseUpOpened();
void CaptionRead(const std::string& key);
void CloseUpClosed();
// A printed close-up counts as closed for the next print.
void CloseUpPrinted();
void OverlayDrawn();
void LocatedShown(const std::string& name);
void LocatedEnded();
// "Clear" back to the whole map with nothing selected and no ephemeris shown.
void MapCleared();

// What the map shows, in one variant read from GLOBAL.
struct Selection {
  enum class Kind { None, Hovered, Selected, Located, RegionalMap };
  Kind kind = Kind::None;
  std::string featureName;  // the feature hovered, selected or found by name
  std::string closeUpPath;  // the selected feature's close-up
  int regionalMap = 0;      // 1..12 while a regional map chosen in the overlays is shown
};
Selection CurrentSelection();

// The observer's place (the location dialog, Rise/Set, Options).
struct ConfirmedPlace {
  std::string latitude, longitude, timeZone;  // as the dialog's texts
  std::string name;                           // "" unless picked from the list unchanged
  std::string zoneId;                         // IANA zone, "" unless picked unchanged
};
void PlaceConfirmed(const ConfirmedPlace& place);
// The place remembered from the last run, as the settings give it back.
void PlaceRestored(const ObserverLocation& place);
void LocateCancelled();
// Rise/Set keeps the longitude as a working fraction of a turn until the next press.
void RiseSetComputed(const std::string& longitudeTurnText, int calcYear);
// Options' "reset location": the working texts go; the longitude last confirmed stays.
void PlaceCleared();

// The stored place in numbers: the longitude as last confirmed (Rise/Set's working fraction of
// a turn is not a longitude). Read from GLOBAL's texts once per change of them.
struct Place {
  bool stored = false;            // false: no complete place stored; the figures are 0
  ObserverSite site;              // 0 N 0 E with no place stored
  double hoursToUniversal = 0.0;  // added to the local clock to reach UT
  std::string name;               // possibly empty
  std::string zoneId;             // IANA zone of a place picked from the list, else ""
  // The place's clock: its real zone when picked from the list, else the fixed offset; the
  // system's clock with no place stored.
  QTimeZone zone = QTimeZone::systemTimeZone();
};
const Place& StoredPlace();

// The Options window's choices.
void OptionsChosen(bool tenDegreeLines, const std::string& phaseFolder);
void RemoteOnlyChosen(bool remoteOnly);
// The panel's phase pictures at start-up, before any choice.
void PhaseFolderChosen(const std::string& phaseFolder);

}  // namespace Session
