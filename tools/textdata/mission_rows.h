#pragma once

#include <QString>
#include <string>
#include <vector>

// The missions list of the database window (moondata.006), from the hand-kept table
// missions.tsv and the published landing and impact points of landing-sites.tsv.
//
// missions.tsv cells: mission, agency, launch date (YYYY-MM-DD), kind, site, outcome. The
// site is empty, "site:<name>" for a craft of landing-sites.tsv, "<lat> <lon>" in signed
// degrees (north and east positive), or the same with a leading "~" when only roughly known.
//
// A row is five cells: mission, agency, launch date, kind, and "Site <lat> N|S, <lon> E|W. "
// (when there is a site) followed by the outcome.
class MissionRows {
 public:
  struct Result {
    std::vector<std::string> rows;  // sorted by RowOrder
    QString error;                  // empty on success; else "<file>:<line>: <reason>"
    bool ok() const { return error.isEmpty(); }
  };

  static Result Build(const QString& missionsPath, const QString& landingSitesPath);

  // "29.1 N, 0.0 E" from "29.1" and "0.0"; the digits stay as written. Empty when either
  // text is not a number in range.
  static std::string SiteText(const QString& latitude, const QString& longitude);
};
