/*
 * Moves the observer's place between GLOBAL's ObserverLocation texts and the settings store.
 * PlaceOf takes a place only when latitude, saved longitude and time zone texts are all present.
 * ReadRememberedPlace accepts stored values only in range, and RememberPlace writes only when they
 * differ. RestorePlace fills the observer and, for a zone this system knows, recomputes the hours
 * from today's offset. The zone helpers judge a date at local noon in the zone.
 */
#include "settings/remembered_place.h"

#include <QDateTime>

#include "settings/settings_store.h"
#include "text/number_text.h"
#include "time/qt_time.h"

namespace {

const QString kLatitude = QStringLiteral("Place/latitude");
const QString kLongitude = QStringLiteral("Place/longitude");
const QString kHoursToUniversal = QStringLiteral("Place/hoursToUniversal");
const QString kName = QStringLiteral("Place/name");
const QString kZone = QStringLiteral("Place/zone");
const QString kPlaceGroup = QStringLiteral("Place");

constexpr double kLatitudeLimitDeg = 90;
constexpr double kLongitudeLimitDeg = 180;
// The dialog takes zones from UTC-12 to UTC+14 and daylight saving takes one hour more, so
// the hours to UT run from -15 to +12.
constexpr double kMinHoursToUniversal = -15;
constexpr double kMaxHoursToUniversal = 12;
constexpr int kSecondsPerHour = 3600;

// A number text in range, kept exactly as written.
std::optional<std::string> NumberTextIn(const SettingsStore& store, const QString& key,
                                        double limit) {
  const std::optional<QString> text = store.Text(key);
  if (!text) return std::nullopt;
  const std::string bytes = text->toStdString();
  const std::optional<double> value = ParseDecimalNumber(bytes);
  if (!value || *value < -limit || *value > limit) return std::nullopt;
  return bytes;
}

}  // namespace

// Compares the texts, so "1" and "1.0" differ and cause a rewrite.
bool RememberedPlace::operator==(const RememberedPlace& other) const {
  return latitude == other.latitude && longitude == other.longitude &&
         hoursToUniversal == other.hoursToUniversal && name == other.name && zoneId == other.zoneId;
}

// The saved longitude is used, so a working Rise/Set value is never remembered.
std::optional<RememberedPlace> PlaceOf(const ObserverLocation& observer) {
  if (observer.ObsLatitude.empty() || observer.ObsLongitudeSaved.empty() ||
      observer.ObsTimeZone.empty()) {
    return std::nullopt;
  }
  return RememberedPlace{observer.ObsLatitude, observer.ObsLongitudeSaved, observer.ObsTimeZone,
                         observer.LocationName, observer.ObsZoneId};
}

// Latitude, longitude and hours must all be valid, while the name and zone are optional. Only the
// hours are rewritten through PlainNumberText.
std::optional<RememberedPlace> ReadRememberedPlace(const SettingsStore& store) {
  RememberedPlace place;
  const std::optional<std::string> latitude = NumberTextIn(store, kLatitude, kLatitudeLimitDeg);
  const std::optional<std::string> longitude = NumberTextIn(store, kLongitude, kLongitudeLimitDeg);
  const std::optional<double> hours =
      store.Number(kHoursToUniversal, kMinHoursToUniversal, kMaxHoursToUniversal);
  if (!latitude || !longitude || !hours) return std::nullopt;
  place.latitude = *latitude;
  place.longitude = *longitude;
  // The hours are turned back into text, so a place read from the store holds them in
  // PlainNumberText's form.
  place.hoursToUniversal = PlainNumberText(*hours);
  if (const std::optional<QString> name = store.Text(kName)) place.name = name->toStdString();
  if (const std::optional<QString> zone = store.Text(kZone)) {
    // A zone this system does not know is left out: the place keeps its fixed offset.
    if (KnownZone(zone->toStdString())) place.zoneId = zone->toStdString();
  }
  return place;
}

// Reading first means an unchanged place leaves the store untouched. All five keys are then
// written together, including empty name and zone.
void RememberPlace(SettingsStore& store, const RememberedPlace& place) {
  if (const std::optional<RememberedPlace> old = ReadRememberedPlace(store); old && *old == place)
    return;
  store.SetTexts({{kLatitude, QString::fromStdString(place.latitude)},
                  {kLongitude, QString::fromStdString(place.longitude)},
                  {kHoursToUniversal, QString::fromStdString(place.hoursToUniversal)},
                  {kName, QString::fromLatin1(place.name.c_str())},
                  {kZone, QString::fromStdString(place.zoneId)}});
}

void ForgetPlace(SettingsStore& store) {
  store.Remove(kPlaceGroup);
}

// The zone id is cleared first, so a remembered zone this system lacks leaves none. For a known
// zone, the stored hours give way to today's offset.
void RestorePlace(ObserverLocation& observer, const RememberedPlace& place,
                  const CalendarDate& today) {
  observer.ObsLatitude = place.latitude;
  observer.ObsLongitude = place.longitude;
  observer.ObsLongitudeSaved = place.longitude;
  observer.ObsTimeZone = place.hoursToUniversal;
  observer.LocationName = place.name;
  observer.ObsZoneId.clear();
  if (const std::optional<QTimeZone> zone = KnownZone(place.zoneId)) {
    observer.ObsZoneId = place.zoneId;
    observer.ObsTimeZone = ZoneHoursToUniversalText(*zone, today);
  }
  // A restored place clears any earlier cancelled locate.
  observer.LocateCancelled = 0;
}

// An empty id, an id this system does not list, or a zone Qt reports invalid each give nullopt.
std::optional<QTimeZone> KnownZone(const std::string& zoneId) {
  if (zoneId.empty()) return std::nullopt;
  const QByteArray id = QByteArray::fromStdString(zoneId);
  if (!QTimeZone::isTimeZoneIdAvailable(id)) return std::nullopt;
  const QTimeZone zone(id);
  if (!zone.isValid()) return std::nullopt;
  return zone;
}

bool KeepsDaylightTime(const QTimeZone& zone, const CalendarDate& date) {
  // Daylight time is judged at noon of the date, local to the zone.
  return zone.isDaylightTime(QDateTime(ToQDate(date), QTime(12, 0), zone));
}

std::string ZoneHoursToUniversalText(const QTimeZone& zone, const CalendarDate& date) {
  const int offsetSeconds = zone.offsetFromUtc(QDateTime(ToQDate(date), QTime(12, 0), zone));
  // For example, a zone at UTC-5 that day has an offset of -18000 seconds, so the text is made
  // from 5 hours to UT.
  return PlainNumberText(-static_cast<double>(offsetSeconds) / kSecondsPerHour);
}
