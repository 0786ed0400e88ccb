/*
 * Turns what the location dialog holds into stored text and degrees, and turns a picked list
 * record into what the dialog should show. ConfirmLocation puts the sign that each option gives
 * before its coordinate box, parses the result and checks it against the pole and antimeridian
 * limits. It hands the zone box to HoursToUniversalText. EntryFromRecord and DecimalDegreesText go
 * the other way, from a record's degree and minute fields to degree text with two decimals.
 * CoordinatesLine formats confirmed degrees for the panel.
 */
#include "location/location_entry.h"

#include <cmath>
#include <optional>

#include "location/time_zone_rule.h"
#include "text/number_text.h"

namespace {

constexpr double kMinutesPerDegree = 60;
constexpr int kPickedDecimals = 2;  // a hundredth of a degree is about a kilometre

std::string SignedText(const char* sign, const std::string& typed) {
  return sign + std::string(TrimBlanks(typed));
}

// The stored text and its value when it is a number within the limit.
std::optional<double> CoordinateValue(const std::string& stored, double limitDeg) {
  const std::optional<double> value = ParseDecimalNumber(stored);
  // The limit is inclusive: 90 and -90 pass and 90.01 is refused, as is text that is not a number.
  if (!value || std::fabs(*value) > limitDeg) return std::nullopt;
  return value;
}

}  // namespace

bool LocationEntry::operator==(const LocationEntry& other) const {
  return latitudeText == other.latitudeText && longitudeText == other.longitudeText &&
         zoneText == other.zoneText && northSouth == other.northSouth &&
         eastWest == other.eastWest && daylightSaving == other.daylightSaving;
}

ConfirmedLocation ConfirmLocation(const LocationEntry& entry) {
  ConfirmedLocation confirmed;
  // North or East gives "+", South or West gives "-", and no option gives no sign: South with
  // "33.87" is stored as "-33.87".
  const char* latitudeSign = entry.northSouth == NorthSouthChoice::North   ? "+"
                             : entry.northSouth == NorthSouthChoice::South ? "-"
                                                                           : "";
  const char* longitudeSign = entry.eastWest == EastWestChoice::East   ? "+"
                              : entry.eastWest == EastWestChoice::West ? "-"
                                                                       : "";
  confirmed.ObsLatitude = SignedText(latitudeSign, entry.latitudeText);
  confirmed.ObsLongitude = SignedText(longitudeSign, entry.longitudeText);

  const std::optional<double> latitude = CoordinateValue(confirmed.ObsLatitude, kLatitudeLimitDeg);
  const std::optional<double> longitude =
      CoordinateValue(confirmed.ObsLongitude, kLongitudeLimitDeg);
  // The zone box text goes in together with the daylight-saving flag.
  const std::optional<std::string> zone =
      HoursToUniversalText(entry.zoneText, entry.daylightSaving);
  // When several boxes fail, only the first in dialog order is reported.
  if (!latitude) {
    confirmed.problem = EntryProblem::Latitude;
  } else if (!longitude) {
    confirmed.problem = EntryProblem::Longitude;
  } else if (!zone) {
    confirmed.problem = EntryProblem::TimeZone;
  } else {
    confirmed.ObsTimeZone = *zone;
    confirmed.latitudeDeg = *latitude;
    confirmed.longitudeDeg = *longitude;
    return confirmed;
  }
  // A refused entry leaves both coordinate texts and the zone empty, so nothing partial is stored.
  confirmed.ObsLatitude.clear();
  confirmed.ObsLongitude.clear();
  return confirmed;
}

std::string DecimalDegreesText(const std::string& degrees, const std::string& minutes) {
  const std::optional<double> wholeDegrees = ParseDecimalNumber(degrees);
  const std::optional<double> minutesValue =
      TrimBlanks(minutes).empty() ? std::optional<double>(0) : ParseDecimalNumber(minutes);
  if (!wholeDegrees || !minutesValue) {
    // Fields that are not numbers are joined as they stand, so "x" and "52" become "x.52" and the
    // box shows what the file holds.
    return std::string(TrimBlanks(degrees)) + "." + std::string(TrimBlanks(minutes));
  }
  const double fraction = *minutesValue / kMinutesPerDegree;
  // signbit moves negative degrees further from zero and also catches "-0": "-0" and "30" give
  // -0.50, where adding would give +0.50.
  return FixedNumberText(
      std::signbit(*wholeDegrees) ? *wholeDegrees - fraction : *wholeDegrees + fraction,
      kPickedDecimals);
}

LocationEntry EntryFromRecord(const LocationRecord& record, const LocationEntry& current) {
  LocationEntry entry = current;
  // Only the fields set here change; daylight saving, and any pair whose letter is not exactly N,
  // S, E or W, stay as in current.
  entry.zoneText = record.ZoneText;
  entry.latitudeText = DecimalDegreesText(record.LatDegrees, record.LatMinutes);
  entry.longitudeText = DecimalDegreesText(record.LonDegrees, record.LonMinutes);
  if (record.NorthSouth == "N") entry.northSouth = NorthSouthChoice::North;
  if (record.NorthSouth == "S") entry.northSouth = NorthSouthChoice::South;
  if (record.EastWest == "E") entry.eastWest = EastWestChoice::East;
  if (record.EastWest == "W") entry.eastWest = EastWestChoice::West;
  return entry;
}

std::string CoordinatesLine(double latitudeDeg, double longitudeDeg) {
  return NumberText(latitudeDeg) + " " + NumberText(longitudeDeg);
}
