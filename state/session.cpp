/*
 * Records each program event in GLOBAL by writing only the fields that event changes; no call
 * reads state or checks its arguments. Some events span groups: CloseUpOpened also locks the map,
 * and MapCleared resets the ephemeris flag, selection, locate flag and overlay state together.
 */
#include "state/session.h"

#include "state/global.h"

namespace Session {

void EphemerisShown() {
  GLOBAL.EphemerisShown = 1;
}

void DateShown(int day, int month, int year) {
  GLOBAL.CurDay = day;
  GLOBAL.CurMonth = month;
  GLOBAL.CurYear = year;
}

void StepCountersChanged(const DateStepCounters& counters) {
  // Assigns through the DateStepCounters base, so every counter, the displayed date included, is
  // replaced and ShownDate's own fields stay as they were.
  static_cast<DateStepCounters&>(GLOBAL) = counters;
}

void EphemerisComputed(int calcYear, double ageDay) {
  GLOBAL.CalcYear = calcYear;
  GLOBAL.AgeDay = ageDay;
}

void FeatureHovered(const std::string& name) {
  GLOBAL.HoverFeatureName = name;
}

void FeatureSelected(const std::string& closeUpPath) {
  GLOBAL.SelectedImagePath = closeUpPath;
}

void MapLocked() {
  GLOBAL.MapLocked = 1;
}

void CloseUpOpened() {
  GLOBAL.CloseUpOpen = 1;
  GLOBAL.MapLocked = 1;
}

void CaptionRead(const std::string& key) {
  GLOBAL.CaptionKey = key;
}

void CloseUpClosed() {
  GLOBAL.HoverFeatureName.clear();
  GLOBAL.CaptionKey.clear();
  GLOBAL.CloseUpOpen = 0;
  // MapLocked stays set; only MapCleared unlocks the map.
  GLOBAL.OverlayReset = 0;
}

void OverlayDrawn() {
  GLOBAL.OverlayReset = 0;
}

void LocatedShown(const std::string& name) {
  GLOBAL.LocatedFeatureName = name;
}

void LocatedEnded() {
  GLOBAL.LocatedFeatureName.clear();
}

void MapCleared() {
  GLOBAL.EphemerisShown = 0;
  GLOBAL.SelectedImagePath.clear();
  GLOBAL.CaptionKey.clear();
  GLOBAL.HoverFeatureName.clear();
  GLOBAL.LocateCancelled = 0;
  GLOBAL.MapLocked = 0;
  GLOBAL.CloseUpOpen = 0;
  GLOBAL.LocatedFeatureName.clear();
  // Stays 1 after a full Clear until OverlayDrawn or CloseUpClosed sets it to 0.
  GLOBAL.OverlayReset = 1;
}

void PlaceConfirmed(const ConfirmedPlace& place) {
  GLOBAL.ObsLatitude = place.latitude;
  GLOBAL.ObsLongitude = place.longitude;
  GLOBAL.ObsTimeZone = place.timeZone;
  GLOBAL.LocationName = place.name;
  GLOBAL.ObsZoneId = place.zoneId;
  // The same text goes to ObsLongitudeSaved, so the degrees survive RiseSetComputed replacing
  // ObsLongitude with a fraction of a turn.
  GLOBAL.ObsLongitudeSaved = place.longitude;
  // A confirmed place clears an earlier cancel.
  GLOBAL.LocateCancelled = 0;
}

void LocateCancelled() {
  GLOBAL.LocateCancelled = 1;
}

void RiseSetComputed(const std::string& longitudeTurnText, int calcYear) {
  // Only ObsLongitude changes; ObsLongitudeSaved keeps the confirmed degrees.
  GLOBAL.ObsLongitude = longitudeTurnText;
  GLOBAL.CalcYear = calcYear;
}

}  // namespace Session
