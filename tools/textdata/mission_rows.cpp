/*
 * Builds the missions rows of moondata.006. Build reads landing-sites.tsv (four cells, header
 * skipped) into a hash by craft name, then checks each six-cell row of missions.tsv: the required
 * cells must hold text and the launch date must parse. The site cell is resolved either through
 * the hash or from written coordinates via SiteText. The cells are then folded to ASCII and joined
 * with tabs. Rows are sorted with RowOrder, and any bad row clears them and returns an error with
 * the file and line.
 */
#include "tools/textdata/mission_rows.h"

#include <QDate>
#include <QHash>
#include <algorithm>
#include <cmath>

#include "tools/textdata/ascii_text.h"
#include "tools/textdata/row_order.h"
#include "tools/textdata/source_table.h"

namespace {

// Largest magnitudes of selenographic latitude and longitude, degrees.
constexpr double kMaxLatitudeDeg = 90.0;
constexpr double kMaxLongitudeDeg = 180.0;

// The number is checked as a whole and against the limit, but the output keeps the trimmed text as
// written, sign removed, plus a letter. "-3.5" with 'N' and 'S' gives "3.5 S", and "+0.0" gives
// "0.0 N". A non-number or a magnitude above the limit gives empty text.
std::string Hemisphere(const QString& text, double limit, char positive, char negative) {
  bool ok = false;
  const double value = text.toDouble(&ok);
  if (!ok || !std::isfinite(value) || std::fabs(value) > limit) return {};
  QString digits = text.trimmed();
  const bool south = digits.startsWith(QLatin1Char('-'));
  if (south || digits.startsWith(QLatin1Char('+'))) digits.remove(0, 1);
  return digits.toStdString() + ' ' + (south ? negative : positive);
}

struct LandingSite {
  QString latitude;
  QString longitude;
  QString certainty;
};

}  // namespace

std::string MissionRows::SiteText(const QString& latitude, const QString& longitude) {
  const std::string lat = Hemisphere(latitude, kMaxLatitudeDeg, 'N', 'S');
  const std::string lon = Hemisphere(longitude, kMaxLongitudeDeg, 'E', 'W');
  // If either coordinate fails, the whole site text is empty.
  if (lat.empty() || lon.empty()) return {};
  return lat + ", " + lon;
}

MissionRows::Result MissionRows::Build(const QString& missionsPath,
                                       const QString& landingSitesPath) {
  Result result;
  // landing-sites.tsv: the header row is dropped, and each row is name, latitude, longitude and
  // certainty.
  const SourceTable::Result sites = SourceTable::Read(landingSitesPath, 4, true);
  if (!sites.ok()) {
    result.error = sites.error;
    return result;
  }
  QHash<QString, LandingSite> siteByName;
  for (const SourceTable::Row& row : sites.rows) {
    // A name listed twice keeps its later row.
    siteByName.insert(row.cells[0], LandingSite{row.cells[1], row.cells[2], row.cells[3]});
  }
  const SourceTable::Result missions = SourceTable::Read(missionsPath, 6);
  if (!missions.ok()) {
    result.error = missions.error;
    return result;
  }
  for (const SourceTable::Row& row : missions.rows) {
    const auto fail = [&](const QString& reason) {
      result.error = QStringLiteral("%1:%2: %3").arg(missionsPath).arg(row.line).arg(reason);
      result.rows.clear();
      return result;
    };
    const QStringList& cells = row.cells;
    // Column 4, the site, may be empty; the other five must hold text.
    for (int column : {0, 1, 2, 3, 5}) {
      if (cells[column].trimmed().isEmpty()) return fail(QStringLiteral("empty cell"));
    }
    // The format is strict, so "2019-1-3" is rejected.
    const QDate launch = QDate::fromString(cells[2], QStringLiteral("yyyy-MM-dd"));
    if (!launch.isValid()) return fail(QStringLiteral("launch date is not YYYY-MM-DD"));

    QString site;
    const QString siteCell = cells[4].trimmed();
    if (siteCell.startsWith(QLatin1String("site:"))) {
      // The name after the five-character "site:" prefix must match a landing-sites.tsv name
      // exactly.
      const auto found = siteByName.constFind(siteCell.mid(5));
      if (found == siteByName.constEnd()) return fail(QStringLiteral("unknown site"));
      site = QString::fromStdString(SiteText(found->latitude, found->longitude));
      // "uncertain" is tested first, so a certainty holding both words is marked uncertain.
      if (found->certainty.contains(QLatin1String("uncertain"))) {
        site += QStringLiteral(" (uncertain)");
      } else if (found->certainty.contains(QLatin1String("approximate"))) {
        site += QStringLiteral(" (approximate)");
      }
    } else if (!siteCell.isEmpty()) {
      // "~-3.0 23.5" gives "about 3.0 S, 23.5 E".
      const bool rough = siteCell.startsWith(QLatin1Char('~'));
      const QStringList parts =
          siteCell.mid(rough ? 1 : 0).split(QLatin1Char(' '), Qt::SkipEmptyParts);
      // Exactly two space-separated parts are needed; any other count leaves site empty and fails
      // below.
      if (parts.size() == 2) site = QString::fromStdString(SiteText(parts[0], parts[1]));
      if (site.isEmpty()) return fail(QStringLiteral("unreadable site"));
      if (rough) site = QStringLiteral("about ") + site;
    }
    // A site cell with text that yields no site text is an error in either branch.
    if (site.isEmpty() && !siteCell.isEmpty()) return fail(QStringLiteral("unreadable site"));
    // With a site, the last cell reads like "Site 0.7 N, 23.5 E. Landed"; without one, it is the
    // outcome alone.
    const QString last =
        site.isEmpty() ? cells[5] : QStringLiteral("Site %1. %2").arg(site, cells[5]);

    std::string line;
    QString offending;
    // A double quote in any output cell is rejected. Each cell is trimmed before folding, and
    // cells are joined with single tabs.
    for (const QString& cell : {cells[0], cells[1], cells[2], cells[3], last}) {
      if (cell.contains(QLatin1Char('"'))) return fail(QStringLiteral("double quote in a cell"));
      const auto ascii = AsciiText::Fold(cell.trimmed(), &offending);
      if (!ascii) return fail(QStringLiteral("no ASCII form for '%1'").arg(offending));
      if (!line.empty()) line += '\t';
      line += *ascii;
    }
    result.rows.push_back(line);
  }
  std::sort(result.rows.begin(), result.rows.end(), RowOrder::Less);
  return result;
}
