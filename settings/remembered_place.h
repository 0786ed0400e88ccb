#pragma once

#include <QTimeZone>
#include <optional>
#include <string>

#include "state/global.h"
#include "time/calendar_date.h"

class SettingsStore;

// The observer's place as remembered between runs: what the location dialog stored at its
// last OK, and the place's time zone when it was picked from the list unchanged.
struct RememberedPlace {
  std::string latitude;          // ObsLatitude, signed decimal degrees as text
  std::string longitude;         // ObsLongitudeSaved, signed decimal degrees as text
  std::string hoursToUniversal;  // ObsTimeZone as confirmed
  std::string name;              // LocationName, empty for a typed place
  std::string zoneId;            // IANA id of a list place, empty for a typed one

  bool operator==(const RememberedPlace& other) const;
};

// The place the location variables hold, when all of it is there.
std::optional<RememberedPlace> PlaceOf(const ObserverLocation& observer);

// The remembered place, when every part of it reads back in range; else nothing.
std::optional<RememberedPlace> ReadRememberedPlace(const SettingsStore& store);
void RememberPlace(SettingsStore& store, const RememberedPlace& place);
void ForgetPlace(SettingsStore& store);

// Puts a remembered place into the location variables, as an OK in the dialog would. A place
// with a time zone takes that zone's offset on `today` (daylight saving included), so a
// place confirmed in summer reads right in winter.
void RestorePlace(ObserverLocation& observer, const RememberedPlace& place,
                  const CalendarDate& today);

// The zone of an IANA id this system knows; nothing for an unknown or empty id.
std::optional<QTimeZone> KnownZone(const std::string& zoneId);

// Whether the zone keeps daylight time at local noon of the date.
bool KeepsDaylightTime(const QTimeZone& zone, const CalendarDate& date);

// Hours to add to the zone's clock to reach UT at local noon of the date ("-11" for Sydney
// in December), as the location variables hold it.
std::string ZoneHoursToUniversalText(const QTimeZone& zone, const CalendarDate& date);
