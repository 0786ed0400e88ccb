/*
 * Turns the time zone database's zone.tab and iso3166.tab into comma-separated location lines and
 * a matching list of zone ids. Build first reads the country names into a hash by code. It then
 * parses each zone.tab line: the country is looked up, a regex splits the coordinates for
 * ParseAngle, OffsetOn on the two reference days gives the standard offset, and the names are
 * folded to ASCII and checked for duplicates. Records keep their sort keys beside the finished
 * line. After sorting, each record is split into lines and zones, so the two vectors stay in step.
 * Any bad line clears the output and returns an error naming the file and the line.
 */
#include "tools/textdata/location_records.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>
#include <algorithm>
#include <cstdio>

#include "tools/textdata/ascii_text.h"
#include "tools/textdata/row_order.h"
#include "tools/textdata/source_table.h"

// One northern-winter and one northern-summer day of a fixed year.
const QDate LocationRecords::kWinterReference(2026, 1, 15);
const QDate LocationRecords::kSummerReference(2026, 7, 15);

namespace {

constexpr int kSecondsPerHour = 3600;

// Keeps the unquoted country and place as sort keys beside the finished line, so the quotes Field
// may add play no part in the order.
struct Record {
  std::string country;
  std::string place;
  std::string line;
  std::string zoneId;
};

// A sequential-text field: quoted when it holds a comma, the field separator.
std::string Field(const std::string& text) {
  // Only a comma triggers quoting: "a, b" becomes "\"a, b\"", while "ab" is returned as it is.
  return text.find(',') == std::string::npos ? text : '"' + text + '"';
}

// One coordinate of zone.tab's "+DDMM[SS]" / "+DDDMM[SS]" form, as degree and minute fields
// and the hemisphere letter.
struct Angle {
  std::string degrees;
  std::string minutes;
  char hemisphere = '?';
};

// The text is a sign, then degreeDigits digits, then two minute digits; any seconds after them are
// ignored. For "+0530" with two degree digits, mid(1, 2) is "05", toInt gives 5, so degrees is
// "5", minutes is "30" and the hemisphere is the positive letter.
Angle ParseAngle(const QString& text, int degreeDigits, char positive, char negative) {
  Angle angle;
  angle.hemisphere = text.startsWith(QLatin1Char('-')) ? negative : positive;
  angle.degrees = std::to_string(text.mid(1, degreeDigits).toInt());
  angle.minutes = text.mid(1 + degreeDigits, 2).toStdString();
  return angle;
}

// Seconds east of UTC, read at noon UTC of the given day.
int OffsetOn(const QTimeZone& zone, const QDate& day) {
  return zone.offsetFromUtc(QDateTime(day, QTime(12, 0), Qt::UTC));
}

}  // namespace

// Whole hours print as an integer: -18000 gives "-5". Otherwise two decimals are printed and
// trailing zeros are dropped: 34200 gives "9.50", which becomes "9.5", and 20700 gives "5.75".
std::string LocationRecords::HoursText(int offsetSeconds) {
  char buffer[16];
  if (offsetSeconds % kSecondsPerHour == 0) {
    std::snprintf(buffer, sizeof buffer, "%d", offsetSeconds / kSecondsPerHour);
    return buffer;
  }
  std::snprintf(buffer, sizeof buffer, "%.2f",
                static_cast<double>(offsetSeconds) / kSecondsPerHour);
  std::string text = buffer;
  while (text.back() == '0') text.pop_back();
  return text;
}

// Takes the last '/'-separated part and turns underscores into spaces; an id with no '/' is used
// whole.
QString LocationRecords::PlaceName(const QString& zoneId) {
  return zoneId.section(QLatin1Char('/'), -1).replace(QLatin1Char('_'), QLatin1Char(' '));
}

