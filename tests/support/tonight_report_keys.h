/*
 * Defines the exact set of top-level keys the --tonight JSON report must carry, and a check that
 * compares a parsed report against it. The required list and the optional list are function-local
 * statics, built on the first call and returned by reference. The check reads both lists: every
 * required key must be present, and every present key must appear in one list or the other.
 */
#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

// The top-level keys of the --tonight JSON report.
inline const QStringList& TonightReportKeys() {
  // Twenty-nine required keys. The static is built once, so the returned reference stays valid for
  // the rest of the run.
  static const QStringList kKeys = {"instant",
                                    "observer",
                                    "illuminated_fraction",
                                    "phase_angle_deg",
                                    "elongation_deg",
                                    "age_days",
                                    "distance_km",
                                    "diameter_arcmin",
                                    "libration_lat_deg",
                                    "libration_lon_deg",
                                    "favoured_limb",
                                    "axis_position_angle_deg",
                                    "bright_limb_position_angle_deg",
                                    "subsolar_lat_deg",
                                    "subsolar_lon_deg",
                                    "colongitude_deg",
                                    "altitude_deg",
                                    "azimuth_deg",
                                    "next_rise",
                                    "next_transit",
                                    "next_set",
                                    "next_phases",
                                    "terminator",
                                    "terminator_high_sun",
                                    "terminator_maria",
                                    "full_moon",
                                    "bright_features",
                                    "night",
                                    "moon_up"};
  return kKeys;
}

// Keys present only when they have something to say.
inline const QStringList& TonightReportOptionalKeys() {
  static const QStringList kKeys = {"precision_note"};
  return kKeys;
}

// Empty when the report has exactly those keys; otherwise the missing and the unexpected ones.
inline QString TonightReportKeyProblems(const QJsonObject& report) {
  // Missing keys are gathered first, in list order, then unexpected ones. A report with no "night"
  // but an extra "foo" yields "missing night, unexpected foo". An optional key such as
  // "precision_note" is accepted whether present or absent.
  QStringList problems;
  for (const QString& key : TonightReportKeys())
    if (!report.contains(key)) problems << "missing " + key;
  for (const QString& key : report.keys())
    if (!TonightReportKeys().contains(key) && !TonightReportOptionalKeys().contains(key))
      problems << "unexpected " + key;
  return problems.join(QStringLiteral(", "));
}
