/*
 * Checks the location rules without any window: reading the place list and its zone file, turning
 * typed hours into stored offsets, turning degrees and minutes into decimal text, confirming a
 * typed entry, and building the rise/set panel lines. Most tests are data-driven: a `_data` slot
 * adds named rows and the slot of the same name fetches one row per run. Every test also runs once
 * for each user locale row, so number text must not depend on the language. The `kRefused` marker
 * lets one text column hold both accepted and refused results.
 */
#include <QTimeZone>
#include <QtTest>
#include <string>

#include "location/location_entry.h"
#include "location/location_list.h"
#include "location/location_zones.h"
#include "location/rise_set_lines.h"
#include "location/time_zone_rule.h"
#include "tests/support/user_locales.h"
#include "text/number_text.h"

// Declaring both choice enums as metatypes lets them be QtTest columns and be read back with
// QFETCH.
Q_DECLARE_METATYPE(NorthSouthChoice)
Q_DECLARE_METATYPE(EastWestChoice)

namespace {

// Turns library byte strings into QString as Latin-1, one character per byte, so they compare
// directly with the expected literals. A byte such as the one in the Norwegian place name maps to
// that single character.
QString Q(const std::string& text) {
  return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Stands for a refused (empty optional) result in the timeZone rows, so one QString column holds
// both outcomes.
const char* const kRefused = "<refused>";

}  // namespace

// Each private slot is one test. QtTest runs the whole set once per row of `initTestCase_data`.
class TestLocationRules : public QObject {
  Q_OBJECT

 private slots:
  // Numbers become text and back the same way in every language.
  void initTestCase_data() { AddUserLocaleRows(); }
  // Runs once after every test of the last locale row, undoing the locale that `init` entered.
  void cleanupTestCase() { LeaveUserLocale(); }
  // Runs before every test function, so each test sees the locale of the current global row.
  void init() { ENTER_USER_LOCALE(); }

  // Every place of the shipped list has a zone this system knows, in step with the list.
  void shippedZonesGoWithTheList() {
    // Both files are read from the source tree, so the test follows the data that ships, not a
    // copy.
    const LocationList list = ReadLocationList(SELENARA_SOURCE_DIR "/data/latlong.dat");
    const LocationZones zones = ReadLocationZones(SELENARA_SOURCE_DIR "/data/latzone.dat");
    QVERIFY2(list.ok && zones.ok, (list.error + zones.error).c_str());
    // The zone file must hold exactly one zone id per list record; the lookup below depends on
    // that pairing.
    QCOMPARE(zones.zoneIds.size(), list.records.size());
    for (std::size_t i = 0; i < list.records.size(); ++i) {
      // A missing zone becomes an empty id, which is never a valid QTimeZone, so the check below
      // fails and prints an empty id.
      const std::string id = ZoneOfRecord(zones, list.records.size(), i).value_or("");
      QVERIFY2(QTimeZone(QByteArray::fromStdString(id)).isValid(), id.c_str());
      // The zone's last part names the place ("Australia/Sydney" for "Sydney").
      std::string city = id.substr(id.rfind('/') + 1);
      // Turns "New_York" into "New York" so it can be compared with a place name.
      std::replace(city.begin(), city.end(), '_', ' ');
      const std::string& place = list.records[i].PlaceName;
      // Passes when the place name is as long as the city part or starts with its first three
      // letters. For example, "Kolkata" against "Asia/Kolkata" passes on length.
      QVERIFY2(place.size() == city.size() || place.find(city.substr(0, 3)) == 0,
               (place + " / " + id).c_str());
    }
  }

