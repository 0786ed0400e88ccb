/*
 * Tests LogStore against real SQLite files, each test in its own fresh temporary folder. The tests
 * cover adding, editing, deleting and restoring entries, instrument profiles, all-or-nothing
 * import, migration of a version-1 fixture, several writers at once, lock timeouts, disk and
 * file-size limits, and read-only or unusable files. Entry() builds one fully filled entry, and
 * CompareEntries() checks it after a round trip. Scalar() reads the file through a separate
 * connection, so it sees what another program would see. Helper() and the direct QProcess uses run
 * the separate helper program against the same file. Tests that promise a file is left alone
 * compare SHA-256 hashes taken before and after.
 */
#include <unistd.h>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include "log/log_schema.h"
#include "log/log_store.h"

namespace {

// A fixed instant, so starts, ends and ordering never depend on the wall clock.
constexpr Instant kEvening = Instant::FromUnixSeconds(1805228700);  // 2027-03-16T20:25:00Z
// The version-1 log is copied into the temporary folder before use, so the copy in the source tree
// is never opened or changed.
const char* const kFixture = SELENARA_SOURCE_DIR "/tests/data/log/log-v1.sqlite";
// An unprivileged account for the read-only file: root writes whatever the mode bits say.
constexpr uid_t kNobody = 65534;

// Notes mixing characters that matter to CSV and spreadsheets, both CRLF and LF line breaks, and
// multi-byte UTF-8, so any change to the stored bytes shows up.
const char* const kNotes =
    "Commas, \"quotes\"; =SUM(A1)\r\nline two\n\xE6\x9C\x88 \xD0\x9B\xD1\x83\xD0\xBD\xD0\xB0 "
    "\xF0\x9F\x8C\x95 \xD7\x99\xD7\xA8\xD7\x97 \xE0\xA4\x9A\xE0\xA4\x82\xE0\xA4\xA6";

// Starts minute minutes after kEvening and ends 1800 s later; for example, Entry(5) starts 300 s
// after kEvening. The second feature's altitude is kNotWorkedOut, so that value must also survive
// the file.
LogEntry Entry(int minute, const std::string& notes = kNotes) {
  LogEntry e;
  e.start = kEvening.PlusSeconds(60.0 * minute);
  e.end = e.start.PlusSeconds(1800);
  e.site = {-33.8688, 151.2093};
  e.placeName = "Sydney";
  e.zoneId = "Australia/Sydney";
  e.magnification = 96;
  e.seeing = 2;
  e.transparency = 5;
  e.notes = notes;
  e.picture = "/home/o/sketch \xC3\xA9.png";
  e.features = {{"copernicus", "Copernicus", 4.25}, {"walter", "Walter", kNotWorkedOut}};
  e.figures = {21.5, 0.61, 9.2, -1.25, 4.5, 33.3};
  return e;
}

// Returns an empty array when the file cannot be opened, so a missing path, a folder or a dangling
// link hashes to empty instead of failing the test.
QByteArray Hash(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// A scalar from the file, read through a connection of the test's own.
QVariant Scalar(const QString& path, const QString& statement) {
  // Stays null when the file will not open, the statement fails, or the statement yields no row;
  // statements such as UPDATE therefore come back null.
  QVariant value;
  {
    // The connection is added under its own name on each call. The inner scope ends every
    // QSqlDatabase handle before removeDatabase, because Qt cannot cleanly remove a connection
    // that is still held.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
    db.setDatabaseName(path);
    if (db.open()) {
      QSqlQuery q(db);
      if (q.exec(statement) && q.next()) value = q.value(0);
    }
    db.close();
  }
  QSqlDatabase::removeDatabase(QStringLiteral("peek"));
  return value;
}

// Arguments are (expected, actual). The id and four of the six figures are not compared.
void CompareEntries(const LogEntry& a, const LogEntry& b) {
  QCOMPARE(b.start, a.start);
  QCOMPARE(b.end, a.end);
  QCOMPARE(b.site.latitudeDeg, a.site.latitudeDeg);
  QCOMPARE(b.site.longitudeDeg, a.site.longitudeDeg);
  QCOMPARE(b.placeName, a.placeName);
  QCOMPARE(b.zoneId, a.zoneId);
  QCOMPARE(b.telescopeId, a.telescopeId);
  QCOMPARE(b.eyepieceId, a.eyepieceId);
  QCOMPARE(b.barlowId, a.barlowId);
  QCOMPARE(b.magnification, a.magnification);
  QCOMPARE(b.seeing, a.seeing);
  QCOMPARE(b.transparency, a.transparency);
  QCOMPARE(QByteArray::fromStdString(b.notes), QByteArray::fromStdString(a.notes));
  QCOMPARE(b.picture, a.picture);
  QCOMPARE(b.features.size(), a.features.size());
  for (std::size_t i = 0; i < a.features.size(); ++i) {
    QCOMPARE(b.features[i].key, a.features[i].key);
    QCOMPARE(b.features[i].name, a.features[i].name);
    // NaN never equals itself, so the two sides must first agree on being NaN; only finite values
    // are compared.
    QCOMPARE(std::isnan(b.features[i].sunAltitudeDeg), std::isnan(a.features[i].sunAltitudeDeg));
    if (!std::isnan(a.features[i].sunAltitudeDeg))
      QCOMPARE(b.features[i].sunAltitudeDeg, a.features[i].sunAltitudeDeg);
  }
  QCOMPARE(b.figures.colongitudeDeg, a.figures.colongitudeDeg);
  QCOMPARE(b.figures.moonAltitudeDeg, a.figures.moonAltitudeDeg);
}

// status stays -1 unless the process reports an exit code.
struct Run {
  int status = -1;
  QString out;
};

// The helper program on the log; as the unprivileged account when asked and able.
Run Helper(const QStringList& args, bool unprivileged = false, int timeoutMs = 60000) {
  QProcess process;
  // Only a root process can switch accounts. setgid comes first because the group cannot be
  // changed after setuid gives up root. If either call fails, the child exits with 99 before the
  // helper runs, so it never runs as root by mistake.
  if (unprivileged && geteuid() == 0) {
    process.setChildProcessModifier([] {
      if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(99);
    });
  }
  process.start(QStringLiteral(SELENARA_HELPER), args);
  process.waitForFinished(timeoutMs);
  // Output is trimmed so comparisons ignore the trailing newline.
  return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()).trimmed()};
}

}  // namespace

