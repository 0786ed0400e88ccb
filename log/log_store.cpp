/*
 * LogStore keeps one named Qt SQL connection to the SQLite log file, opened by the first call to
 * Open. Open tries only once per object, and every public read or write calls it first, failing
 * with the stored problem_ when opening did not succeed. Opening checks the file's header bytes.
 * Prepare then makes a new log in an empty file, refuses foreign, newer or unnumbered files,
 * checks and migrates older ones after copying them aside, and probes that the file can be
 * written. Writes run inside InTransaction, which uses BEGIN IMMEDIATE, rolls back on any failure
 * and leaves Changed to be emitted only after a commit. Failure turns SQLite errors into sentences
 * keyed by the primary result code.
 */
#include "log/log_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <unordered_map>

#include "log/log_schema.h"

namespace {

// SQLite's primary result codes that the messages tell apart.
enum SqliteCode {
  kBusy = 5,
  kLocked = 6,
  kReadOnly = 8,
  kIoError = 10,
  kCorrupt = 11,
  kFull = 13,
  kCantOpen = 14,
  kConstraint = 19,
  kNotADatabase = 26,
};

constexpr char kDriver[] = "QSQLITE";
// The literal holds 15 characters plus its terminating NUL. QByteArray(kFileHeader, 16) therefore
// compares all 16 header bytes, NUL included.
constexpr char kFileHeader[] = "SQLite format 3";  // and a NUL: the first 16 bytes

QString Native(const QString& path) {
  return QDir::toNativeSeparators(path);
}

// An absent id is bound as NULL, so no foreign key is checked for it.
QVariant Optional(const std::optional<std::int64_t>& id) {
  return id ? QVariant(static_cast<qlonglong>(*id)) : QVariant();
}

// Real and RealOf are a pair: NaN (not worked out) is stored as NULL, and NULL is read back as
// NaN.
QVariant Real(double value) {
  return std::isfinite(value) ? QVariant(value) : QVariant();
}

double RealOf(const QVariant& value) {
  return value.isNull() ? kNotWorkedOut : value.toDouble();
}

std::optional<std::int64_t> IdOf(const QVariant& value) {
  if (value.isNull()) return std::nullopt;
  return value.toLongLong();
}

std::string Text(const QVariant& value) {
  return value.toString().toStdString();
}

QString QText(const std::string& text) {
  return QString::fromStdString(text);
}

// The shared atomic counter gives each store its own Qt connection name, such as "selenara-log-0"
// and then "selenara-log-1", so two stores never share or close each other's connection.
QString ConnectionName() {
  static std::atomic<int> next{0};
  return QStringLiteral("selenara-log-%1").arg(next++);
}

}  // namespace

LogStore::LogStore(const QString& filePath, QObject* parent)
    : QObject(parent), path_(filePath), connection_(ConnectionName()) {}

