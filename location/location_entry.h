#pragma once

#include <string>

#include "location/location_record.h"

enum class NorthSouthChoice { None, North, South };
enum class EastWestChoice { None, East, West };

// What the location dialog holds: the three boxes as typed and the options.
struct LocationEntry {
  std::string latitudeText;
  std::string longitudeText;
  std::string zoneText;
  NorthSouthChoice northSouth = NorthSouthChoice::None;
  EastWestChoice eastWest = EastWestChoice::None;
  bool daylightSaving = false;

  bool operator==(const LocationEntry& other) const;
  bool operator!=(const LocationEntry& other) const { return !(*this == other); }
};

// The first box whose text cannot be stored, in the dialog's top-to-bottom order.
enum class EntryProblem { None, Latitude, Longitude, TimeZone };

// The location as stored after a confirmation, or the problem that refuses it.
struct ConfirmedLocation {
  EntryProblem problem = EntryProblem::None;
  std::string ObsLatitude;   // "+" north, "-" south, no sign for neither; then the box text
  std::string ObsLongitude;  // "+" east, "-" west, no sign for neither; then the box text
  std::string ObsTimeZone;   // hours to add to local clock time to reach UT
  double latitudeDeg = 0;
  double longitudeDeg = 0;
};

constexpr double kLatitudeLimitDeg = 90;    // a pole
constexpr double kLongitudeLimitDeg = 180;  // the antimeridian

// Checks everything before anything is stored: a latitude, longitude or zone that is not a
// number or lies outside -90..90, -180..180 or the zones of the time-zone rule is refused.
ConfirmedLocation ConfirmLocation(const LocationEntry& entry);

// The dialog after a pick of the record: the zone as written, latitude and longitude as
// decimal degrees with two decimals, and the options the record's letters name ("N", "S",
// "E", "W" exactly); any other letter leaves that pair as it was in current.
LocationEntry EntryFromRecord(const LocationRecord& record, const LocationEntry& current);

// Degrees plus minutes / 60 with two decimals ("33", "52" -> "33.87"). Texts that are not
// numbers are joined with a point instead, so the dialog shows them and refuses them.
std::string DecimalDegreesText(const std::string& degrees, const std::string& minutes);

// The panel line for a stored latitude and longitude: both in the panel's number form with a
// blank between ("-33.87  151.21").
std::string CoordinatesLine(double latitudeDeg, double longitudeDeg);
