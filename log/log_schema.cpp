#include "log/log_schema.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <optional>

#include "instruments/eyepiece_view.h"
#include "time/instant.h"

namespace {

// The kind column accepts only the four key strings in the CHECK.
const char* const kTelescopes =
    "CREATE TABLE telescopes ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " name TEXT NOT NULL,"
    " aperture_mm REAL NOT NULL DEFAULT 0,"
    " focal_length_mm REAL NOT NULL DEFAULT 0,"
    " kind TEXT NOT NULL CHECK (kind IN ('refractor', 'newtonian', 'catadioptric', 'binoculars')),"
    " star_diagonal INTEGER NOT NULL DEFAULT 0,"
    " binocular_magnification REAL NOT NULL DEFAULT 0,"
    " binocular_field_deg REAL NOT NULL DEFAULT 0,"
    " retired INTEGER NOT NULL DEFAULT 0)";
const char* const kEyepieces =
    "CREATE TABLE eyepieces ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " name TEXT NOT NULL,"
    " focal_length_mm REAL NOT NULL DEFAULT 0,"
    " apparent_field_deg REAL NOT NULL DEFAULT 0,"
    " retired INTEGER NOT NULL DEFAULT 0)";
const char* const kBarlows =
    "CREATE TABLE barlows ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " name TEXT NOT NULL,"
    " factor REAL NOT NULL DEFAULT 0,"
    " retired INTEGER NOT NULL DEFAULT 0)";
// Instruments an entry names are never deleted under it (RESTRICT); they are retired.
const char* const kEntries =
    "CREATE TABLE %1 ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " start_utc INTEGER NOT NULL,"
    " end_utc INTEGER CHECK (end_utc IS NULL OR end_utc >= start_utc),"
    " site_lat_deg REAL NOT NULL CHECK (site_lat_deg BETWEEN -90 AND 90),"
    " site_lon_deg REAL NOT NULL CHECK (site_lon_deg BETWEEN -180 AND 180),"
    " place_name TEXT NOT NULL DEFAULT '',"
    " zone TEXT NOT NULL DEFAULT 'UTC',"
    " telescope_id INTEGER REFERENCES telescopes(id) ON DELETE RESTRICT,"
    " eyepiece_id INTEGER REFERENCES eyepieces(id) ON DELETE RESTRICT,"
    " barlow_id INTEGER REFERENCES barlows(id) ON DELETE RESTRICT,"
    " magnification REAL NOT NULL DEFAULT 0,"
    " seeing INTEGER NOT NULL DEFAULT 0 CHECK (seeing BETWEEN 0 AND 5),"
    " transparency INTEGER NOT NULL DEFAULT 0 CHECK (transparency BETWEEN 0 AND 5),"
    " notes TEXT NOT NULL DEFAULT '',"
    " picture TEXT NOT NULL DEFAULT '',"
    " colongitude_deg REAL,"
    " illuminated_fraction REAL,"
    " age_days REAL,"
    " libration_lat_deg REAL,"
    " libration_lon_deg REAL,"
    " moon_altitude_deg REAL)";
// An entry's features in their order, stored in that order (no rowid) so that reading the log
// runs through them once; each keeps its entry's start, so that when each feature was last seen
// is read from the key's index alone.
const char* const kEntryFeatures =
    "CREATE TABLE entry_features ("
    " entry_id INTEGER NOT NULL REFERENCES entries(id) ON DELETE CASCADE,"
    " position INTEGER NOT NULL,"
    " feature_key TEXT NOT NULL,"
    " feature_name TEXT NOT NULL,"
    " sun_altitude_deg REAL,"
    " start_utc INTEGER NOT NULL,"
    " PRIMARY KEY (entry_id, position)) WITHOUT ROWID";
// Indexes run after their tables exist. After a migration they are made last, once entries_2 has
// been renamed.
const char* const kIndexes[] = {
    "CREATE INDEX entry_features_by_key ON entry_features (feature_key, start_utc)",
};

// On failure the driver's error text is copied into `problem`, which must not be null.
bool Run(QSqlQuery& query, const QString& statement, QString* problem) {
  if (query.exec(statement)) return true;
  *problem = query.lastError().text();
  return false;
}

// Returns nullopt for NULL and for text that does not convert. "4.5" gives 4.5, while "" or "n/a"
// give nullopt, so a bad cell becomes NULL instead of 0.
std::optional<double> Real(const QVariant& value) {
  if (value.isNull()) return std::nullopt;
  bool ok = false;
  const double number = value.toDouble(&ok);
  return ok ? std::optional(number) : std::nullopt;
}

// Version 1 kept "key; key" and "4.5; 12.0".
QStringList ListOf(const QString& text) {
  // Splits on ';' and trims each part. " a; b " gives ["a", "b"]. Empty text gives one empty part,
  // which is cleared to an empty list, but an empty part between two semicolons is kept.
  QStringList parts = text.split(QStringLiteral(";"));
  for (QString& part : parts) part = part.trimmed();
  if (parts.size() == 1 && parts.front().isEmpty()) parts.clear();
  return parts;
}

// Old instrument rows become telescopes with their ids kept. NULL figures become 0, a kind outside
// the four becomes 'refractor', and star_diagonal is reduced to 0 or 1. entry_features is created
// pointing at entries_2, because the old entries table still holds its own name.
bool From1To2(QSqlDatabase& db, QString* problem) {
  QSqlQuery q(db);
  for (const QString& statement :
       {QString::fromLatin1(kTelescopes),
        QStringLiteral("INSERT INTO telescopes (id, name, aperture_mm, focal_length_mm, kind, "
                       "star_diagonal) SELECT id, name, IFNULL(aperture_mm, 0), "
                       "IFNULL(focal_length_mm, 0), CASE WHEN kind IN ('refractor', "
                       "'newtonian', 'catadioptric', 'binoculars') THEN kind ELSE 'refractor' "
                       "END, IFNULL(star_diagonal, 0) != 0 FROM instruments"),
        QStringLiteral("ALTER TABLE eyepieces ADD COLUMN retired INTEGER NOT NULL DEFAULT 0"),
        QString::fromLatin1(kBarlows), QString::fromLatin1(kEntries).arg("entries_2"),
        QString::fromLatin1(kEntryFeatures).replace("entries(id)", "entries_2(id)")}) {
    if (!Run(q, statement, problem)) return false;
  }

  // The left joins bring in the telescope's and eyepiece's focal lengths and the telescope kind
  // for working out magnification. The rows are read forward in id order.
  QSqlQuery rows(db);
  rows.setForwardOnly(true);
  if (!rows.exec(QStringLiteral(
          "SELECT e.id, e.start_utc, e.end_utc, e.site_lat_deg, e.site_lon_deg, "
          "e.instrument_id, e.eyepiece_id, e.seeing, e.transparency, e.features, "
          "IFNULL(e.notes, ''), IFNULL(e.picture, ''), e.colongitude_deg, "
          "e.illuminated_fraction, e.age_days, e.libration_lat_deg, e.libration_lon_deg, "
          "e.moon_altitude_deg, e.feature_sun_altitude_deg, i.focal_length_mm, "
          "p.focal_length_mm, i.kind FROM entries e LEFT JOIN instruments i ON i.id = "
          "e.instrument_id LEFT JOIN eyepieces p ON p.id = e.eyepiece_id ORDER BY e.id"))) {
    *problem = rows.lastError().text();
    return false;
  }
  QSqlQuery insert(db);
  insert.prepare(QStringLiteral(
      "INSERT INTO entries_2 (id, start_utc, end_utc, site_lat_deg, site_lon_deg, "
      "telescope_id, eyepiece_id, magnification, seeing, transparency, notes, picture, "
      "colongitude_deg, illuminated_fraction, age_days, libration_lat_deg, libration_lon_deg, "
      "moon_altitude_deg) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
  QSqlQuery feature(db);
  feature.prepare(
      QStringLiteral("INSERT INTO entry_features (entry_id, position, feature_key, feature_name, "
                     "sun_altitude_deg, start_utc) VALUES (?, ?, ?, ?, ?, ?)"));
  while (rows.next()) {
    const qlonglong id = rows.value(0).toLongLong();
    const auto bad = [&](const QString& what) {
      *problem = QStringLiteral("entry %1: %2").arg(id).arg(what);
      return false;
    };
    // Layout 1 stored instants as ISO text. One that does not parse stops the whole migration, and
    // the message quotes at most 40 characters of it.
    const std::optional<Instant> start =
        Instant::FromIsoText(rows.value(1).toString().toStdString());
    if (!start)
      return bad(QStringLiteral("its start \"%1\" is not a date and time")
                     .arg(rows.value(1).toString().left(40)));
    QVariant end;
    // A NULL or empty end stays NULL in the new row.
    if (!rows.value(2).isNull() && !rows.value(2).toString().isEmpty()) {
      const std::optional<Instant> e = Instant::FromIsoText(rows.value(2).toString().toStdString());
      if (!e)
        return bad(QStringLiteral("its end \"%1\" is not a date and time")
                       .arg(rows.value(2).toString().left(40)));
      end = static_cast<qlonglong>(e->UnixSeconds());
    }
    // Duplicate keys are dropped, keeping the first of each. An entry left with no key fails the
    // migration.
    QStringList keys = ListOf(rows.value(9).toString());
    keys.removeDuplicates();
    if (keys.isEmpty()) return bad(QStringLiteral("it names no feature"));
    const QStringList altitudes = ListOf(rows.value(18).toString());
    // Version 1 kept no magnification; the instruments give it where they can.
    double magnification = 0.0;
    const std::optional<double> focal = Real(rows.value(19));
    const std::optional<double> eyepiece = Real(rows.value(20));
    // Magnification is focal length over eyepiece focal length: 1200 mm with a 25 mm eyepiece
    // gives 48. It stays 0 for binoculars and for any missing or non-positive length.
    if (focal && eyepiece && *focal > 0 && *eyepiece > 0 &&
        rows.value(21).toString() != QLatin1String("binoculars"))
      magnification = *focal / *eyepiece;

    // The values follow the insert's column order. Entry ids are kept so the feature rows and
    // later references still match, and a NULL seeing or transparency becomes 0. place_name and
    // zone are not listed, so they take their defaults of '' and 'UTC'.
    const QVariant values[] = {id,
                               static_cast<qlonglong>(start->UnixSeconds()),
                               end,
                               rows.value(3),
                               rows.value(4),
                               rows.value(5),
                               rows.value(6),
                               magnification,
                               rows.value(7).isNull() ? 0 : rows.value(7).toInt(),
                               rows.value(8).isNull() ? 0 : rows.value(8).toInt(),
                               rows.value(10),
                               rows.value(11),
                               rows.value(12),
                               rows.value(13),
                               rows.value(14),
                               rows.value(15),
                               rows.value(16),
                               rows.value(17)};
    for (int i = 0; i < static_cast<int>(std::size(values)); ++i) insert.bindValue(i, values[i]);
    if (!insert.exec()) return bad(insert.lastError().text());
    // Positions count from 0 in the list's order. An altitude is NULL when the altitude list is
    // shorter or its cell is not a number.
    for (int position = 0; position < keys.size(); ++position) {
      feature.bindValue(0, id);
      feature.bindValue(1, position);
      feature.bindValue(2, keys[position]);
      feature.bindValue(3, keys[position]);  // names were not kept; the catalogue has them
      const std::optional<double> altitude =
          position < altitudes.size() ? Real(altitudes[position]) : std::nullopt;
      feature.bindValue(4, altitude ? QVariant(*altitude) : QVariant());
      // Each feature row carries its entry's start so that the index on (feature_key, start_utc)
      // can give the last sighting.
      feature.bindValue(5, static_cast<qlonglong>(start->UnixSeconds()));
      if (!feature.exec()) return bad(feature.lastError().text());
    }
  }
  // The old tables are removed only after every row has been copied, so a failure earlier leaves
  // them whole for the rollback.
  for (const char* statement : {"DROP TABLE entries", "ALTER TABLE entries_2 RENAME TO entries",
                                "DROP TABLE instruments"}) {
    if (!Run(q, QString::fromLatin1(statement), problem)) return false;
  }
  for (const char* statement : kIndexes) {
    if (!Run(q, QString::fromLatin1(statement), problem)) return false;
  }
  return true;
}

}  // namespace

namespace LogSchema {

QStringList CreateStatements() {
  QStringList statements = {QString::fromLatin1(kTelescopes), QString::fromLatin1(kEyepieces),
                            QString::fromLatin1(kBarlows),
                            QString::fromLatin1(kEntries).arg(QStringLiteral("entries")),
                            QString::fromLatin1(kEntryFeatures)};
  for (const char* statement : kIndexes) statements << QString::fromLatin1(statement);
  statements << QStringLiteral("PRAGMA application_id = %1").arg(kApplicationId)
             << QStringLiteral("PRAGMA user_version = %1").arg(kVersion);
  return statements;
}

// Layout 1 is the only one with a step. After it, fromVersion must equal kVersion, otherwise the
// call fails. A log already at kVersion is simply stamped again.
bool Migrate(QSqlDatabase& db, int fromVersion, QString* problem) {
  if (fromVersion == 1) {
    if (!From1To2(db, problem)) return false;
    fromVersion = 2;
  }
  if (fromVersion != kVersion) {
    *problem = QStringLiteral("no way from layout %1 to %2").arg(fromVersion).arg(kVersion);
    return false;
  }
  QSqlQuery q(db);
  return Run(q, QStringLiteral("PRAGMA user_version = %1").arg(kVersion), problem);
}

}  // namespace LogSchema