class TestLogStore : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void NothingIsMadeBeforeFirstUse();
  void ANewLogHasItsLayout();
  void EntriesSurviveTheFile();
  void EditDeleteAndUndo();
  void ProfilesInUseAreRetiredNotDeleted();
  void ImportAddsAllOrNone();
  void MigratesTheVersion1Fixture();
  void AFailedMigrationLeavesTheFileAsItWas();
  void TwoProcessesWriteAtOnce();
  void AWriteWaitsForAnotherProgram();
  void ALockThatLastsFailsTheWriteOnly();
  void AFullDiskFailsTheWriteAndKeepsTheLog();
  void AFileSizeLimitFailsTheWriteAndKeepsTheLog();
  void AReadOnlyFileIsLeftAlone();
  void UnusableFilesAreLeftAlone_data();
  void UnusableFilesAreLeftAlone();
  void PicturesAreCopiedBesideTheLog();

 private:
  // A file name inside this test's temporary folder; log.sqlite by default.
  QString Path(const QString& name = QStringLiteral("log.sqlite")) const {
    return dir_->path() + QLatin1Char('/') + name;
  }
  // Replaced in init(), which deletes the previous folder and its contents.
  std::unique_ptr<QTemporaryDir> dir_;
};

void TestLogStore::init() {
  dir_ = std::make_unique<QTemporaryDir>();
  QVERIFY(dir_->isValid());
}

// Constructing a LogStore must create nothing, not even the parent folders; Open() creates both
// the folders and the file.
void TestLogStore::NothingIsMadeBeforeFirstUse() {
  const QString path = Path(QStringLiteral("sub/folder/log.sqlite"));
  LogStore store(path);
  QVERIFY(!QFileInfo::exists(path));
  QVERIFY(!QFileInfo::exists(QFileInfo(path).absolutePath()));
  QVERIFY(store.Open());
  QVERIFY(QFileInfo::exists(path));
  QVERIFY(LogStore::DefaultPath().endsWith(QStringLiteral("/Selenara/log.sqlite")));
}

