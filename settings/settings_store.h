#pragma once

#include <QRect>
#include <QString>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// What the program remembers between runs: one INI file, read with QSettings. Every value is
// read as text and checked (a value of the wrong form or out of range reads as absent, so the
// caller keeps its default). Every change is saved at once, through a temporary file renamed
// over the old one; a write that fails or comes up short leaves the old file as it was.
// (QSettings' own saving is not used for that: with the QSaveFile of Qt 6.4 a short write
// still commits a cut file.) Two programs may share the file: a save takes a lock beside it,
// reads the file again and changes only the keys this change names, so neither loses the
// other's. A file that cannot be read or written gives one problem text per run, naming it;
// the program goes on with its defaults.
class SettingsStore {
 public:
  using ProblemSink = std::function<void(const QString& text)>;

  // A file larger than this is not a settings file of ours; it is left unread.
  static constexpr qint64 kMaxFileBytes = 1 << 20;
  // Longest text value taken (a place name, a zone id).
  static constexpr int kMaxTextLength = 200;
  // How long a save waits for another program's save to finish.
  static constexpr int kLockWaitMs = 1000;

  explicit SettingsStore(const QString& filePath);
  ~SettingsStore();

  // The user's file: Selenara/Selenara.ini in the user's config folder.
  static QString DefaultPath();
  // The store of the running program, opened on first use.
  static SettingsStore& Program();
  // Points Program() at another file, or back at the user's with an empty path; for tests.
  static void SetProgramPathForTesting(const QString& filePath);

  const QString& FilePath() const { return path_; }
  // False when the file could not be read or written this run: nothing more is written to it.
  bool Usable() const { return usable_; }

  std::optional<bool> Flag(const QString& key) const;
  std::optional<int> Integer(const QString& key, int minimum, int maximum) const;
  std::optional<double> Number(const QString& key, double minimum, double maximum) const;
  // Printable ASCII text of at most kMaxTextLength characters.
  std::optional<QString> Text(const QString& key) const;
  // "left,top,width,height" with a positive width and height.
  std::optional<QRect> Rectangle(const QString& key) const;

  // Each write is saved at once; false when it could not be (the problem is reported once).
  bool SetFlag(const QString& key, bool value);
  bool SetInteger(const QString& key, int value);
  bool SetNumber(const QString& key, double value);
  bool SetText(const QString& key, const QString& value);
  bool SetRectangle(const QString& key, const QRect& value);
  // Several texts in one save.
  bool SetTexts(const std::initializer_list<std::pair<QString, QString>>& values);
  // Forgets a key, or every key of a group ("Place").
  bool Remove(const QString& key);

  // Where problems go: the first one of the run is handed over at once, or kept until a sink
  // is set. Nothing is said about later ones.
  void SetProblemSink(ProblemSink sink);
  // The problem not yet handed to a sink, if any.
  const QString& PendingProblem() const { return pending_; }

  // The file's bytes for the values: "[Group]" sections of key="value" lines, every value
  // quoted, backslashes and quotes escaped and a leading "@" doubled, as QSettings reads them
  // back. Keys are "Group/name".
  static QByteArray IniBytes(const std::map<QString, QString>& values);

 private:
  // One change: a key's new text, or without one, the key and every key of its group removed.
  struct Change {
    QString key;
    std::optional<QString> text;
  };

  void Load();
  std::optional<QString> Raw(const QString& key) const;
  bool Write(const QString& key, const QString& text);
  static void Apply(std::map<QString, QString>& values, const std::vector<Change>& changes);
  // The values in the file as it now is (none for a file not there); nothing when it cannot
  // be read.
  std::optional<std::map<QString, QString>> ReadBack() const;
  void RemoveStaleTemporaries() const;
  bool Save(const std::vector<Change>& changes);
  void Report(const QString& text);
  void GiveUp(const QString& reason);

  QString path_;
  bool usable_ = false;
  std::map<QString, QString> values_;  // "Group/name" -> text, as in the file
  ProblemSink sink_;
  QString pending_;
  bool reported_ = false;
};
