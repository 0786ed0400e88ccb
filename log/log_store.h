#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "instruments/instrument_profiles.h"
#include "log/log_csv.h"
#include "log/log_entry.h"
#include "log/programme.h"

// The observing log on disk: one SQLite file in the user's data folder, opened the first time
// the log is used, never at start-up. Foreign keys are on, the journal is a write-ahead log
// and a busy timeout lets two running programs both write. Every write is one transaction
// that lands whole or not at all; a failed one leaves the file as it was and says why in a
// sentence naming the file, and the caller keeps what was typed.
//
// A file of an older layout is copied aside (log.sqlite.v1 for layout 1) and brought up to
// date in one transaction. A file that is not a log, is of a newer layout, is locked, read-only
// or damaged is left untouched: Open() says so once and the program goes on without the log.
class LogStore : public QObject {
  Q_OBJECT

 public:
  // How long a write waits for another program's write to end.
  static constexpr int kBusyTimeoutMs = 3000;

  explicit LogStore(const QString& filePath, QObject* parent = nullptr);
  ~LogStore() override;

  // The user's file: Selenara/log.sqlite in the user's data folder.
  static QString DefaultPath();

  const QString& FilePath() const { return path_; }
  // Opens the file on the first call (making it when there is none); later calls give the
  // first answer. False with Problem() saying why.
  bool Open();
  bool IsOpen() const { return open_; }
  const QString& Problem() const { return problem_; }
  // The copy of the old file kept before bringing its layout up to date, if one was made this
  // run.
  const QString& MigrationCopy() const { return migrationCopy_; }

  // Every entry, oldest first; nothing with `problem` set when the file cannot be read.
  std::optional<std::vector<LogEntry>> Entries(QString* problem);
  // Every profile, retired ones included, in the order they were made.
  std::optional<std::vector<Telescope>> Telescopes(QString* problem);
  std::optional<std::vector<Eyepiece>> Eyepieces(QString* problem);
  std::optional<std::vector<Barlow>> Barlows(QString* problem);
  // How often and when last each feature key was logged.
  std::optional<Sightings> FeatureSightings(QString* problem);

  // Writes. Each returns false with a problem and changes nothing when it fails.
  bool AddEntry(LogEntry& entry, QString* problem);  // sets entry.id
  bool UpdateEntry(const LogEntry& entry, QString* problem);
  bool DeleteEntry(std::int64_t id, QString* problem);
  // Several at once, in one write.
  bool DeleteEntries(const std::vector<std::int64_t>& ids, QString* problem);
  // Puts deleted entries back under their own ids (undo), in one write.
  bool RestoreEntry(const LogEntry& entry, QString* problem);
  bool RestoreEntries(const std::vector<LogEntry>& entries, QString* problem);
  // Adds every entry or none; the instruments they name are found by name or made.
  bool ImportEntries(std::vector<ImportedEntry>& entries, QString* problem);

  bool SaveTelescope(Telescope& telescope, QString* problem);  // adds when id is 0
  bool SaveEyepiece(Eyepiece& eyepiece, QString* problem);
  bool SaveBarlow(Barlow& barlow, QString* problem);
  // Deletes a profile no entry names; one an entry names is retired instead. `retired` says
  // which happened.
  enum class ProfileTable { Telescopes, Eyepieces, Barlows };
  bool RemoveProfile(ProfileTable table, std::int64_t id, bool* retired, QString* problem);

  // The folder pictures are copied into, beside the file.
  QString PictureFolder() const;
  // Copies a picture there under a name of its own; the new path, or empty with `problem`.
  QString CopyPicture(const QString& source, QString* problem) const;

  // The file's pages are limited to this many (SQLite's max_page_count): a full disk, for
  // tests.
  void LimitPagesForTesting(int pages);

 signals:
  // After every write that landed.
  void Changed();

 private:
  bool OpenFile();
  bool Prepare();
  bool BringUpToDate(int version);
  // Runs `write` in one immediate transaction; false (rolled back) when it or the commit fails.
  template <typename Write>
  bool InTransaction(const Write& write, QString* problem);
  bool WriteEntry(LogEntry& entry, bool keepId, QString* problem);
  bool WriteFeatures(const LogEntry& entry, QString* problem);
  // A sentence for a failed statement, naming the file.
  QString Failure(const QString& doing, const class QSqlError& error) const;
  bool Fail(QString* problem, const QString& text);

  QString path_;
  QString connection_;
  bool tried_ = false;
  bool open_ = false;
  QString problem_;
  QString migrationCopy_;
};