void TestLogStore::ANewLogHasItsLayout() {
  {
    LogStore store(Path());
    QVERIFY2(store.Open(), qPrintable(store.Problem()));
  }
  QCOMPARE(Scalar(Path(), QStringLiteral("PRAGMA user_version")).toInt(), LogSchema::kVersion);
  QCOMPARE(Scalar(Path(), QStringLiteral("PRAGMA application_id")).toInt(),
           LogSchema::kApplicationId);
  // WAL mode persists in the file, so a later, separate connection reports "wal".
  QCOMPARE(Scalar(Path(), QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
}

void TestLogStore::EntriesSurviveTheFile() {
  // Starts are at minutes 0, 5 and 3, so reading oldest first gives written[0], written[2],
  // written[1]. The second entry carries 10240 extra bytes of notes.
  std::vector<LogEntry> written = {Entry(0), Entry(5, std::string(10240, 'n') + kNotes), Entry(3)};
  // The third entry has no end and seeing 0, so an absent end and a zero rating must both
  // round-trip.
  written[2].end.reset();
  written[2].seeing = 0;
  {
    LogStore store(Path());
    // Changed is expected once per successful AddEntry, so three times here.
    QSignalSpy changed(&store, &LogStore::Changed);
    for (LogEntry& e : written) {
      QString problem;
      QVERIFY2(store.AddEntry(e, &problem), qPrintable(problem));
      // AddEntry writes the new id back into the entry passed to it.
      QVERIFY(e.id > 0);
    }
    QCOMPARE(changed.count(), 3);
  }
  LogStore again(Path());
  QString problem;
  const auto read = again.Entries(&problem);
  QVERIFY2(read, qPrintable(problem));
  QCOMPARE(read->size(), std::size_t(3));
  // Oldest first.
  CompareEntries(written[0], (*read)[0]);
  CompareEntries(written[2], (*read)[1]);
  CompareEntries(written[1], (*read)[2]);
  const auto sightings = again.FeatureSightings(&problem);
  QVERIFY(sightings);
  // All three entries name copernicus; last is the latest start, written[1] at minute 5.
  QCOMPARE(sightings->at("copernicus").count, 3);
  QCOMPARE(sightings->at("copernicus").last, written[1].start);
  // An entry that breaks the rules is refused before anything is written.
  LogEntry none = Entry(9);
  none.features.clear();
  QVERIFY(!again.AddEntry(none, &problem));
  QCOMPARE(problem, QStringLiteral("Name at least one feature."));
}

// UpdateEntry and DeleteEntry act by id. UpdateEntry fails once the row is gone. RestoreEntry puts
// the entry back under the id it already carries.
void TestLogStore::EditDeleteAndUndo() {
  LogStore store(Path());
  LogEntry e = Entry(0);
  QString problem;
  QVERIFY(store.AddEntry(e, &problem));
  LogEntry changed = e;
  changed.notes = "changed";
  changed.features = {{"tycho", "Tycho", 30.0}};
  QVERIFY2(store.UpdateEntry(changed, &problem), qPrintable(problem));
  CompareEntries(changed, store.Entries(&problem)->front());
  QVERIFY(store.DeleteEntry(e.id, &problem));
  QVERIFY(store.Entries(&problem)->empty());
  // Editing what another program deleted says so.
  QVERIFY(!store.UpdateEntry(changed, &problem));
  QVERIFY2(problem.contains(QStringLiteral("no longer in the observing log")), qPrintable(problem));
  // Undo puts it back under its own id, features and all.
  QVERIFY2(store.RestoreEntry(changed, &problem), qPrintable(problem));
  const auto back = store.Entries(&problem);
  QCOMPARE(back->front().id, e.id);
  CompareEntries(changed, back->front());
  // A new entry never takes a deleted one's id.
  QVERIFY(store.DeleteEntry(e.id, &problem));
  LogEntry later = Entry(1);
  QVERIFY(store.AddEntry(later, &problem));
  // After the restored entry is deleted again, a new entry gets an id above e.id instead of
  // reusing it.
  QVERIFY(later.id > e.id);
}

// Each Save call assigns the new profile's id into the object passed to it.
void TestLogStore::ProfilesInUseAreRetiredNotDeleted() {
  LogStore store(Path());
  QString problem;
  Telescope used{0, "Dob 200", 200, 1200, TelescopeKind::Newtonian};
  Telescope spare{0, "Spare", 60, 700, TelescopeKind::Refractor, true};
  QVERIFY(store.SaveTelescope(used, &problem));
  QVERIFY(store.SaveTelescope(spare, &problem));
  Eyepiece eyepiece{0, "Plossl 25", 25, 52};
  QVERIFY(store.SaveEyepiece(eyepiece, &problem));
  Barlow barlow{0, "2x", 2.0};
  QVERIFY(store.SaveBarlow(barlow, &problem));
  LogEntry e = Entry(0);
  e.telescopeId = used.id;
  e.eyepieceId = eyepiece.id;
  e.barlowId = barlow.id;
  QVERIFY2(store.AddEntry(e, &problem), qPrintable(problem));
  bool retired = false;
  // RemoveProfile reports through retired whether the row was kept as retired (it is still named
  // by an entry) or deleted outright (nothing names it).
  QVERIFY(store.RemoveProfile(LogStore::ProfileTable::Telescopes, used.id, &retired, &problem));
  QVERIFY(retired);
  QVERIFY(store.RemoveProfile(LogStore::ProfileTable::Telescopes, spare.id, &retired, &problem));
  QVERIFY(!retired);
  const auto telescopes = store.Telescopes(&problem);
  // Only the retired telescope is left, and the entry still points at its id.
  QCOMPARE(telescopes->size(), std::size_t(1));
  QVERIFY(telescopes->front().retired);
  QCOMPARE(store.Entries(&problem)->front().telescopeId, std::optional<std::int64_t>(used.id));
  // An entry may only name an instrument the log holds.
  LogEntry stray = Entry(1);
  // No telescope has id 999, so the insert breaks the log's rules and nothing is added.
  stray.telescopeId = 999;
  QVERIFY(!store.AddEntry(stray, &problem));
  QVERIFY2(problem.contains(QStringLiteral("breaks the log's rules")), qPrintable(problem));
  QCOMPARE(store.Entries(&problem)->size(), std::size_t(1));
  // A profile that breaks its limits is refused.
  Eyepiece wrong{0, "", 25, 52};
  QVERIFY(!store.SaveEyepiece(wrong, &problem));
  QCOMPARE(problem, QStringLiteral("The name is empty."));
}

void TestLogStore::ImportAddsAllOrNone() {
  LogStore store(Path());
  QString problem;
  Telescope dob{0, "Dob", 200, 1200, TelescopeKind::Newtonian};
  QVERIFY(store.SaveTelescope(dob, &problem));
  std::vector<ImportedEntry> entries(3);
  for (int i = 0; i < 3; ++i) {
    entries[i].entry = Entry(i);
    entries[i].line = 2 + i;
  }
  entries[0].telescope = "Dob";
  entries[1].telescope = "New refractor";
  entries[1].eyepiece = "Nagler 9 + 2x Barlow";
  entries[2].telescope = "Another";
  entries[2].entry.site.latitudeDeg = 95;  // past the file's own check
  QVERIFY(!store.ImportEntries(entries, &problem));
  QVERIFY2(problem.startsWith(QStringLiteral("Line 4: ")), qPrintable(problem));
  QVERIFY(store.Entries(&problem)->empty());
  QCOMPARE(store.Telescopes(&problem)->size(), std::size_t(1));
  QVERIFY(store.Eyepieces(&problem)->empty());

  entries[2].entry.site.latitudeDeg = 45;
  // On success, "Dob" matches the saved telescope by name, and "New refractor" and "Another" are
  // created, giving three telescopes. The eyepiece text is split at " + " into an eyepiece and a
  // Barlow whose factor 2.0 comes from its leading "2x".
  QVERIFY2(store.ImportEntries(entries, &problem), qPrintable(problem));
  const auto added = store.Entries(&problem);
  QCOMPARE(added->size(), std::size_t(3));
  QCOMPARE((*added)[0].telescopeId, std::optional<std::int64_t>(dob.id));
  const auto telescopes = store.Telescopes(&problem);
  QCOMPARE(telescopes->size(), std::size_t(3));
  QCOMPARE(telescopes->at(1).name, std::string("New refractor"));
  const auto barlows = store.Barlows(&problem);
  QCOMPARE(barlows->size(), std::size_t(1));
  QCOMPARE(barlows->front().name, std::string("2x Barlow"));
  QCOMPARE(barlows->front().factor, 2.0);
  QCOMPARE(store.Eyepieces(&problem)->front().name, std::string("Nagler 9"));
  QCOMPARE((*added)[1].barlowId, std::optional<std::int64_t>(barlows->front().id));
}

void TestLogStore::MigratesTheVersion1Fixture() {
  // QFile::copy carries over the source's permissions, so owner read-write is set afterwards for
  // Open() to migrate the copy in place.
  QVERIFY(QFile::copy(QString::fromLatin1(kFixture), Path()));
  QFile::setPermissions(Path(), QFile::ReadOwner | QFile::WriteOwner);
  const QByteArray before = Hash(Path());
  QString problem;
  {
    LogStore store(Path());
    QVERIFY2(store.Open(), qPrintable(store.Problem()));
    // MigrationCopy() names the untouched copy of the old file, which is the log path plus ".v1".
    QCOMPARE(store.MigrationCopy(), Path() + QStringLiteral(".v1"));
    const auto entries = store.Entries(&problem);
    QVERIFY2(entries, qPrintable(problem));
    QCOMPARE(entries->size(), std::size_t(4));
    const LogEntry& first = (*entries)[0];
    QCOMPARE(first.start, Instant::FromIsoText("2026-11-17T18:30:00Z").value());
    QCOMPARE(first.end, Instant::FromIsoText("2026-11-17T19:45:00Z"));
    QCOMPARE(first.features.size(), std::size_t(2));
    QCOMPARE(first.features[1].key, std::string("eratosthenes"));
    QCOMPARE(first.features[1].sunAltitudeDeg, 13.7);
    QCOMPARE(QByteArray::fromStdString(first.notes),
             QByteArray("Terraces sharp, \"superb\"; seeing, then cloud.\r\nSecond line."));
    QCOMPARE(first.magnification, 1200.0 / 25);  // from the instruments
    QCOMPARE(first.seeing, 3);
    const LogEntry& second = (*entries)[1];
    QCOMPARE(second.features.size(), std::size_t(3));
    QCOMPARE(second.features[2].key, std::string("walther"));
    QVERIFY(std::isnan(second.features[2].sunAltitudeDeg));
    QVERIFY(!second.end);
    QCOMPARE(second.seeing, 0);
    QVERIFY(QByteArray::fromStdString(second.notes).contains("\xE6\x9C\x88"));
    QCOMPARE((*entries)[2].magnification, 0.0);  // binoculars, no eyepiece kept
    QVERIFY(!(*entries)[3].telescopeId);
    QVERIFY(std::isnan((*entries)[3].figures.colongitudeDeg));
    const auto telescopes = store.Telescopes(&problem);
    QCOMPARE(telescopes->size(), std::size_t(3));
    QCOMPARE(telescopes->at(1).kind, TelescopeKind::Refractor);
    QVERIFY(telescopes->at(1).starDiagonal);
    QCOMPARE(store.Eyepieces(&problem)->at(1).name, std::string("Nagler \"Type 6\" 7 mm"));
    // Up to date, it takes new entries.
    LogEntry e = Entry(0);
    // Id 1 must be one of the migrated telescopes, or the entry would be refused as in
    // ProfilesInUseAreRetiredNotDeleted.
    e.telescopeId = 1;
    QVERIFY2(store.AddEntry(e, &problem), qPrintable(problem));
  }
  // The old file is kept, as it was.
  QCOMPARE(Hash(Path() + QStringLiteral(".v1")).isEmpty(), false);
  QCOMPARE(Scalar(Path() + QStringLiteral(".v1"), QStringLiteral("PRAGMA user_version")).toInt(),
           1);
  QCOMPARE(Scalar(Path() + QStringLiteral(".v1"), QStringLiteral("SELECT count(*) FROM entries"))
               .toInt(),
           4);
  // The migrated file differs from the fixture, while the ".v1" copy keeps version 1 and its four
  // entries.
  QVERIFY(before != Hash(Path()));
  // Opened again, nothing more to do.
  LogStore again(Path());
  QVERIFY(again.Open());
  // The file is already current, so no copy is made and the 4 migrated entries plus the 1 added
  // give 5.
  QVERIFY(again.MigrationCopy().isEmpty());
  QCOMPARE(again.Entries(&problem)->size(), std::size_t(5));
}

void TestLogStore::AFailedMigrationLeavesTheFileAsItWas() {
  QVERIFY(QFile::copy(QString::fromLatin1(kFixture), Path()));
  QFile::setPermissions(Path(), QFile::ReadOwner | QFile::WriteOwner);
  // The UPDATE returns no row, so Scalar is null; the following read confirms the bad start text
  // was stored.
  QVERIFY(
      Scalar(Path(), QStringLiteral("UPDATE entries SET start_utc = 'last Tuesday' WHERE id = 3"))
          .isNull());
  QCOMPARE(Scalar(Path(), QStringLiteral("SELECT start_utc FROM entries WHERE id = 3")).toString(),
           QStringLiteral("last Tuesday"));
  const QByteArray before = Hash(Path());
  LogStore store(Path());
  // Migration stops at entry 3. The message names the entry, the bad value and the native path.
  // The file's hash and user_version stay as they were.
  QVERIFY(!store.Open());
  QVERIFY2(
      store.Problem().contains(QStringLiteral("could not be brought up to date: entry 3: its "
                                              "start \"last Tuesday\" is not a date and time")),
      qPrintable(store.Problem()));
  QVERIFY(store.Problem().contains(QDir::toNativeSeparators(Path())));
  QCOMPARE(Hash(Path()), before);
  QCOMPARE(Scalar(Path(), QStringLiteral("PRAGMA user_version")).toInt(), 1);
  QString problem;
  // Once Open has failed, later calls return the same problem as Open.
  QVERIFY(!store.Entries(&problem));
  QCOMPARE(problem, store.Problem());
}

void TestLogStore::TwoProcessesWriteAtOnce() {
  {
    // The log exists with its layout before either helper starts.
    LogStore made(Path());
    QVERIFY(made.Open());
  }
  // Two helpers and this process each add kEach entries, 180 in all. This process's entries have
  // two features each and the helpers' one each: 60 × 2 + 120 × 1 = 240 = 4 × kEach.
  constexpr int kEach = 60;
  QProcess first, second;
  for (QProcess* p : {&first, &second})
    p->start(QStringLiteral(SELENARA_HELPER),
             {QStringLiteral("write"), Path(), QString::number(kEach),
              p == &first ? QStringLiteral("one") : QStringLiteral("two")});
  LogStore store(Path());
  QString problem;
  for (int n = 0; n < kEach; ++n) {
    LogEntry e = Entry(n, "here " + std::to_string(n));
    QVERIFY2(store.AddEntry(e, &problem), qPrintable(problem));
  }
  for (QProcess* p : {&first, &second}) {
    QVERIFY(p->waitForFinished(60000));
    QCOMPARE(QString::fromUtf8(p->readAllStandardOutput()).trimmed(),
             QStringLiteral("wrote %1").arg(kEach));
    QCOMPARE(p->exitCode(), 0);
  }
  const auto entries = store.Entries(&problem);
  QCOMPARE(entries->size(), std::size_t(3 * kEach));
  QCOMPARE(Scalar(Path(), QStringLiteral("SELECT count(*) FROM entry_features")).toInt(),
           4 * kEach);  // two each here, one each from the helpers
  QCOMPARE(Scalar(Path(), QStringLiteral("PRAGMA integrity_check")).toString(),
           QStringLiteral("ok"));
}

void TestLogStore::AWriteWaitsForAnotherProgram() {
  LogStore store(Path());
  QVERIFY(store.Open());
  QProcess holder;
  holder.start(QStringLiteral(SELENARA_HELPER),
               {QStringLiteral("hold"), Path(), QStringLiteral("700")});
  // The helper's first output is awaited, so AddEntry starts while the helper is still holding the
  // log and must wait instead of failing.
  QVERIFY(holder.waitForReadyRead(10000));
  LogEntry e = Entry(0);
  QString problem;
  QVERIFY2(store.AddEntry(e, &problem), qPrintable(problem));
  QVERIFY(holder.waitForFinished(10000));
}

void TestLogStore::ALockThatLastsFailsTheWriteOnly() {
  LogStore store(Path());
  QVERIFY(store.Open());
  LogEntry kept = Entry(0);
  QString problem;
  QVERIFY(store.AddEntry(kept, &problem));
  QProcess holder;
  holder.start(QStringLiteral(SELENARA_HELPER),
               {QStringLiteral("hold"), Path(), QString::number(LogStore::kBusyTimeoutMs + 2000)});
  QVERIFY(holder.waitForReadyRead(10000));
  LogEntry e = Entry(1);
  QVERIFY(!store.AddEntry(e, &problem));
  QVERIFY2(problem.contains(QStringLiteral("another program is using the log")),
           qPrintable(problem));
  // A refused entry keeps id 0 because no row was written.
  QCOMPARE(e.id, std::int64_t(0));
  QVERIFY(holder.waitForFinished(10000));
  // Once let go, the same entry goes in.
  QVERIFY2(store.AddEntry(e, &problem), qPrintable(problem));
  QCOMPARE(store.Entries(&problem)->size(), std::size_t(2));
}

void TestLogStore::AFullDiskFailsTheWriteAndKeepsTheLog() {
  LogStore store(Path());
  QVERIFY(store.Open());
  QString problem;
  LogEntry first = Entry(0);
  QVERIFY(store.AddEntry(first, &problem));
  const int pages = Scalar(Path(), QStringLiteral("PRAGMA page_count")).toInt();
  // Allows the file only 8 pages beyond its current count, so a few entries with 10240-byte notes
  // exhaust it.
  store.LimitPagesForTesting(pages + 8);
  int added = 1;
  // added counts the entries stored, the first one included. For example, if Entry(1) and Entry(2)
  // go in and Entry(3) fails, the loop breaks with added 3 and three entries in the log. The guard
  // stops the loop at 100.
  for (;; ++added) {
    LogEntry e = Entry(added, std::string(10240, 'f'));
    if (!store.AddEntry(e, &problem)) break;
    QVERIFY(added < 100);
  }
  QVERIFY2(problem.contains(QStringLiteral("the disk is full")), qPrintable(problem));
  QVERIFY(problem.contains(QDir::toNativeSeparators(Path())));
  QCOMPARE(store.Entries(&problem)->size(), std::size_t(added));
  // Lifting the limit must make the same store usable again with an intact file.
  store.LimitPagesForTesting(1 << 30);
  LogEntry after = Entry(500);
  QVERIFY2(store.AddEntry(after, &problem), qPrintable(problem));
  QCOMPARE(Scalar(Path(), QStringLiteral("PRAGMA integrity_check")).toString(),
           QStringLiteral("ok"));
}

void TestLogStore::AFileSizeLimitFailsTheWriteAndKeepsTheLog() {
  {
    LogStore made(Path());
    QVERIFY(made.Open());
    LogEntry e = Entry(0);
    QString problem;
    QVERIFY(made.AddEntry(e, &problem));
  }
  // The "fsize" run is given 262144. Its output starts with the number of entries it added before
  // a save failed, and the log must hold that many plus the one added here.
  const Run run = Helper({QStringLiteral("fsize"), Path(), QStringLiteral("262144")});
  QCOMPARE(run.status, 0);
  QVERIFY2(run.out.contains(QStringLiteral("could not save")), qPrintable(run.out));
  const int added = run.out.section(QLatin1Char(' '), 0, 0).toInt();
  QVERIFY(added > 0);
  LogStore after(Path());
  QString problem;
  const auto entries = after.Entries(&problem);
  QVERIFY2(entries, qPrintable(problem));
  QCOMPARE(entries->size(), std::size_t(1 + added));
  QCOMPARE(Scalar(Path(), QStringLiteral("PRAGMA integrity_check")).toString(),
           QStringLiteral("ok"));
}

void TestLogStore::AReadOnlyFileIsLeftAlone() {
  {
    LogStore made(Path());
    QVERIFY(made.Open());
    LogEntry e = Entry(0);
    QString problem;
    QVERIFY(made.AddEntry(e, &problem));
  }
  // The folder is open to all and the file to none but reading.
  QFile::setPermissions(dir_->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther);
  QFile::setPermissions(Path(), QFile::ReadOwner | QFile::ReadOther);
  const QByteArray before = Hash(Path());
  // As root, the helper is run as kNobody, because root would write whatever the mode bits say.
  // Either message is accepted, and the file's hash must not change.
  const Run run = Helper({QStringLiteral("open"), Path()}, true);
  QCOMPARE(run.status, 1);
  QVERIFY2(run.out.contains(QStringLiteral("the file is read-only")) ||
               run.out.contains(QStringLiteral("cannot be opened")),
           qPrintable(run.out));
  QVERIFY(run.out.contains(QStringLiteral("Selenara goes on without the log")));
  QCOMPARE(Hash(Path()), before);
}

// Each row names a way to spoil the file and a phrase the resulting problem must contain.
void TestLogStore::UnusableFilesAreLeftAlone_data() {
  QTest::addColumn<QString>("fault");
  QTest::addColumn<QString>("expected");
  // clang-format off
  QTest::newRow("garbage")               << "garbage"   << "is not an observing log (not an SQLite database)";
  QTest::newRow("a text file")           << "text"      << "is not an observing log (not an SQLite database)";
  QTest::newRow("cut short")             << "truncated" << "the file is damaged";
  QTest::newRow("a page overwritten")    << "page"      << "is damaged";
  QTest::newRow("another program's")     << "foreign"   << "is a database of another program, not an observing log";
  QTest::newRow("a newer layout")        << "newer"     << "was written by a newer Selenara (layout 9; this one reads up to 2)";
  QTest::newRow("a folder in its place") << "folder"    << "is not a regular file";
  QTest::newRow("a link to nothing")     << "dangling"  << "is a link to nothing";
  // clang-format on
}

void TestLogStore::UnusableFilesAreLeftAlone() {
  QFETCH(QString, fault);
  QFETCH(QString, expected);
  const QString path = Path();
  // Replaces the file at path with exactly these bytes.
  const auto write = [&](const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  };
  // A healthy log of a few pages to damage.
  const auto healthy = [&] {
    {
      LogStore made(path);
      QVERIFY(made.Open());
      QString problem;
      for (int i = 0; i < 40; ++i) {
        LogEntry e = Entry(i, std::string(3000, 'h'));
        QVERIFY(made.AddEntry(e, &problem));
      }
    }
    // Everything in the main file, as a copy from another computer would be.
    Scalar(path, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    Scalar(path, QStringLiteral("PRAGMA journal_mode = DELETE"));
  };
  if (fault == QLatin1String("garbage")) {
    // 8192 copies of one byte, with no SQLite header.
    write(QByteArray(8192, '\x5A'));
  } else if (fault == QLatin1String("text")) {
    write("start_utc,end_utc\r\n2027-01-01T00:00:00Z,\r\n");
  } else if (fault == QLatin1String("truncated")) {
    healthy();
    QFile file(path);
    // Keeps the first third of the file.
    QVERIFY(file.resize(file.size() / 3));
  } else if (fault == QLatin1String("page")) {
    healthy();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    const int pageSize = Scalar(path, QStringLiteral("PRAGMA page_size")).toInt();
    // Writes 64 bytes of 0xFF at offset 8 in every third page, starting at zero-based page 2, so
    // the first two pages, the header included, are untouched. With 4096-byte pages the writes
    // land at 8200, 20488, and so on until past the end.
    for (qint64 page = 2; page * pageSize < file.size(); page += 3) {
      file.seek(page * pageSize + 8);
      file.write(QByteArray(64, '\xFF'));
    }
  } else if (fault == QLatin1String("foreign")) {
    // The path does not exist yet, so the SQLite driver creates a database there holding only an
    // unrelated table.
    Scalar(path, QStringLiteral("CREATE TABLE recipes (name TEXT)"));
  } else if (fault == QLatin1String("newer")) {
    healthy();
    // A user_version above any this code reads.
    Scalar(path, QStringLiteral("PRAGMA user_version = 9"));
  } else if (fault == QLatin1String("folder")) {
    // A folder stands where the log file should be.
    QVERIFY(QDir().mkpath(path));
  } else if (fault == QLatin1String("dangling")) {
    // A symbolic link to a file that does not exist.
    QVERIFY(QFile::link(Path(QStringLiteral("gone")), path));
  }
  // For the folder and the dangling link this hash is empty; the final comparison then shows
  // nothing was created in their place.
  const QByteArray before = Hash(path);
  LogStore store(path);
  QVERIFY(!store.Open());
  QVERIFY2(store.Problem().contains(expected), qPrintable(store.Problem()));
  QVERIFY(store.Problem().startsWith(QStringLiteral("The observing log ") +
                                     QDir::toNativeSeparators(path)));
  QVERIFY(store.Problem().endsWith(QStringLiteral("Selenara goes on without the log.")));
  // Asked again, the same answer and no second try.
  QVERIFY(!store.Open());
  QString problem;
  LogEntry e = Entry(0);
  QVERIFY(!store.AddEntry(e, &problem));
  QCOMPARE(problem, store.Problem());
  QCOMPARE(Hash(path), before);
}

void TestLogStore::PicturesAreCopiedBesideTheLog() {
  LogStore store(Path());
  const QString source = Path(QStringLiteral("sketch \xC3\xA9.png"));
  {
    QFile file(source);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("picture bytes");
  }
  QString problem;
  // The store is never opened here, so copying a picture must not depend on the log. A second copy
  // of the same name gets "-2" before the extension instead of overwriting the first.
  const QString first = store.CopyPicture(source, &problem);
  const QString second = store.CopyPicture(source, &problem);
  QCOMPARE(first, store.PictureFolder() + QStringLiteral("/sketch \xC3\xA9.png"));
  QCOMPARE(second, store.PictureFolder() + QStringLiteral("/sketch \xC3\xA9-2.png"));
  QCOMPARE(Hash(second), Hash(source));
  // A missing source yields an empty path and a problem that names the file.
  QVERIFY(store.CopyPicture(Path(QStringLiteral("missing.png")), &problem).isEmpty());
  QVERIFY2(problem.contains(QStringLiteral("missing.png")), qPrintable(problem));
}

// No widgets are used, so a GUI-less application object is enough.
QTEST_GUILESS_MAIN(TestLogStore)
#include "test_log_store.moc"