LocationRecords::Result LocationRecords::Build(const QString& zoneTabPath,
                                               const QString& iso3166Path) {
  Result result;
  // iso3166.tab rows must have exactly two cells, code and name.
  const SourceTable::Result countries = SourceTable::Read(iso3166Path, 2);
  if (!countries.ok()) {
    result.error = countries.error;
    return result;
  }
  QHash<QString, QString> countryByCode;
  // A code that appears twice keeps the later name, because QHash::insert replaces.
  for (const SourceTable::Row& row : countries.rows)
    countryByCode.insert(row.cells[0], row.cells[1]);

  // zone.tab rows have three cells, or four with a comment, so SourceTable does not fit.
  QFile file(zoneTabPath);
  if (!file.open(QIODevice::ReadOnly)) {
    result.error = QStringLiteral("%1: cannot read: %2").arg(zoneTabPath, file.errorString());
    return result;
  }
  // The whole cell must match: a sign and 4 or 6 latitude digits, then a sign and 5 or 7 longitude
  // digits.
  static const QRegularExpression kCoordinates(
      QStringLiteral(R"(^([+-]\d{4}(?:\d{2})?)([+-]\d{5}(?:\d{2})?)$)"));
  std::vector<Record> records;
  QSet<QString> entries;
  const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
  for (int i = 0; i < lines.size(); ++i) {
    const QString& line = lines[i];
    if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    // Only lines needs clearing here, because zones is filled after the loop.
    const auto fail = [&](const QString& reason) {
      result.error = QStringLiteral("%1:%2: %3").arg(zoneTabPath).arg(i + 1).arg(reason);
      result.lines.clear();
      return result;
    };
    const QStringList cells = line.split(QLatin1Char('\t'));
    // A fourth comment cell, or any further cell, is accepted and ignored.
    if (cells.size() < 3) return fail(QStringLiteral("expected at least 3 tab-separated cells"));
    const QString country = countryByCode.value(cells[0]);
    if (country.isEmpty()) return fail(QStringLiteral("unknown country code ") + cells[0]);
    const QRegularExpressionMatch coordinates = kCoordinates.match(cells[1]);
    if (!coordinates.hasMatch()) return fail(QStringLiteral("unreadable coordinates"));
    const QTimeZone zone(cells[2].toUtf8());
    if (!zone.isValid()) return fail(QStringLiteral("unknown time zone ") + cells[2]);

    const Angle lat = ParseAngle(coordinates.captured(1), 2, 'N', 'S');
    const Angle lon = ParseAngle(coordinates.captured(2), 3, 'E', 'W');
    // The smaller offset is the standard time in both hemispheres. A zone at 3600 in January and
    // 7200 in July gives 3600, and a southern zone on daylight time in January still gives its
    // July value.
    const int standardSeconds =
        std::min(OffsetOn(zone, kWinterReference), OffsetOn(zone, kSummerReference));

    QString offending;
    const auto countryText = AsciiText::Fold(country, &offending);
    const auto placeText = AsciiText::Fold(PlaceName(cells[2]), &offending);
    if (!countryText || !placeText) {
      return fail(QStringLiteral("no ASCII form for '%1'").arg(offending));
    }
    // The "country - place" text must be unique, since two zone ids could fold to the same visible
    // entry.
    const QString entry = QString::fromStdString(*countryText + " - " + *placeText);
    if (entries.contains(entry)) return fail(QStringLiteral("duplicate entry ") + entry);
    entries.insert(entry);

    // From coordinates "+2836+07712" this yields "...,28,36,0,N,77,12,0,E", with the longitude's
    // leading zero removed by toInt.
    const std::vector<std::string> fields{Field(*countryText),
                                          Field(*placeText),
                                          HoursText(standardSeconds),
                                          lat.degrees,
                                          lat.minutes,
                                          "0",
                                          std::string(1, lat.hemisphere),
                                          lon.degrees,
                                          lon.minutes,
                                          "0",
                                          std::string(1, lon.hemisphere)};
    std::string text = fields.front();
    for (std::size_t f = 1; f < fields.size(); ++f) text += ',' + fields[f];
    records.push_back(Record{*countryText, *placeText, text, cells[2].toStdString()});
  }
  // Sorts by country with Compare and, on a tie, by place. Each Record carries both its line and
  // its zone id, so the two outputs come out in the same order.
  std::sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
    const int byCountry = RowOrder::Compare(a.country, b.country);
    return byCountry != 0 ? byCountry < 0 : RowOrder::Less(a.place, b.place);
  });
  for (const Record& record : records) {
    result.lines.push_back(record.line);
    result.zones.push_back(record.zoneId);
  }
  return result;
}
