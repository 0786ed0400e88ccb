#pragma once

#include <QDate>
#include <QString>
#include <string>
#include <vector>

// The location list (latlong.dat) and its zone file (latzone.dat, one zone id per line of the
// list, in the same order): one record per zone of the time zone database's
// zone.tab, eleven comma-separated fields on one line:
//   country, place, standard offset in hours east, latitude degrees, minutes, 0, N|S,
//   longitude degrees, minutes, 0, E|W
// Minutes are two digits ("33.05" reads as 33 degrees 5 minutes); the seconds that some
// zone.tab entries carry are dropped. The two fields the program ignores hold "0".
class LocationRecords {
 public:
  struct Result {
    std::vector<std::string> lines;  // sorted by country, then place (RowOrder)
    std::vector<std::string> zones;  // latzone.dat: each line's IANA zone id, in the same order
    QString error;                   // empty on success; else "<file>:<line>: <reason>"
    bool ok() const { return error.isEmpty(); }
  };

  // The standard offset is the smaller of the offsets in force on the two reference days
  // (mid-January and mid-July of one fixed year), so daylight saving in either hemisphere is
  // left out and the output does not depend on the day it is made.
  static Result Build(const QString& zoneTabPath, const QString& iso3166Path);

  // Hours east as plain text: "10", "-5", "9.5", "5.75", "0".
  static std::string HoursText(int offsetSeconds);

  // "America/Argentina/Buenos_Aires" -> "Buenos Aires".
  static QString PlaceName(const QString& zoneId);

  static const QDate kWinterReference;
  static const QDate kSummerReference;
};