// The QSqlDatabase handle lives in an inner block so it is gone before removeDatabase, which Qt
// expects no live handles for.
LogStore::~LogStore() {
  if (QSqlDatabase::contains(connection_)) {
    {
      QSqlDatabase db = QSqlDatabase::database(connection_, false);
      db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
  }
}

QString LogStore::DefaultPath() {
  // What AppDataLocation gives the window program ("Selenara"), the same for the command line,
  // whose application takes its name from the executable.
  return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
         QStringLiteral("/Selenara/log.sqlite");
}

QString LogStore::Failure(const QString& doing, const QSqlError& error) const {
  // Extended result codes carry the primary code in their low byte: SQLite's extended write I/O
  // error, 778, masked with 0xFF gives 10, which is kIoError. A code that is not numeric converts
  // to 0 and falls to the default.
  const int code = error.nativeErrorCode().toInt() & 0xFF;
  QString why;
  switch (code) {
    case kFull:
      why = QStringLiteral("the disk is full");
      break;
    case kBusy:
    case kLocked:
      // The timeout is shown in whole seconds, by integer division of the milliseconds.
      why = QStringLiteral("another program is using the log and did not let go within %1 s")
                .arg(kBusyTimeoutMs / 1000);
      break;
    case kReadOnly:
      why = QStringLiteral("the file is read-only");
      break;
    case kCorrupt:
      why = QStringLiteral("the file is damaged");
      break;
    case kNotADatabase:
      why = QStringLiteral("the file is not an observing log");
      break;
    case kIoError:
      why = QStringLiteral("the disk could not be read or written (%1)").arg(error.databaseText());
      break;
    case kCantOpen:
      why = QStringLiteral("the file cannot be opened");
      break;
    case kConstraint:
      why = QStringLiteral("a value breaks the log's rules (%1)").arg(error.databaseText());
      break;
    // Any other code uses the driver's text, or the bare code when that text is empty.
    default:
      why = error.text().trimmed();
      if (why.isEmpty()) why = QStringLiteral("SQLite error %1").arg(error.nativeErrorCode());
  }
  return QStringLiteral("The observing log %1 could not %2: %3.").arg(Native(path_), doing, why);
}

// `problem` may be null, and the result is always false so callers can return it directly.
bool LogStore::Fail(QString* problem, const QString& text) {
  if (problem) *problem = text;
  return false;
}

// The first result is cached, and later calls return it without retrying. On failure the
// connection is removed at once, and problem_ keeps the reason for every later call.
bool LogStore::Open() {
  if (tried_) return open_;
  tried_ = true;
  open_ = OpenFile();
  if (!open_ && QSqlDatabase::contains(connection_)) {
    {
      QSqlDatabase db = QSqlDatabase::database(connection_, false);
      db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
  }
  return open_;
}

// A path that exists, or is a dangling link, must be a regular, readable file. An empty file is
// accepted and becomes a new log, but any other file must begin with the 16-byte SQLite header,
// and a shorter one is refused. A path that does not exist gets its folder made and the file is
// created by open.
bool LogStore::OpenFile() {
  const auto refuse = [this](const QString& why) {
    problem_ = QStringLiteral("The observing log %1 %2. Selenara goes on without the log.")
                   .arg(Native(path_), why);
    return false;
  };
  if (!QSqlDatabase::isDriverAvailable(QString::fromLatin1(kDriver)))
    return refuse(
        QStringLiteral("cannot be opened: Qt's SQLite driver (package "
                       "libqt6sql6-sqlite) is not installed"));
  const QFileInfo info(path_);
  if (info.exists() || info.isSymLink()) {
    if (!info.exists()) return refuse(QStringLiteral("is a link to nothing"));
    if (!info.isFile()) return refuse(QStringLiteral("is not a regular file"));
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
      return refuse(QStringLiteral("cannot be read (%1)").arg(file.errorString()));
    const QByteArray head = file.read(16);
    if (!head.isEmpty() && head != QByteArray(kFileHeader, 16))
      return refuse(
          QStringLiteral("is not an observing log (not an SQLite database); it is "
                         "left as it is"));
  } else if (!QDir().mkpath(info.absolutePath())) {
    return refuse(QStringLiteral("cannot be made: the folder %1 cannot be made")
                      .arg(Native(info.absolutePath())));
  }

  // The busy timeout makes SQLite wait up to kBusyTimeoutMs for another program's lock before a
  // statement fails with kBusy.
  QSqlDatabase db = QSqlDatabase::addDatabase(QString::fromLatin1(kDriver), connection_);
  db.setDatabaseName(path_);
  db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
  if (!db.open()) {
    problem_ = Failure(QStringLiteral("be opened"), db.lastError()) +
               QStringLiteral(" Selenara goes on without the log.");
    return false;
  }
  return Prepare();
}

// foreign_keys is set on this connection first, because SQLite leaves it off on each new
// connection and the RESTRICT and CASCADE rules depend on it.
bool LogStore::Prepare() {
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  QSqlQuery q(db);
  const auto failed = [&](const QString& doing, const QSqlError& error) {
    problem_ = Failure(doing, error) + QStringLiteral(
                                           " It is left as it is; Selenara goes on "
                                           "without the log.");
    return false;
  };
  const auto refuse = [this](const QString& why) {
    problem_ = QStringLiteral(
                   "The observing log %1 %2. It is left as it is; Selenara goes on "
                   "without the log.")
                   .arg(Native(path_), why);
    return false;
  };
  // Returns the first column of the first row, or nullopt when the statement fails or gives no
  // row.
  const auto number = [&](const char* statement) -> std::optional<qlonglong> {
    if (!q.exec(QString::fromLatin1(statement)) || !q.next()) return std::nullopt;
    return q.value(0).toLongLong();
  };
  if (!q.exec(QStringLiteral("PRAGMA foreign_keys = ON")))
    return failed(QStringLiteral("be opened"), q.lastError());
  const std::optional<qlonglong> tables = number("SELECT count(*) FROM sqlite_master");
  if (!tables) return failed(QStringLiteral("be read"), q.lastError());
  const std::optional<qlonglong> application = number("PRAGMA application_id");
  const std::optional<qlonglong> version = number("PRAGMA user_version");
  if (!application || !version) return failed(QStringLiteral("be read"), q.lastError());

  // Only a file with no tables and user_version 0 is made into a new log. Every other file is
  // judged by application_id before user_version, so a foreign database with tables is refused as
  // another program's, whatever its version.
  if (*tables == 0 && *version == 0) {
    // A new log.
    const bool made = InTransaction(
        [&](QString* problem) {
          for (const QString& statement : LogSchema::CreateStatements()) {
            if (!q.exec(statement)) {
              *problem = Failure(QStringLiteral("be made"), q.lastError());
              return false;
            }
          }
          return true;
        },
        &problem_);
    // The suffix is added here, because problem_ holds only the Failure text that InTransaction
    // passed through.
    if (!made) {
      problem_ += QStringLiteral(" Selenara goes on without the log.");
      return false;
    }
  } else if (*application != LogSchema::kApplicationId) {
    return refuse(QStringLiteral("is a database of another program, not an observing log"));
  } else if (*version > LogSchema::kVersion) {
    return refuse(QStringLiteral("was written by a newer Selenara (layout %1; this one reads up "
                                 "to %2)")
                      .arg(*version)
                      .arg(LogSchema::kVersion));
  } else if (*version < 1) {
    return refuse(QStringLiteral("has no layout number"));
  } else {
    // quick_check(1) stops at its first finding: the row reads "ok" or describes that finding, cut
    // here to 200 characters.
    if (!q.exec(QStringLiteral("PRAGMA quick_check(1)")) || !q.next())
      return failed(QStringLiteral("be checked"), q.lastError());
    const QString check = q.value(0).toString();
    if (check != QLatin1String("ok"))
      return refuse(QStringLiteral("is damaged (%1)").arg(check.left(200)));
    // The check query is finished so it holds no read on the file while the migration writes.
    q.finish();
    if (*version < LogSchema::kVersion && !BringUpToDate(static_cast<int>(*version))) return false;
  }

  // Setting WAL returns one row naming the mode, so a missing row counts as failure.
  if (!q.exec(QStringLiteral("PRAGMA journal_mode = WAL")) || !q.next())
    return failed(QStringLiteral("be opened for writing"), q.lastError());
  q.finish();
  // Read-only files and locks held by another program show at the first write; find them now
  // with a write that changes nothing and is rolled back.
  if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
    return failed(QStringLiteral("be opened for writing"), q.lastError());
  // Writing user_version with the value it already has needs the write lock, which is how the
  // probe works.
  if (!q.exec(QStringLiteral("PRAGMA user_version = %1").arg(LogSchema::kVersion))) {
    const QSqlError error = q.lastError();
    // The error is kept before ROLLBACK runs, because that statement replaces lastError.
    q.exec(QStringLiteral("ROLLBACK"));
    return failed(QStringLiteral("be opened for writing"), error);
  }
  q.exec(QStringLiteral("ROLLBACK"));
  return true;
}

// The copy is named after the old layout: log.sqlite.v1, or log.sqlite.v1-2, v1-3 and so on,
// taking the first free name.
bool LogStore::BringUpToDate(int version) {
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  QSqlQuery q(db);
  QString copy = path_ + QStringLiteral(".v%1").arg(version);
  for (int n = 2; QFileInfo::exists(copy); ++n)
    copy = path_ + QStringLiteral(".v%1-%2").arg(version).arg(n);
  QString quoted = copy;
  // Quotes in the path are doubled for the SQL string literal, so a folder named O'Neil becomes
  // O''Neil.
  quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
  if (!q.exec(QStringLiteral("VACUUM INTO '%1'").arg(quoted))) {
    // A partly written copy is removed so the next attempt can reuse the plain name.
    QFile::remove(copy);
    problem_ = Failure(QStringLiteral("be copied aside before its layout is brought up to date"),
                       q.lastError()) +
               QStringLiteral(" It is left as it is; Selenara goes on without the log.");
    return false;
  }
  // migrationCopy_ records where the old layout was copied once that copy exists.
  migrationCopy_ = copy;
  // Tables are rebuilt: their references are checked once, at the end.
  q.exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
  QString why;
  const bool done = InTransaction(
      [&](QString* problem) {
        if (!LogSchema::Migrate(db, version, problem)) return false;
        // foreign_key_check returns one row for each broken reference, so any row at all fails the
        // migration and rolls it back.
        if (!q.exec(QStringLiteral("PRAGMA foreign_key_check")) || q.next()) {
          *problem = QStringLiteral("an entry names an instrument the log does not hold");
          return false;
        }
        q.finish();
        return true;
      },
      &why);
  // Turned back on whether or not the migration committed.
  q.exec(QStringLiteral("PRAGMA foreign_keys = ON"));
  if (!done) {
    problem_ = QStringLiteral(
                   "The observing log %1 (layout %2) could not be brought up to date: "
                   "%3. It is left as it was; Selenara goes on without the log.")
                   .arg(Native(path_))
                   .arg(version)
                   .arg(why);
    return false;
  }
  return true;
}

// BEGIN IMMEDIATE takes the write lock at the start, so a busy or read-only file fails before any
// work is done. The callback receives a QString* for its reason and returns bool. On false, that
// reason is passed through unchanged after the rollback; a failed COMMIT is rolled back and
// reported as "save".
template <typename Write>
bool LogStore::InTransaction(const Write& write, QString* problem) {
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  QSqlQuery q(db);
  if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
    return Fail(problem, Failure(QStringLiteral("start writing"), q.lastError()));
  QString why;
  if (!write(&why)) {
    q.exec(QStringLiteral("ROLLBACK"));
    return Fail(problem, why);
  }
  if (!q.exec(QStringLiteral("COMMIT"))) {
    const QString failure = Failure(QStringLiteral("save"), q.lastError());
    q.exec(QStringLiteral("ROLLBACK"));
    return Fail(problem, failure);
  }
  return true;
}

// Entries are read in id order and then given their features by a second query ordered by entry
// and position. The byId map finds each feature row's entry, and a row whose entry was not read is
// skipped.
std::optional<std::vector<LogEntry>> LogStore::Entries(QString* problem) {
  if (!Open()) {
    Fail(problem, problem_);
    return std::nullopt;
  }
  QSqlDatabase db = QSqlDatabase::database(connection_, false);
  QSqlQuery q(db);
  q.setForwardOnly(true);
  if (!q.exec(QStringLiteral(
          "SELECT id, start_utc, end_utc, site_lat_deg, site_lon_deg, place_name, zone, "
          "telescope_id, eyepiece_id, barlow_id, magnification, seeing, transparency, notes, "
          "picture, colongitude_deg, illuminated_fraction, age_days, libration_lat_deg, "
          "libration_lon_deg, moon_altitude_deg FROM entries ORDER BY id"))) {
    Fail(problem, Failure(QStringLiteral("be read"), q.lastError()));
    return std::nullopt;
  }
  std::vector<LogEntry> entries;
  std::unordered_map<qlonglong, std::size_t> byId;
  while (q.next()) {
    LogEntry e;
    e.id = q.value(0).toLongLong();
    // start_utc and end_utc hold whole Unix seconds.
    e.start = Instant::FromUnixSeconds(static_cast<double>(q.value(1).toLongLong()));
    if (!q.value(2).isNull())
      e.end = Instant::FromUnixSeconds(static_cast<double>(q.value(2).toLongLong()));
    e.site = {q.value(3).toDouble(), q.value(4).toDouble()};
    e.placeName = Text(q.value(5));
    e.zoneId = Text(q.value(6));
    e.telescopeId = IdOf(q.value(7));
    e.eyepieceId = IdOf(q.value(8));
    e.barlowId = IdOf(q.value(9));
    e.magnification = q.value(10).toDouble();
    e.seeing = q.value(11).toInt();
    e.transparency = q.value(12).toInt();
    e.notes = Text(q.value(13));
    e.picture = Text(q.value(14));
    // The six values follow the field order of EntryFigures.
    e.figures = {RealOf(q.value(15)), RealOf(q.value(16)), RealOf(q.value(17)),
                 RealOf(q.value(18)), RealOf(q.value(19)), RealOf(q.value(20))};
    byId.emplace(e.id, entries.size());
    entries.push_back(std::move(e));
  }
  // A failure while stepping through the rows shows only in lastError after the loop, so a short
  // list is not taken for the whole log.
  if (q.lastError().isValid()) {
    Fail(problem, Failure(QStringLiteral("be read"), q.lastError()));
    return std::nullopt;
  }
  if (!q.exec(QStringLiteral("SELECT entry_id, feature_key, feature_name, sun_altitude_deg FROM "
                             "entry_features ORDER BY entry_id, position"))) {
    Fail(problem, Failure(QStringLiteral("be read"), q.lastError()));
    return std::nullopt;
  }
  while (q.next()) {
    const auto found = byId.find(q.value(0).toLongLong());
    if (found == byId.end()) continue;
    entries[found->second].features.push_back(
        {Text(q.value(1)), Text(q.value(2)), RealOf(q.value(3))});
  }
  if (q.lastError().isValid()) {
    Fail(problem, Failure(QStringLiteral("be read"), q.lastError()));
    return std::nullopt;
  }
  // Read in the file's order, which is quick, and given oldest first: mostly they are already,
  // as nights are logged in their order.
  const auto earlier = [](const LogEntry& a, const LogEntry& b) { return a.start < b.start; };
  // The sort is stable, so entries with the same start keep their id order.
  if (!std::is_sorted(entries.begin(), entries.end(), earlier))
    std::stable_sort(entries.begin(), entries.end(), earlier);
  return entries;
}

std::optional<std::vector<Telescope>> LogStore::Telescopes(QString* problem) {
  if (!Open()) {
    Fail(problem, problem_);
    return std::nullopt;
  }
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  if (!q.exec(QStringLiteral("SELECT id, name, aperture_mm, focal_length_mm, kind, star_diagonal, "
                             "binocular_magnification, binocular_field_deg, retired FROM "
                             "telescopes ORDER BY id"))) {
    Fail(problem, Failure(QStringLiteral("be read"), q.lastError()));
    return std::nullopt;
  }
  std::vector<Telescope> list;
  while (q.next()) {
    Telescope t;
    t.id = q.value(0).toLongLong();
    t.name = Text(q.value(1));
    t.apertureMm = q.value(2).toDouble();
    t.focalLengthMm = q.value(3).toDouble();
    // A kind text that TelescopeKindFromKey does not know is read as a refractor.
    t.kind = TelescopeKindFromKey(Text(q.value(4))).value_or(TelescopeKind::Refractor);
    t.starDiagonal = q.value(5).toInt() != 0;
    t.binocularMagnification = q.value(6).toDouble();
    t.binocularFieldDeg = q.value(7).toDouble();
    t.retired = q.value(8).toInt() != 0;
    list.push_back(std::move(t));
  }
  return list;
}

std::optional<std::vector<Eyepiece>> LogStore::Eyepieces(QString* problem) {
  if (!Open()) {
    Fail(problem, problem_);
    return std::nullopt;
  }
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  if (!q.exec(QStringLiteral("SELECT id, name, focal_length_mm, apparent_field_deg, retired FROM "
                             "eyepieces ORDER BY id"))) {
    Fail(problem, Failure(QStringLiteral("be read"), q.lastError()));
    return std::nullopt;
  }
  std::vector<Eyepiece> list;
  while (q.next()) {
    list.push_back({q.value(0).toLongLong(), Text(q.value(1)), q.value(2).toDouble(),
                    q.value(3).toDouble(), q.value(4).toInt() != 0});
  }
  return list;
}

std::optional<std::vector<Barlow>> LogStore::Barlows(QString* problem) {
  if (!Open()) {
    Fail(problem, problem_);
    return std::nullopt;
  }
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  if (!q.exec(QStringLiteral("SELECT id, name, factor, retired FROM barlows ORDER BY id"))) {
    Fail(problem, Failure(QStringLiteral("be read"), q.lastError()));
    return std::nullopt;
  }
  std::vector<Barlow> list;
  while (q.next()) {
    list.push_back({q.value(0).toLongLong(), Text(q.value(1)), q.value(2).toDouble(),
                    q.value(3).toInt() != 0});
  }
  return list;
}

// For each feature key this gives how many feature rows name it and the latest start among them.
// It is read from entry_features alone, through the (feature_key, start_utc) index.
std::optional<Sightings> LogStore::FeatureSightings(QString* problem) {
  if (!Open()) {
    Fail(problem, problem_);
    return std::nullopt;
  }
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  q.setForwardOnly(true);
  if (!q.exec(QStringLiteral(
          "SELECT feature_key, count(*), max(start_utc) FROM entry_features GROUP BY "
          "feature_key"))) {
    Fail(problem, Failure(QStringLiteral("be read"), q.lastError()));
    return std::nullopt;
  }
  Sightings sightings;
  while (q.next()) {
    sightings.emplace(
        Text(q.value(0)),
        Sighting{q.value(1).toInt(),
                 Instant::FromUnixSeconds(static_cast<double>(q.value(2).toLongLong()))});
  }
  return sightings;
}

// Writes one row per feature, with positions 0 to n-1 in the vector's order and the entry's start
// rounded to whole seconds. It needs e.id already set, and it runs inside the caller's
// transaction.
bool LogStore::WriteFeatures(const LogEntry& e, QString* problem) {
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  if (!q.prepare(QStringLiteral("INSERT INTO entry_features (entry_id, position, feature_key, "
                                "feature_name, sun_altitude_deg, start_utc) VALUES (?, ?, ?, ?, "
                                "?, ?)")))
    return Fail(problem, Failure(QStringLiteral("save the entry"), q.lastError()));
  for (std::size_t i = 0; i < e.features.size(); ++i) {
    q.bindValue(0, static_cast<qlonglong>(e.id));
    q.bindValue(1, static_cast<int>(i));
    q.bindValue(2, QText(e.features[i].key));
    q.bindValue(3, QText(e.features[i].name));
    q.bindValue(4, Real(e.features[i].sunAltitudeDeg));
    q.bindValue(5, static_cast<qlonglong>(std::llround(e.start.UnixSeconds())));
    if (!q.exec()) return Fail(problem, Failure(QStringLiteral("save the entry"), q.lastError()));
  }
  return true;
}

// With keepId false the id is bound as NULL, so AUTOINCREMENT picks a new one. With true the row
// goes in under its old id, and an id already in use fails as a constraint. e.id is then taken
// from lastInsertId before the features are written, so both go in the same transaction.
bool LogStore::WriteEntry(LogEntry& e, bool keepId, QString* problem) {
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  q.prepare(QStringLiteral(
      "INSERT INTO entries (id, start_utc, end_utc, site_lat_deg, site_lon_deg, place_name, zone, "
      "telescope_id, eyepiece_id, barlow_id, magnification, seeing, transparency, notes, picture, "
      "colongitude_deg, illuminated_fraction, age_days, libration_lat_deg, libration_lon_deg, "
      "moon_altitude_deg) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
  const QVariant values[] = {
      keepId ? QVariant(static_cast<qlonglong>(e.id)) : QVariant(),
      static_cast<qlonglong>(std::llround(e.start.UnixSeconds())),
      e.end ? QVariant(static_cast<qlonglong>(std::llround(e.end->UnixSeconds()))) : QVariant(),
      e.site.latitudeDeg,
      e.site.longitudeDeg,
      QText(e.placeName),
      QText(e.zoneId),
      Optional(e.telescopeId),
      Optional(e.eyepieceId),
      Optional(e.barlowId),
      e.magnification,
      e.seeing,
      e.transparency,
      QText(e.notes),
      QText(e.picture),
      Real(e.figures.colongitudeDeg),
      Real(e.figures.illuminatedFraction),
      Real(e.figures.ageDays),
      Real(e.figures.librationLatDeg),
      Real(e.figures.librationLonDeg),
      Real(e.figures.moonAltitudeDeg)};
  for (int i = 0; i < static_cast<int>(std::size(values)); ++i) q.bindValue(i, values[i]);
  if (!q.exec()) return Fail(problem, Failure(QStringLiteral("save the entry"), q.lastError()));
  e.id = q.lastInsertId().toLongLong();
  return WriteFeatures(e, problem);
}

// The entry is checked with EntryProblem, then written as a copy. The caller's entry.id changes
// only after a commit, so a rolled-back insert leaves it as it was.
bool LogStore::AddEntry(LogEntry& entry, QString* problem) {
  if (!Open()) return Fail(problem, problem_);
  if (const std::string why = EntryProblem(entry); !why.empty()) return Fail(problem, QText(why));
  LogEntry written = entry;
  if (!InTransaction([&](QString* why) { return WriteEntry(written, false, why); }, problem))
    return false;
  entry.id = written.id;
  emit Changed();
  return true;
}

bool LogStore::RestoreEntry(const LogEntry& entry, QString* problem) {
  return RestoreEntries({entry}, problem);
}

// Entries are written with their own ids, all in one transaction: if any write fails, none of them
// are stored.
bool LogStore::RestoreEntries(const std::vector<LogEntry>& entries, QString* problem) {
  if (!Open()) return Fail(problem, problem_);
  std::vector<LogEntry> written = entries;
  const bool done = InTransaction(
      [&](QString* why) {
        for (LogEntry& e : written) {
          if (!WriteEntry(e, true, why)) return false;
        }
        return true;
      },
      problem);
  if (done) emit Changed();
  return done;
}

bool LogStore::UpdateEntry(const LogEntry& entry, QString* problem) {
  if (!Open()) return Fail(problem, problem_);
  if (const std::string why = EntryProblem(entry); !why.empty()) return Fail(problem, QText(why));
  // The row is updated in place by id. Its feature rows are then deleted and written again in the
  // entry's order, all in one transaction.
  const bool done = InTransaction(
      [&](QString* why) {
        QSqlQuery q(QSqlDatabase::database(connection_, false));
        q.prepare(QStringLiteral(
            "UPDATE entries SET start_utc = ?, end_utc = ?, site_lat_deg = ?, site_lon_deg = ?, "
            "place_name = ?, zone = ?, telescope_id = ?, eyepiece_id = ?, barlow_id = ?, "
            "magnification = ?, seeing = ?, transparency = ?, notes = ?, picture = ?, "
            "colongitude_deg = ?, illuminated_fraction = ?, age_days = ?, libration_lat_deg = ?, "
            "libration_lon_deg = ?, moon_altitude_deg = ? WHERE id = ?"));
        const LogEntry& e = entry;
        const QVariant values[] = {
            static_cast<qlonglong>(std::llround(e.start.UnixSeconds())),
            e.end ? QVariant(static_cast<qlonglong>(std::llround(e.end->UnixSeconds())))
                  : QVariant(),
            e.site.latitudeDeg,
            e.site.longitudeDeg,
            QText(e.placeName),
            QText(e.zoneId),
            Optional(e.telescopeId),
            Optional(e.eyepieceId),
            Optional(e.barlowId),
            e.magnification,
            e.seeing,
            e.transparency,
            QText(e.notes),
            QText(e.picture),
            Real(e.figures.colongitudeDeg),
            Real(e.figures.illuminatedFraction),
            Real(e.figures.ageDays),
            Real(e.figures.librationLatDeg),
            Real(e.figures.librationLonDeg),
            Real(e.figures.moonAltitudeDeg),
            static_cast<qlonglong>(e.id)};
        for (int i = 0; i < static_cast<int>(std::size(values)); ++i) q.bindValue(i, values[i]);
        if (!q.exec()) {
          *why = Failure(QStringLiteral("save the entry"), q.lastError());
          return false;
        }
        // No affected row means the id is no longer in the table; anything but exactly one row
        // rolls the update back.
        if (q.numRowsAffected() != 1) {
          *why = QStringLiteral(
                     "The entry is no longer in the observing log %1 (another "
                     "program deleted it); it was not saved.")
                     .arg(Native(path_));
          return false;
        }
        QSqlQuery clear(QSqlDatabase::database(connection_, false));
        clear.prepare(QStringLiteral("DELETE FROM entry_features WHERE entry_id = ?"));
        clear.bindValue(0, static_cast<qlonglong>(e.id));
        if (!clear.exec()) {
          *why = Failure(QStringLiteral("save the entry"), clear.lastError());
          return false;
        }
        return WriteFeatures(e, why);
      },
      problem);
  if (done) emit Changed();
  return done;
}

bool LogStore::DeleteEntry(std::int64_t id, QString* problem) {
  return DeleteEntries({id}, problem);
}

// Feature rows go with their entry through ON DELETE CASCADE. An id that is not in the table
// deletes nothing and is not an error, and all the ids are deleted in one transaction.
bool LogStore::DeleteEntries(const std::vector<std::int64_t>& ids, QString* problem) {
  if (!Open()) return Fail(problem, problem_);
  const bool done = InTransaction(
      [&](QString* why) {
        QSqlQuery q(QSqlDatabase::database(connection_, false));
        q.prepare(QStringLiteral("DELETE FROM entries WHERE id = ?"));
        for (const std::int64_t id : ids) {
          q.bindValue(0, static_cast<qlonglong>(id));
          if (!q.exec()) {
            *why = Failure(QStringLiteral("delete the entry"), q.lastError());
            return false;
          }
        }
        return true;
      },
      problem);
  if (done) emit Changed();
  return done;
}

bool LogStore::SaveTelescope(Telescope& t, QString* problem) {
  if (!Open()) return Fail(problem, problem_);
  if (const std::string why = ProfileProblem(t); !why.empty()) return Fail(problem, QText(why));
  // The id is copied so that t.id is set only once the commit has succeeded. Id 0 inserts a new
  // row, and any other id updates that row.
  std::int64_t id = t.id;
  const bool done = InTransaction(
      [&](QString* why) {
        QSqlQuery q(QSqlDatabase::database(connection_, false));
        q.prepare(id == 0 ? QStringLiteral(
                                "INSERT INTO telescopes (name, aperture_mm, focal_length_mm, "
                                "kind, star_diagonal, binocular_magnification, "
                                "binocular_field_deg, retired) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                          : QStringLiteral("UPDATE telescopes SET name = ?, aperture_mm = ?, "
                                           "focal_length_mm = ?, kind = ?, star_diagonal = ?, "
                                           "binocular_magnification = ?, binocular_field_deg = ?, "
                                           "retired = ? WHERE id = ?"));
        q.bindValue(0, QText(t.name));
        q.bindValue(1, t.apertureMm);
        q.bindValue(2, t.focalLengthMm);
        q.bindValue(3, QText(std::string(TelescopeKindKey(t.kind))));
        q.bindValue(4, t.starDiagonal ? 1 : 0);
        q.bindValue(5, t.binocularMagnification);
        q.bindValue(6, t.binocularFieldDeg);
        q.bindValue(7, t.retired ? 1 : 0);
        // The ninth value is bound only for the UPDATE, whose WHERE clause needs it.
        if (id != 0) q.bindValue(8, static_cast<qlonglong>(id));
        if (!q.exec()) {
          *why = Failure(QStringLiteral("save the telescope"), q.lastError());
          return false;
        }
        if (id == 0) id = q.lastInsertId().toLongLong();
        return true;
      },
      problem);
  if (!done) return false;
  t.id = id;
  emit Changed();
  return true;
}

bool LogStore::SaveEyepiece(Eyepiece& e, QString* problem) {
  if (!Open()) return Fail(problem, problem_);
  if (const std::string why = ProfileProblem(e); !why.empty()) return Fail(problem, QText(why));
  // The eyepiece follows the same pattern: id 0 inserts, and e.id changes only after the commit.
  std::int64_t id = e.id;
  const bool done = InTransaction(
      [&](QString* why) {
        QSqlQuery q(QSqlDatabase::database(connection_, false));
        q.prepare(id == 0 ? QStringLiteral("INSERT INTO eyepieces (name, focal_length_mm, "
                                           "apparent_field_deg, retired) VALUES (?, ?, ?, ?)")
                          : QStringLiteral("UPDATE eyepieces SET name = ?, focal_length_mm = ?, "
                                           "apparent_field_deg = ?, retired = ? WHERE id = ?"));
        q.bindValue(0, QText(e.name));
        q.bindValue(1, e.focalLengthMm);
        q.bindValue(2, e.apparentFieldDeg);
        q.bindValue(3, e.retired ? 1 : 0);
        if (id != 0) q.bindValue(4, static_cast<qlonglong>(id));
        if (!q.exec()) {
          *why = Failure(QStringLiteral("save the eyepiece"), q.lastError());
          return false;
        }
        if (id == 0) id = q.lastInsertId().toLongLong();
        return true;
      },
      problem);
  if (!done) return false;
  e.id = id;
  emit Changed();
  return true;
}

bool LogStore::SaveBarlow(Barlow& b, QString* problem) {
  if (!Open()) return Fail(problem, problem_);
  if (const std::string why = ProfileProblem(b); !why.empty()) return Fail(problem, QText(why));
  // The Barlow lens follows the same pattern: id 0 inserts, and b.id changes only after the
  // commit.
  std::int64_t id = b.id;
  const bool done = InTransaction(
      [&](QString* why) {
        QSqlQuery q(QSqlDatabase::database(connection_, false));
        q.prepare(
            id == 0 ? QStringLiteral("INSERT INTO barlows (name, factor, retired) VALUES (?, ?, ?)")
                    : QStringLiteral(
                          "UPDATE barlows SET name = ?, factor = ?, retired = ? WHERE id = ?"));
        q.bindValue(0, QText(b.name));
        q.bindValue(1, b.factor);
        q.bindValue(2, b.retired ? 1 : 0);
        if (id != 0) q.bindValue(3, static_cast<qlonglong>(id));
        if (!q.exec()) {
          *why = Failure(QStringLiteral("save the Barlow lens"), q.lastError());
          return false;
        }
        if (id == 0) id = q.lastInsertId().toLongLong();
        return true;
      },
      problem);
  if (!done) return false;
  b.id = id;
  emit Changed();
  return true;
}

bool LogStore::RemoveProfile(ProfileTable table, std::int64_t id, bool* retired, QString* problem) {
  if (!Open()) return Fail(problem, problem_);
  // Table and column names come from the enum, never from input, so they can be put into the SQL
  // text.
  const QString name = table == ProfileTable::Telescopes  ? QStringLiteral("telescopes")
                       : table == ProfileTable::Eyepieces ? QStringLiteral("eyepieces")
                                                          : QStringLiteral("barlows");
  const QString column = table == ProfileTable::Telescopes  ? QStringLiteral("telescope_id")
                         : table == ProfileTable::Eyepieces ? QStringLiteral("eyepiece_id")
                                                            : QStringLiteral("barlow_id");
  bool used = false;
  const bool done = InTransaction(
      [&](QString* why) {
        QSqlQuery q(QSqlDatabase::database(connection_, false));
        q.prepare(QStringLiteral("SELECT count(*) FROM entries WHERE %1 = ?").arg(column));
        q.bindValue(0, static_cast<qlonglong>(id));
        if (!q.exec() || !q.next()) {
          *why = Failure(QStringLiteral("remove the instrument"), q.lastError());
          return false;
        }
        // An instrument that any entry names is marked retired, because the RESTRICT reference
        // would refuse its deletion. One that no entry names is deleted, and *retired reports
        // which was done.
        used = q.value(0).toLongLong() > 0;
        q.finish();
        q.prepare(used ? QStringLiteral("UPDATE %1 SET retired = 1 WHERE id = ?").arg(name)
                       : QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(name));
        q.bindValue(0, static_cast<qlonglong>(id));
        if (q.exec()) return true;
        *why = Failure(QStringLiteral("remove the instrument"), q.lastError());
        return false;
      },
      problem);
  if (!done) return false;
  if (retired) *retired = used;
  emit Changed();
  return true;
}

bool LogStore::ImportEntries(std::vector<ImportedEntry>& entries, QString* problem) {
  if (!Open()) return Fail(problem, problem_);
  QString why;
  // The three lists share `why`, so whichever read fails last leaves its reason there.
  const auto telescopes = Telescopes(&why);
  const auto eyepieces = Eyepieces(&why);
  const auto barlows = Barlows(&why);
  if (!telescopes || !eyepieces || !barlows) return Fail(problem, why);
  std::map<std::string, std::int64_t> telescopeIds, eyepieceIds, barlowIds;
  // When names repeat, emplace keeps the first, and since the lists come in id order that is the
  // lowest id.
  for (const Telescope& t : *telescopes) telescopeIds.emplace(t.name, t.id);
  for (const Eyepiece& e : *eyepieces) eyepieceIds.emplace(e.name, e.id);
  for (const Barlow& b : *barlows) barlowIds.emplace(b.name, b.id);
  // "2x Barlow", "1.5x": a Barlow known by its factor.
  static const QRegularExpression kFactorName(QStringLiteral("^(\\d+(?:\\.\\d+)?)x\\b"));
  // A name counts as a Barlow lens when one of that name already exists or when it reads as a
  // factor; SplitEyepieceCell uses this to tell the lens from the eyepiece.
  const auto isBarlow = [&](const std::string& name) {
    return barlowIds.count(name) > 0 || kFactorName.match(QText(name)).hasMatch();
  };
  // Each name once, made the first time an entry needs it.
  const auto profileId = [&](std::map<std::string, std::int64_t>& ids, const std::string& name,
                             const QString& insert, const QVariantList& figures,
                             QString* failure) -> std::optional<std::int64_t> {
    // The name is bound as the first value and `figures` fill the rest in order. The new id goes
    // into the map, so the same name later in the import reuses it.
    if (const auto found = ids.find(name); found != ids.end()) return found->second;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(insert);
    q.bindValue(0, QText(name));
    for (int i = 0; i < figures.size(); ++i) q.bindValue(i + 1, figures[i]);
    if (!q.exec()) {
      *failure = Failure(QStringLiteral("add the instrument"), q.lastError());
      return std::nullopt;
    }
    const std::int64_t id = q.lastInsertId().toLongLong();
    ids.emplace(name, id);
    return id;
  };
  const bool done = InTransaction(
      [&](QString* failure) {
        for (ImportedEntry& imported : entries) {
          LogEntry& e = imported.entry;
          if (!imported.telescope.empty()) {
            // A telescope made by an import has only its name and the refractor kind; its other
            // columns take their defaults of 0.
            const auto id = profileId(telescopeIds, imported.telescope,
                                      QStringLiteral("INSERT INTO telescopes (name, kind) VALUES "
                                                     "(?, 'refractor')"),
                                      {}, failure);
            if (!id) return false;
            e.telescopeId = id;
          }
          const EyepieceCell cell = SplitEyepieceCell(imported.eyepiece, isBarlow);
          if (!cell.eyepiece.empty()) {
            const auto id =
                profileId(eyepieceIds, cell.eyepiece,
                          QStringLiteral("INSERT INTO eyepieces (name) VALUES (?)"), {}, failure);
            if (!id) return false;
            e.eyepieceId = id;
          }
          if (!cell.barlow.empty()) {
            const QRegularExpressionMatch factor = kFactorName.match(QText(cell.barlow));
            const auto id =
                profileId(barlowIds, cell.barlow,
                          QStringLiteral("INSERT INTO barlows (name, factor) VALUES (?, ?)"),
                          {factor.hasMatch() ? factor.captured(1).toDouble() : 0.0}, failure);
            if (!id) return false;
            e.barlowId = id;
          }
          if (!WriteEntry(e, false, failure)) {
            *failure = QStringLiteral("Line %1: %2").arg(imported.line).arg(*failure);
            return false;
          }
        }
        return true;
      },
      problem);
  if (!done) {
    // After a rollback nothing was stored, so the ids that WriteEntry set on the way are cleared
    // back to 0.
    for (ImportedEntry& imported : entries) imported.entry.id = 0;
    return false;
  }
  emit Changed();
  return true;
}

// Pictures are kept in a folder next to the log file.
QString LogStore::PictureFolder() const {
  return QFileInfo(path_).absolutePath() + QStringLiteral("/pictures");
}

QString LogStore::CopyPicture(const QString& source, QString* problem) const {
  const QFileInfo from(source);
  if (!from.exists() || !from.isFile()) {
    if (problem)
      *problem =
          QStringLiteral("The picture %1 is not a file that can be copied.").arg(Native(source));
    return {};
  }
  const QString folder = PictureFolder();
  if (!QDir().mkpath(folder)) {
    if (problem) *problem = QStringLiteral("The folder %1 cannot be made.").arg(Native(folder));
    return {};
  }
  // completeBaseName keeps everything before the last dot. "moon.2027.png" tries that name first,
  // then "moon.2027-2.png", "moon.2027-3.png" and so on.
  const QString base = from.completeBaseName();
  const QString suffix = from.suffix().isEmpty() ? QString() : QLatin1Char('.') + from.suffix();
  QString target = folder + QLatin1Char('/') + from.fileName();
  for (int n = 2; QFileInfo::exists(target); ++n)
    target = folder + QStringLiteral("/%1-%2%3").arg(base).arg(n).arg(suffix);
  // Copied under a temporary name and renamed when whole, so a full disk leaves no part.
  const QString part = target + QStringLiteral(".part");
  // Any .part file left from an earlier attempt is removed first, since QFile::copy does not
  // overwrite an existing file.
  QFile::remove(part);
  QFile file(source);
  if (!file.copy(part) || !QFile::rename(part, target)) {
    QFile::remove(part);
    if (problem)
      *problem = QStringLiteral("The picture %1 could not be copied to %2: %3.")
                     .arg(Native(source), Native(folder), file.errorString());
    return {};
  }
  // Returns the full path of the copy; every failure returns an empty string.
  return target;
}

void LogStore::LimitPagesForTesting(int pages) {
  if (!Open()) return;
  QSqlQuery q(QSqlDatabase::database(connection_, false));
  // Capping the page count makes writes fail with kFull once the file reaches that size, which
  // Failure reports as a full disk.
  q.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
}
