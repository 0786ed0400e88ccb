#pragma once

#include <string>

#include "state/date_step_counters.h"

// The only way below the main window to change the program-wide state: one call per event,
// named for what happened, grouped by the surface that owns it. Everything else reads GLOBAL.
namespace Session {

// The shown date and its ephemeris (the date controls, Rise/Set).
void EphemerisShown();
void DateShown(int day, int month, int year);
void StepCountersChanged(const DateStepCounters& counters);
void EphemerisComputed(int calcYear, double ageDay);

// The map and what is selected on it (hover and selection, the close-up, the overlays).
void FeatureHovered(const std::string& name);
void FeatureSelected(const std::string& closeUpPath);
void MapLocked();
void CloseUpOpened();
void CaptionRead(const std::string& key);
void CloseUpClosed();
void OverlayDrawn();
void LocatedShown(const std::string& name);
void LocatedEnded();
// "Clear" back to the whole map with nothing selected and no ephemeris shown.
void MapCleared();

// The observer's place (the location dialog, Rise/Set).
struct ConfirmedPlace {
  std::string latitude, longitude, timeZone;  // as the dialog's texts
  std::string name;                           // "" unless picked from the list unchanged
  std::string zoneId;                         // IANA zone, "" unless picked unchanged
};
void PlaceConfirmed(const ConfirmedPlace& place);
void LocateCancelled();
// Rise/Set keeps the longitude as a working fraction of a turn until the next press.
void RiseSetComputed(const std::string& longitudeTurnText, int calcYear);

}  // namespace Session