  // A zone file out of step with the list gives no zone at all, rather than wrong ones.
  void zonesOutOfStepAreNotUsed() {
    LocationZones zones;
    zones.ok = true;
    // Lines may end in "\r\n", "\r" or "\n", and the blank line between them yields no id, as the
    // comparison below shows.
    zones.zoneIds = ParseLocationZones("Europe/London\r\n\r\nAsia/Kolkata\rAfrica/Lagos\n");
    QCOMPARE(zones.zoneIds,
             (std::vector<std::string>{"Europe/London", "Asia/Kolkata", "Africa/Lagos"}));
    // Asks with a record count of 3, which matches the three ids, so index 1 gives the second id.
    QCOMPARE(ZoneOfRecord(zones, 3, 1), std::optional<std::string>("Asia/Kolkata"));
    // Index 3 is past the last of three ids.
    QCOMPARE(ZoneOfRecord(zones, 3, 3), std::nullopt);
    // Counts of 4 and 2 disagree with the three ids, so even the valid index 1 gives nothing.
    QCOMPARE(ZoneOfRecord(zones, 4, 1), std::nullopt);
    QCOMPARE(ZoneOfRecord(zones, 2, 1), std::nullopt);
  }

  // The typed value is hours east of universal time; the stored text is hours to add to reach
  // universal time, so the sign flips. Daylight saving takes off one more hour: "10" becomes
  // "-10", or "-11" with daylight saving, and "-5" with daylight saving becomes 5 - 1 = 4. The
  // accepted typed range runs from -12 to 14 before the daylight hour is applied.
  void timeZone_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("daylightSaving");
    QTest::addColumn<QString>("stored");

    QTest::newRow("10") << "10" << false << "-10";
    QTest::newRow("10 with daylight saving") << "10" << true << "-11";
    QTest::newRow("8") << "8" << false << "-8";
    QTest::newRow("8 with daylight saving") << "8" << true << "-9";
    QTest::newRow("-5") << "-5" << false << "5";
    QTest::newRow("-5 with daylight saving") << "-5" << true << "4";
    QTest::newRow("0") << "0" << false << "0";
    QTest::newRow("0 with daylight saving") << "0" << true << "-1";
    QTest::newRow("9.5 kept as typed") << "9.5" << false << "-9.5";
    QTest::newRow("9.5 with daylight saving") << "9.5" << true << "-10.5";
    QTest::newRow("+10 negated") << "+10" << false << "-10";
    QTest::newRow("-3.5 negated") << "-3.5" << false << "3.5";
    QTest::newRow("5.75") << "5.75" << false << "-5.75";
    // A negated zero is stored without a sign.
    QTest::newRow("-0 is 0") << "-0" << false << "0";
    QTest::newRow("blanks around") << " 10 " << false << "-10";
    QTest::newRow("westmost zone") << "-12" << false << "12";
    // 14 is still accepted, and its daylight shift to -15 is not range-checked.
    QTest::newRow("eastmost zone") << "14" << true << "-15";

    // Refused inputs: anything that is not a plain optional sign, digits and at most one point,
    // with blanks only around it, or a value outside -12..14.
    QTest::newRow("empty") << "" << false << kRefused;
    QTest::newRow("blank") << "  " << false << kRefused;
    QTest::newRow("sign alone") << "-" << false << kRefused;
    QTest::newRow("two signs") << "--5" << false << kRefused;
    QTest::newRow("letters") << "ten" << false << kRefused;
    QTest::newRow("decimal comma") << "9,5" << false << kRefused;
    QTest::newRow("two points") << "9.5.1" << false << kRefused;
    QTest::newRow("exponent") << "1e1" << false << kRefused;
    QTest::newRow("trailing text") << "10h" << false << kRefused;
    QTest::newRow("east of every zone") << "14.5" << false << kRefused;
    QTest::newRow("west of every zone") << "-13" << true << kRefused;
  }

  // Each row gives the typed text, the daylight flag and the expected stored text or the refused
  // marker.
  void timeZone() {
    QFETCH(QString, typed);
    QFETCH(bool, daylightSaving);
    QFETCH(QString, stored);
    const std::optional<std::string> result =
        HoursToUniversalText(typed.toStdString(), daylightSaving);
    // An empty optional is compared as the marker, so a wrong refusal and a wrong value both show
    // in the diff.
    QCOMPARE(result ? Q(*result) : QString::fromLatin1(kRefused), stored);
  }

