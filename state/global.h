#pragma once

#include <string>

#include "state/date_step_counters.h"

// Program-wide state shared by every window, in four groups, written only by its owner (the
// calls in session/session.h); each variable keeps its one name (GLOBAL.CurDay,
// GLOBAL.ObsLatitude, ...), and a handler that needs one group can be given just that. A variable
// that was never written reads as 0 or as empty text, so every flag test for 1 fails until
// something sets it.

// The date shown and its ephemeris.
struct ShownDate : DateStepCounters {
  int CalcYear = 0;  // year of the date being computed

  int EphemerisShown = 0;  // 1 once an ephemeris is on the panel; Clear sets 0
  double AgeDay = 0.0;     // whole-day age that picks the phase picture (tenths below one day)
  std::string PhaseFolder;
};

// What the map shows and what is selected on it.
struct MapSelectionState {
  std::string SelectedImagePath;  // full path of the selected feature's close-up
  int MapLocked = 0;              // 1 while a regional map or a close-up is shown
  int OverlayReset = 0;           // 1 right after a full Clear
  int CloseUpOpen = 0;            // 1 while the close-up window is loaded
  std::string HoverFeatureName;
  std::string CaptionKey;
  // Name of a feature found by name that is no table row, while the panel shows it; Clear
  // empties it.
  std::string LocatedFeatureName;
  // Name of the selected feature while its close-up is loaded; "" otherwise.
  std::string SelectedFeatureName;
  // 1..12 while a regional map picked in the overlays is shown; 0 otherwise.
  int RegionalMapNumber = 0;
};

// The Options window's choices.
struct ProgramOptions {
  int TenDegreeLines = 0;
  int RemoteOnly = 0;
};

// The observer's location as the location dialog stored it.
struct ObserverLocation {
  int LocateCancelled = 0;
  std::string ObsLatitude;        // signed decimal degrees as text, "" when none stored
  std::string ObsLongitude;       // as text; a working fraction of a turn after Rise/Set
  std::string ObsTimeZone;        // hours to add to local clock time to reach UT, as text
  std::string ObsLongitudeSaved;  // copy of ObsLongitude taken at a successful OK
  std::string LocationName;
  std::string ObsZoneId;  // IANA zone of a place picked from the list unchanged, else ""
};

struct Global : ShownDate, MapSelectionState, ProgramOptions, ObserverLocation {};

extern Global GLOBAL;

// Back to "no value" everywhere; for tests and a fresh start.
void ResetGlobal();
