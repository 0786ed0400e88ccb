/*
 * Keeps GLOBAL current for each session event. Most calls write their fields and then emit one
 * signal on a single SessionEvents object made at first use. CaptionRead, CloseUpPrinted,
 * OverlayDrawn, LocateCancelled and RiseSetComputed write without signalling. CurrentSelection
 * ranks what the map shows as located, then selected, then regional map, then hover. StoredPlace
 * turns the place texts into numbers and rereads them only when a text differs from the last read.
 */
#include "session/session.h"

#include <cmath>
#include <optional>

#include "settings/remembered_place.h"
#include "state/global.h"
#include "text/number_text.h"

namespace Session {

SessionEvents& Events() {
  // Made on first use and kept to the end: windows connect to it from anywhere.
  static SessionEvents* events = new SessionEvents;
  return *events;
}

namespace {
void DateChanged() {
  emit Events().DateChanged();
}
void SelectionChanged() {
  emit Events().SelectionChanged();
}
void PlaceChanged() {
  emit Events().PlaceChanged();
}
}  // namespace

void EphemerisShown() {
  GLOBAL.EphemerisShown = 1;
  DateChanged();
}

void DateShown(int day, int month, int year) {
  GLOBAL.CurDay = day;
  GLOBAL.CurMonth = month;
  GLOBAL.CurYear = year;
  DateChanged();
}

// CalcYear is set before DateShown, so the single DateChanged already sees it.
void TodayShown(int day, int month, int year) {
  GLOBAL.CalcYear = year;
  DateShown(day, month, year);
}

// Assigning through the base reference replaces only the step counter fields of GLOBAL.
void StepCountersChanged(const DateStepCounters& counters) {
  static_cast<DateStepCounters&>(GLOBAL) = counters;
  DateChanged();
}

void EphemerisComputed(int calcYear, double ageDay) {
  GLOBAL.CalcYear = calcYear;
  GLOBAL.AgeDay = ageDay;
  DateChanged();
}

void FeatureHovered(const std::string& name) {
  if (GLOBAL.HoverFeatureName == name) return;  // the mouse moves within one feature
  GLOBAL.HoverFeatureName = name;
  SelectionChanged();
}

void FeatureSelected(const std::string& name, const std::string& closeUpPath) {
  GLOBAL.SelectedFeatureName = name;
  GLOBAL.SelectedImagePath = closeUpPath;
  SelectionChanged();
}

void RegionalMapShown(int number) {
  GLOBAL.MapLocked = 1;
  GLOBAL.RegionalMapNumber = number;
  SelectionChanged();
}

void CloseUpOpened() {
  GLOBAL.CloseUpOpen = 1;
  GLOBAL.MapLocked = 1;
  SelectionChanged();
}

// No signal: the caption key is only read back later.
void CaptionRead(const std::string& key) {
  GLOBAL.CaptionKey = key;
}

// SelectedImagePath and RegionalMapNumber are left as they are.
void CloseUpClosed() {
  GLOBAL.HoverFeatureName.clear();
  GLOBAL.CaptionKey.clear();
  GLOBAL.SelectedFeatureName.clear();
  GLOBAL.CloseUpOpen = 0;
  GLOBAL.OverlayReset = 0;
  SelectionChanged();
}

void CloseUpPrinted() {
  GLOBAL.CloseUpOpen = 0;
}

void OverlayDrawn() {
  GLOBAL.OverlayReset = 0;
}

void LocatedShown(const std::string& name) {
  GLOBAL.LocatedFeatureName = name;
  SelectionChanged();
}

void LocatedEnded() {
  GLOBAL.LocatedFeatureName.clear();
  SelectionChanged();
}

// SelectionChanged is emitted before DateChanged. OverlayReset is set to 1 here and set back to 0
// by OverlayDrawn or CloseUpClosed.
void MapCleared() {
  GLOBAL.EphemerisShown = 0;
  GLOBAL.SelectedImagePath.clear();
  GLOBAL.SelectedFeatureName.clear();
  GLOBAL.RegionalMapNumber = 0;
  GLOBAL.CaptionKey.clear();
  GLOBAL.HoverFeatureName.clear();
  GLOBAL.LocateCancelled = 0;
  GLOBAL.MapLocked = 0;
  GLOBAL.CloseUpOpen = 0;
  GLOBAL.LocatedFeatureName.clear();
  GLOBAL.OverlayReset = 1;
  SelectionChanged();
  DateChanged();
}

// The first non-empty test wins. A located name set beside a selected path gives Located, and with
// all four empty the kind stays None.
Selection CurrentSelection() {
  Selection s;
  if (!GLOBAL.LocatedFeatureName.empty()) {
    s.kind = Selection::Kind::Located;
    s.featureName = GLOBAL.LocatedFeatureName;
  } else if (!GLOBAL.SelectedImagePath.empty()) {
    s.kind = Selection::Kind::Selected;
    s.featureName = GLOBAL.SelectedFeatureName;
    s.closeUpPath = GLOBAL.SelectedImagePath;
  } else if (GLOBAL.RegionalMapNumber > 0) {
    s.kind = Selection::Kind::RegionalMap;
    s.regionalMap = GLOBAL.RegionalMapNumber;
  } else if (!GLOBAL.HoverFeatureName.empty()) {
    s.kind = Selection::Kind::Hovered;
    s.featureName = GLOBAL.HoverFeatureName;
  }
  return s;
}

// The confirmed longitude also goes to ObsLongitudeSaved, which StoredPlace prefers over the
// working ObsLongitude.
void PlaceConfirmed(const ConfirmedPlace& place) {
  GLOBAL.ObsLatitude = place.latitude;
  GLOBAL.ObsLongitude = place.longitude;
  GLOBAL.ObsTimeZone = place.timeZone;
  GLOBAL.LocationName = place.name;
  GLOBAL.ObsZoneId = place.zoneId;
  GLOBAL.ObsLongitudeSaved = place.longitude;
  GLOBAL.LocateCancelled = 0;
  PlaceChanged();
}

// Replaces the whole ObserverLocation part of GLOBAL in one assignment.
void PlaceRestored(const ObserverLocation& place) {
  static_cast<ObserverLocation&>(GLOBAL) = place;
  PlaceChanged();
}

void LocateCancelled() {
  GLOBAL.LocateCancelled = 1;
}

void RiseSetComputed(const std::string& longitudeTurnText, int calcYear) {
  // The working longitude is no new place: StoredPlace() reads the one confirmed.
  GLOBAL.ObsLongitude = longitudeTurnText;
  GLOBAL.CalcYear = calcYear;
}

// ObsLongitudeSaved, LocationName and ObsZoneId stay.
void PlaceCleared() {
  GLOBAL.ObsLongitude.clear();
  GLOBAL.ObsLatitude.clear();
  GLOBAL.ObsTimeZone.clear();
  PlaceChanged();
}

// The returned reference points into the cache, whose contents are replaced on the next call after
// any of the five texts changes.
const Place& StoredPlace() {
  // The texts the figures were read from; GLOBAL may also be set whole (a test, a restart), so
  // the texts, not the calls, say when to read again.
  struct Read {
    std::string latitude, longitude, timeZone, name, zoneId;
    Place place;
  };
  static std::optional<Read> last;
  // Preferring the saved longitude keeps Rise/Set's working fraction of a turn out of the figures.
  const std::string& longitude =
      GLOBAL.ObsLongitudeSaved.empty() ? GLOBAL.ObsLongitude : GLOBAL.ObsLongitudeSaved;
  if (last && last->latitude == GLOBAL.ObsLatitude && last->longitude == longitude &&
      last->timeZone == GLOBAL.ObsTimeZone && last->name == GLOBAL.LocationName &&
      last->zoneId == GLOBAL.ObsZoneId) {
    return last->place;
  }
  Read read{GLOBAL.ObsLatitude,  longitude,        GLOBAL.ObsTimeZone,
            GLOBAL.LocationName, GLOBAL.ObsZoneId, {}};
  const std::optional<double> lat = ParseDecimalNumber(read.latitude);
  const std::optional<double> lon = ParseDecimalNumber(read.longitude);
  const std::optional<double> hours = ParseDecimalNumber(read.timeZone);
  // When any of the three texts fails to parse, the default Place is kept: stored false, zero
  // figures, no name and the system zone.
  if (lat && lon && hours) {
    read.place = {true, {*lat, *lon}, *hours, read.name, read.zoneId, {}};
    const std::optional<QTimeZone> realZone = KnownZone(read.zoneId);
    read.place.zone =
        realZone ? *realZone : QTimeZone(static_cast<int>(std::lround(-*hours * 3600.0)));
  }
  last = std::move(read);
  return last->place;
}

// The options calls emit OptionsChanged directly, without a helper.
void OptionsChosen(bool tenDegreeLines, const std::string& phaseFolder) {
  GLOBAL.TenDegreeLines = tenDegreeLines ? 1 : 0;
  GLOBAL.PhaseFolder = phaseFolder;
  emit Events().OptionsChanged();
}

void RemoteOnlyChosen(bool remoteOnly) {
  GLOBAL.RemoteOnly = remoteOnly ? 1 : 0;
  emit Events().OptionsChanged();
}

void PhaseFolderChosen(const std::string& phaseFolder) {
  GLOBAL.PhaseFolder = phaseFolder;
  emit Events().OptionsChanged();
}

}  // namespace Session