  // Degrees plus minutes / 60, written with two decimals. 52 / 60 = 0.867 gives "33.87"; 59.9 / 60
  // = 0.998 lifts 89 to 89.998, which rounds to "90.00". An empty minutes text counts as zero.
  void decimalDegrees_data() {
    QTest::addColumn<QString>("degrees");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("text");
    // Rows are written as brace lists, then fed to newRow in the loop below.
    struct Row {
      const char* name;
      QString degrees;
      QString minutes;
      QString text;
    };
    const Row rows[] = {
        {"Sydney latitude", "33", "52", "33.87"},
        {"Sydney longitude", "151", "13", "151.22"},
        {"whole degrees", "34", "0", "34.00"},
        {"half degree", "51", "30", "51.50"},
        {"leading zero minutes", "0", "07", "0.12"},
        {"empty minutes", "12", "", "12.00"},
        {"59 minutes rounds up", "89", "59.9", "90.00"},
        {"not numbers are joined", "3x", "52", "3x.52"},
    };
    for (const Row& row : rows) {
      QTest::newRow(row.name) << row.degrees << row.minutes << row.text;
    }
  }

  void decimalDegrees() {
    QFETCH(QString, degrees);
    QFETCH(QString, minutes);
    QFETCH(QString, text);
    QCOMPARE(Q(DecimalDegreesText(degrees.toStdString(), minutes.toStdString())), text);
  }

  // The problem column is an int because EntryProblem has no metatype declaration; it is compared
  // as a cast value.
  void confirm_data() {
    QTest::addColumn<QString>("latitude");
    QTest::addColumn<NorthSouthChoice>("northSouth");
    QTest::addColumn<QString>("longitude");
    QTest::addColumn<EastWestChoice>("eastWest");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<int>("problem");
    QTest::addColumn<QString>("obsLatitude");
    QTest::addColumn<QString>("obsLongitude");

    const auto N = NorthSouthChoice::North;
    const auto S = NorthSouthChoice::South;
    const auto NS = NorthSouthChoice::None;
    const auto E = EastWestChoice::East;
    const auto W = EastWestChoice::West;
    const auto EW = EastWestChoice::None;
    const int ok = static_cast<int>(EntryProblem::None);
    const int lat = static_cast<int>(EntryProblem::Latitude);
    const int lon = static_cast<int>(EntryProblem::Longitude);
    const int zone = static_cast<int>(EntryProblem::TimeZone);

    struct Row {
      const char* name;
      QString latitude;
      NorthSouthChoice northSouth;
      QString longitude;
      EastWestChoice eastWest;
      QString zone;
      int problem;
      QString obsLatitude;
      QString obsLongitude;
    };
    // A chosen hemisphere option puts "+" or "-" in front of the trimmed text. With no option, the
    // typed text, sign included, is kept. A sign typed together with an option is refused.
    // Latitude must lie in ±90, longitude in ±180 and the zone in the timeZone range. On any
    // problem both stored texts are empty.
    const Row rows[] = {
        {"south east", "33.87", S, "151.22", E, "10", ok, "-33.87", "+151.22"},
        {"north west", "40.72", N, "74.00", W, "-5", ok, "+40.72", "-74.00"},
        {"no options: typed sign kept", "-33.5", NS, "18.5", EW, "2", ok, "-33.5", "18.5"},
        {"blanks trimmed", " 12.5 ", N, " 7 ", E, "1", ok, "+12.5", "+7"},
        {"poles and antimeridian", "90", S, "180", W, "12", ok, "-90", "-180"},
        {"sign and option: two signs", "-33.5", S, "18", E, "2", lat, "", ""},
        {"empty latitude", "", N, "18", E, "2", lat, "", ""},
        {"latitude past a pole", "90.5", N, "18", E, "2", lat, "", ""},
        {"latitude past the south pole", "90.5", S, "18", E, "2", lat, "", ""},
        {"typed latitude past the south pole", "-90.5", NS, "18", EW, "2", lat, "", ""},
        {"typed longitude past -180", "10", N, "-180.01", EW, "2", lon, "", ""},
        {"longitude past 180", "10", N, "180.01", E, "2", lon, "", ""},
        {"longitude not a number", "10", N, "east", E, "2", lon, "", ""},
        {"zone not a number", "10", N, "18", E, "two", zone, "", ""},
        {"zone out of range", "10", N, "18", E, "15", zone, "", ""},
        {"latitude reported first", "x", N, "y", E, "z", lat, "", ""},
    };
    for (const Row& row : rows) {
      QTest::newRow(row.name) << row.latitude << row.northSouth << row.longitude << row.eastWest
                              << row.zone << row.problem << row.obsLatitude << row.obsLongitude;
    }
  }

  void confirm() {
    QFETCH(QString, latitude);
    QFETCH(NorthSouthChoice, northSouth);
    QFETCH(QString, longitude);
    QFETCH(EastWestChoice, eastWest);
    QFETCH(QString, zone);
    QFETCH(int, problem);
    QFETCH(QString, obsLatitude);
    QFETCH(QString, obsLongitude);

    LocationEntry entry;
    entry.latitudeText = latitude.toStdString();
    entry.longitudeText = longitude.toStdString();
    entry.zoneText = zone.toStdString();
    entry.northSouth = northSouth;
    entry.eastWest = eastWest;
    // Only the three texts and the two choices are set; every other field of the entry keeps its
    // constructed value.
    const ConfirmedLocation confirmed = ConfirmLocation(entry);
    QCOMPARE(static_cast<int>(confirmed.problem), problem);
    QCOMPARE(Q(confirmed.ObsLatitude), obsLatitude);
    QCOMPARE(Q(confirmed.ObsLongitude), obsLongitude);
    if (problem == static_cast<int>(EntryProblem::None)) {
      // The numeric degrees must equal what the stored texts parse back to, so text and number
      // cannot drift apart.
      QCOMPARE(confirmed.latitudeDeg, *ParseDecimalNumber(confirmed.ObsLatitude));
      QCOMPARE(confirmed.longitudeDeg, *ParseDecimalNumber(confirmed.ObsLongitude));
      // The stored zone matches the conversion with daylight saving off.
      QCOMPARE(confirmed.ObsTimeZone, *HoursToUniversalText(entry.zoneText, false));
    } else {
      // A refused entry stores no zone text either.
      QVERIFY(confirmed.ObsTimeZone.empty());
    }
  }

  void coordinatesLine() {
    // The two numbers are joined by one space, and a non-negative number gets a leading space
    // where the sign would go, hence the two spaces.
    QCOMPARE(Q(CoordinatesLine(-33.52, 151.12)), QStringLiteral("-33.52  151.12"));
    // 0.5 is written without its leading zero as " .5", and a whole number carries no point.
    QCOMPARE(Q(CoordinatesLine(0.5, -74)), QStringLiteral(" .5 -74"));
  }

  void parsesRecordsInFileOrder() {
    // Fields are separated by commas, and a quoted field may hold a comma. Line breaks also
    // separate fields, so the New York record spread over four lines still counts as one record of
    // eleven fields.
    const std::string bytes =
        "Australia,Sydney,10,33,52,0,S,151,13,0,E\r\n"
        "\"Korea, South\",Seoul,9,37,33,0,N,126,58,0,E\r\n"
        "United States\r\nNew York\r\n-5,40,43,0,N\r\n74,0,0,W";
    const std::vector<LocationRecord> records = ParseLocationRecords(bytes);
    QCOMPARE(records.size(), std::size_t{3});
    // The entry text is the country and the place joined by " - ".
    QCOMPARE(Q(records[0].EntryText()), QStringLiteral("Australia - Sydney"));
    QCOMPARE(Q(records[1].EntryText()), QStringLiteral("Korea, South - Seoul"));
    QCOMPARE(Q(records[2].EntryText()), QStringLiteral("United States - New York"));
    const LocationRecord& sydney = records[0];
    QCOMPARE(Q(sydney.ZoneText), QStringLiteral("10"));
    QCOMPARE(Q(sydney.LatDegrees + "|" + sydney.LatMinutes + "|" + sydney.LatExtra + "|" +
               sydney.NorthSouth),
             QStringLiteral("33|52|0|S"));
    QCOMPARE(Q(sydney.LonDegrees + "|" + sydney.LonMinutes + "|" + sydney.LonExtra + "|" +
               sydney.EastWest),
             QStringLiteral("151|13|0|E"));
  }

  // Only complete eleven-field records count. A trailing partial record, a lone first field or
  // blank lines add nothing.
  void incompleteLastRecordIgnored_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("records");
    const QByteArray one = "A,B,1,2,3,0,N,4,5,0,E\r\n";
    QTest::newRow("one field short") << one + "A,B,1,2,3,0,N,4,5,0" << 1;
    QTest::newRow("prefix alone") << one + "Chile" << 1;
    QTest::newRow("trailing blank lines") << one + "\r\n\r\n" << 1;
    QTest::newRow("empty file") << QByteArray() << 0;
    // The unterminated quote runs to the end of the input, so the full record after it is also
    // lost and no record remains.
    QTest::newRow("unterminated quote swallows the rest")
        << "\"A,B,1,2,3,0,N,4,5,0,E\r\n" + one << 0;
  }

  void incompleteLastRecordIgnored() {
    QFETCH(QByteArray, bytes);
    QFETCH(int, records);
    QCOMPARE(static_cast<int>(ParseLocationRecords(bytes.toStdString()).size()), records);
  }

  void readsListFileAndReportsMissingOne() {
    // Reads the eight-record test list from the tests data folder, not the shipped list.
    const LocationList list =
        ReadLocationList(SELENARA_SOURCE_DIR "/tests/data/location/list/data/latlong.dat");
    QVERIFY2(list.ok, list.error.c_str());
    QCOMPARE(list.records.size(), std::size_t{8});
    // The file holds Latin-1 bytes, and the entry text keeps that byte as it is.
    QCOMPARE(Q(list.records[6].EntryText()), QString::fromLatin1("Norway - Troms\xf8"));

    const std::string missing = SELENARA_SOURCE_DIR "/tests/data/location/none/data/latlong.dat";
    const LocationList none = ReadLocationList(missing);
    QVERIFY(!none.ok);
    QVERIFY(none.records.empty());
    // The error text must name the path that could not be read.
    QVERIFY2(none.error.find(missing) != std::string::npos, none.error.c_str());
  }

  void lastMatchWins() {
    const std::vector<LocationRecord> records = ParseLocationRecords(
        "Australia,Sydney,10,33,52,0,S,151,13,0,E\r\n"
        "Australia,Darwin,9.5,12,28,0,S,130,50,0,E\r\n"
        "Australia,Sydney,10,34,0,0,S,151,0,0,E\r\n");
    // Sydney appears twice, and the later record (latitude 34) is the one returned.
    const std::optional<LocationRecord> match = LastRecordWithEntry(records, "Australia - Sydney");
    QVERIFY(match.has_value());
    QCOMPARE(Q(match->LatDegrees), QStringLiteral("34"));
    // Entry texts are matched case-sensitively.
    QVERIFY(!LastRecordWithEntry(records, "australia - sydney").has_value());
    QVERIFY(!LastRecordWithEntry(records, "Australia - Perth").has_value());
  }

  // Only the exact capitals "N", "S", "E" and "W" set the choices. Anything else keeps the choices
  // the entry had before the pick.
  void entryFromRecord_data() {
    QTest::addColumn<QString>("northSouth");
    QTest::addColumn<QString>("eastWest");
    QTest::addColumn<NorthSouthChoice>("expectedNorthSouth");
    QTest::addColumn<EastWestChoice>("expectedEastWest");
    struct Row {
      const char* name;
      QString northSouth;
      QString eastWest;
      NorthSouthChoice expectedNorthSouth;
      EastWestChoice expectedEastWest;
    };
    const Row rows[] = {
        // The dialog held S and W before the pick.
        {"N E", "N", "E", NorthSouthChoice::North, EastWestChoice::East},
        {"S W", "S", "W", NorthSouthChoice::South, EastWestChoice::West},
        {"lower case leaves the pair", "n", "e", NorthSouthChoice::South, EastWestChoice::West},
        {"empty leaves the pair", "", "", NorthSouthChoice::South, EastWestChoice::West},
    };
    for (const Row& row : rows) {
      QTest::newRow(row.name) << row.northSouth << row.eastWest << row.expectedNorthSouth
                              << row.expectedEastWest;
    }
  }

  void entryFromRecord() {
    QFETCH(QString, northSouth);
    QFETCH(QString, eastWest);
    QFETCH(NorthSouthChoice, expectedNorthSouth);
    QFETCH(EastWestChoice, expectedEastWest);
    LocationRecord record;
    record.ZoneText = "9.5";
    record.LatDegrees = "12";
    record.LatMinutes = "28";
    record.NorthSouth = northSouth.toStdString();
    record.LonDegrees = "130";
    record.LonMinutes = "50";
    record.EastWest = eastWest.toStdString();
    LocationEntry before;
    before.latitudeText = "1";
    before.northSouth = NorthSouthChoice::South;
    before.eastWest = EastWestChoice::West;
    before.daylightSaving = true;

    // The pick replaces the zone and position texts and overwrites the old latitude "1": 12 +
    // 28/60 = 12.467 gives "12.47", and 130 + 50/60 = 130.833 gives "130.83".
    const LocationEntry after = EntryFromRecord(record, before);
    QCOMPARE(Q(after.zoneText), QStringLiteral("9.5"));
    QCOMPARE(Q(after.latitudeText), QStringLiteral("12.47"));
    QCOMPARE(Q(after.longitudeText), QStringLiteral("130.83"));
    QCOMPARE(after.northSouth, expectedNorthSouth);
    QCOMPARE(after.eastWest, expectedEastWest);
    QVERIFY2(after.daylightSaving, "a pick leaves daylight saving alone");
  }

  // Goes from the typed zone to the stored offset and back to a shown offset. ClockOffsetText
  // negates the stored hours, puts "+" in front of east offsets and writes zero with no sign. For
  // "-0.5" with daylight saving, the stored value is 0.5 - 1 = -0.5, shown as "+0.5".
  void clockOffset_data() {
    QTest::addColumn<QString>("typedZone");
    QTest::addColumn<bool>("daylightSaving");
    QTest::addColumn<QString>("shown");
    QTest::newRow("10") << "10" << false << "+10";
    QTest::newRow("10 with daylight saving") << "10" << true << "+11";
    QTest::newRow("-5") << "-5" << false << "-5";
    QTest::newRow("-5 with daylight saving") << "-5" << true << "-4";
    QTest::newRow("9.5") << "9.5" << false << "+9.5";
    QTest::newRow("0") << "0" << false << "0";
    QTest::newRow("-0.5 with daylight saving") << "-0.5" << true << "+0.5";
  }

  void clockOffset() {
    QFETCH(QString, typedZone);
    QFETCH(bool, daylightSaving);
    QFETCH(QString, shown);
    // The dereference relies on every row being an accepted zone.
    const std::string stored = *HoursToUniversalText(typedZone.toStdString(), daylightSaving);
    QCOMPARE(Q(ClockOffsetText(*ParseDecimalNumber(stored))), shown);
  }

  // Found times print as "RISE:  h: m" and "SET :  h: m" with minutes not padded, and a set hour
  // of 24 is passed through as it is. When neither event is found, the end altitude sign chooses
  // the line: positive gives "Up all day", negative gives "Down all day", both with an empty
  // fourth line. A zero sign falls back to the two "No ... Today" lines.
  void riseSetLines_data() {
    QTest::addColumn<bool>("rise");
    QTest::addColumn<bool>("set");
    QTest::addColumn<int>("endSign");
    QTest::addColumn<QString>("line3");
    QTest::addColumn<QString>("line4");
    struct Row {
      const char* name;
      bool rise;
      bool set;
      int endSign;
      QString line3;
      QString line4;
    };
    const Row rows[] = {
        {"both", true, true, -1, "RISE:  6: 5", "SET :  24: 0"},
        {"rise only", true, false, 1, "RISE:  6: 5", "No Set Today"},
        {"set only", false, true, 1, "No Rise Today", "SET :  24: 0"},
        {"up all day", false, false, 1, "Up all day", ""},
        {"down all day", false, false, -1, "Down all day", ""},
        {"on the horizon", false, false, 0, "No Rise Today", "No Set Today"},
    };
    for (const Row& row : rows) {
      QTest::newRow(row.name) << row.rise << row.set << row.endSign << row.line3 << row.line4;
    }
  }

  void riseSetLines() {
    QFETCH(bool, rise);
    QFETCH(bool, set);
    QFETCH(int, endSign);
    QFETCH(QString, line3);
    QFETCH(QString, line4);
    MoonRiseSetResult result;
    result.RiseFound = rise;
    result.RiseHour = 6;
    result.RiseMinute = 5;
    result.SetFound = set;
    result.SetHour = 24;
    result.SetMinute = 0;
    result.EndAltitudeSign = endSign;
    RiseSetLineInput input;
    input.dayText = "05";
    input.monthText = "9";
    input.yearText = "2005";
    input.hoursToUniversal = -10;
    input.locationName = "Sydney";
    const RiseSetLines lines = MakeRiseSetLines(input, result);
    QCOMPARE(Q(lines.line1), QStringLiteral("05 Sep 2005 TZ +10"));
    QCOMPARE(Q(lines.line2), QStringLiteral("Sydney"));
    QCOMPARE(Q(lines.line3), line3);
    QCOMPARE(Q(lines.line4), line4);
  }

  void unnamedPlaceShowsCoordinates() {
    RiseSetLineInput input;
    input.dayText = "13";
    input.monthText = "13";
    input.yearText = "2005";
    input.hoursToUniversal = 3.5;
    input.latitudeDeg = -33.5;
    input.longitudeDeg = 18.25;
    const RiseSetLines lines = MakeRiseSetLines(input, MoonRiseSetResult());
    // Month "13" has no abbreviation, so an empty name leaves two spaces between day and year. The
    // stored 3.5 is shown as "TZ -3.5".
    QCOMPARE(Q(lines.line1), QStringLiteral("13  2005 TZ -3.5"));
    QCOMPARE(Q(lines.line2), QStringLiteral("-33.5  18.25"));
  }

  // Only the texts "1" to "12" have names; a zero-padded, blank-padded, empty or out-of-range
  // month gives an empty text.
  void monthNames() {
    const char* const names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int month = 1; month <= 12; ++month) {
      QCOMPARE(Q(MonthAbbreviation(std::to_string(month))), QString::fromLatin1(names[month - 1]));
    }
    for (const char* other : {"", "0", "01", "13", " 9", "9 "}) {
      QVERIFY2(MonthAbbreviation(other).empty(), other);
    }
  }
};

// Runs without widgets, since nothing here opens a window.
QTEST_GUILESS_MAIN(TestLocationRules)
#include "test_location_rules.moc"
