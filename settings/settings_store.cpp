/*
 * Keeps the program's remembered settings as a map of text values read once from an INI file, and
 * checks each value's form only when a typed getter reads it. The constructor refuses a path that
 * is not a regular file or is too large, then Load reads the file or moves an unparseable one
 * aside. Each Set call, through Write and SetTexts, and Remove end in Save. Save applies the
 * change to the in-memory map, takes a lock file, reads the file again so another program's keys
 * survive, and applies the change on top. It then drops entries a later read would reject and
 * writes the bytes through an atomic writer. Report passes on only the first problem of a run,
 * holding it until a sink is set.
 */
#include "settings/settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <charconv>
#include <cmath>
#include <string>

#include "text/atomic_file_writer.h"
#include "text/number_text.h"

namespace {

// Kept beside the file, so a file we could not read is not lost when a new one is written.
constexpr char kUnreadableSuffix[] = ".unreadable";
// The lock a save holds, beside the file.
constexpr char kLockSuffix[] = ".lock";

// Function-local static; while it is empty, Program() opens DefaultPath().
QString& ProgramPathOverride() {
  static QString path;
  return path;
}

// The store Program() creates on first use; SetProgramPathForTesting resets it so the next call
// opens the new path.
std::unique_ptr<SettingsStore>& ProgramStore() {
  static std::unique_ptr<SettingsStore> store;
  return store;
}

// Accepts only space through tilde (0x20..0x7e), so line breaks, tabs and non-ASCII text never
// reach IniBytes' Latin-1 conversion.
bool PrintableAscii(const QString& text) {
  for (const QChar c : text) {
    if (c.unicode() < 0x20 || c.unicode() > 0x7e) return false;
  }
  return true;
}

// A key whose value QSettings parsed as anything but one string is left out, so the map only ever
// holds plain texts.
std::map<QString, QString> TextValues(const QSettings& file) {
  std::map<QString, QString> values;
  for (const QString& key : file.allKeys()) {
    const QVariant value = file.value(key);
    // An unquoted comma makes a list, "@Variant(...)" another type: neither is ours.
    if (value.typeId() == QMetaType::QString) values[key] = value.toString();
  }
  return values;
}

// Key characters the writer can put in the file as they are; every key of ours is made of them.
bool PlainKey(const QString& key) {
  // Empty keys and keys longer than kMaxTextLength are refused, the same length limit Save applies
  // to values.
  if (key.isEmpty() || key.size() > SettingsStore::kMaxTextLength) return false;
  for (const QChar c : key) {
    const char16_t u = c.unicode();
    const bool plain = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                       u == '_' || u == '.' || u == '-' || u == '/';
    if (!plain) return false;
  }
  return true;
}

// Trims outer whitespace, then requires from_chars to use every remaining byte: " 42 " gives 42,
// while "42px", "4.0", "+42" and "" give nothing. A number beyond int's range fails with an error
// code.
std::optional<int> WholeInteger(const QString& text) {
  const std::string bytes = text.trimmed().toStdString();
  int value = 0;
  const char* end = bytes.data() + bytes.size();
  const auto [stop, error] = std::from_chars(bytes.data(), end, value);
  if (bytes.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

}  // namespace

// A path that exists, or is a link, must be a regular file of at most kMaxFileBytes before
// QSettings reads it; otherwise the store gives up with no values. A missing file goes straight to
// Load.
SettingsStore::SettingsStore(const QString& filePath) : path_(filePath) {
  const QFileInfo info(path_);
  // isSymLink catches a link whose target is gone, which exists() reports as absent; isFile then
  // refuses it.
  if (info.exists() || info.isSymLink()) {
    if (!info.isFile()) {
      GiveUp(QStringLiteral("is not a regular file"));
      return;
    }
    if (info.size() > kMaxFileBytes) {
      GiveUp(QStringLiteral("is larger than %1 bytes").arg(kMaxFileBytes));
      return;
    }
  }
  Load();
}

// Three outcomes: values read, unreadable (give up), or not INI (moved aside and started empty).
void SettingsStore::Load() {
  const QSettings file(path_, QSettings::IniFormat);
  switch (file.status()) {
    case QSettings::NoError:
      values_ = TextValues(file);
      usable_ = true;
      return;
    case QSettings::AccessError:
      GiveUp(QStringLiteral("cannot be read"));
      return;
    case QSettings::FormatError:
      break;
  }
  // Not in the settings format: keep it aside and start a new file with the defaults.
  const QString aside = path_ + QLatin1String(kUnreadableSuffix);
  // An older aside copy is removed first, since QFile::rename does not replace an existing file;
  // if the rename still fails the store gives up rather than let a later save overwrite the
  // unreadable file.
  QFile::remove(aside);
  if (!QFile::rename(path_, aside)) {
    GiveUp(QStringLiteral("is not in the settings format and cannot be moved aside"));
    return;
  }
  // The path is now free, so the store is usable with no values and the first save writes a new
  // file.
  usable_ = true;
  Report(QStringLiteral("The settings file %1 is not in the settings format; Selenara starts "
                        "with its defaults. The old file is kept as %2.")
             .arg(QDir::toNativeSeparators(path_), QDir::toNativeSeparators(aside)));
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::DefaultPath() {
  // Where QSettings(IniFormat, UserScope, "Selenara", "Selenara") keeps it; worked out
  // without opening it, since opening reads the file.
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         QStringLiteral("/Selenara/Selenara.ini");
}

// Later calls return the same object until SetProgramPathForTesting resets it.
SettingsStore& SettingsStore::Program() {
  std::unique_ptr<SettingsStore>& store = ProgramStore();
  if (!store) {
    const QString& path = ProgramPathOverride();
    store = std::make_unique<SettingsStore>(path.isEmpty() ? DefaultPath() : path);
  }
  return *store;
}

void SettingsStore::SetProgramPathForTesting(const QString& filePath) {
  ProgramPathOverride() = filePath;
  ProgramStore().reset();
}

// Unchecked stored text; every typed getter starts here and returns nothing for a missing key.
std::optional<QString> SettingsStore::Raw(const QString& key) const {
  const auto found = values_.find(key);
  if (found == values_.end()) return std::nullopt;
  return found->second;
}

// Only lowercase "true" and "false" count; "True", "1" or " true" read as absent.
std::optional<bool> SettingsStore::Flag(const QString& key) const {
  const std::optional<QString> text = Raw(key);
  if (!text) return std::nullopt;
  if (*text == QLatin1String("true")) return true;
  if (*text == QLatin1String("false")) return false;
  return std::nullopt;
}

// Both bounds are inclusive: with minimum 1 and maximum 12, "12" gives 12 and "13" gives nothing.
std::optional<int> SettingsStore::Integer(const QString& key, int minimum, int maximum) const {
  const std::optional<QString> text = Raw(key);
  if (!text) return std::nullopt;
  const std::optional<int> value = WholeInteger(*text);
  if (!value || *value < minimum || *value > maximum) return std::nullopt;
  return value;
}

std::optional<double> SettingsStore::Number(const QString& key, double minimum,
                                            double maximum) const {
  const std::optional<QString> text = Raw(key);
  if (!text) return std::nullopt;
  const std::optional<double> value = ParseDecimalNumber(text->toStdString());
  // The finiteness test keeps infinity and NaN out even when the bounds are infinite.
  if (!value || !std::isfinite(*value) || *value < minimum || *value > maximum) return std::nullopt;
  return value;
}

std::optional<QString> SettingsStore::Text(const QString& key) const {
  const std::optional<QString> text = Raw(key);
  if (!text || text->size() > kMaxTextLength || !PrintableAscii(*text)) return std::nullopt;
  return text;
}

// Reads four whole numbers separated by spaces, the form SetRectangle writes: "10 20 800 600"
// gives QRect(10, 20, 800, 600).
std::optional<QRect> SettingsStore::Rectangle(const QString& key) const {
  const std::optional<QString> text = Raw(key);
  if (!text) return std::nullopt;
  const QStringList parts = text->split(QLatin1Char(' '), Qt::SkipEmptyParts);
  if (parts.size() != 4) return std::nullopt;
  int numbers[4] = {};
  for (int i = 0; i < 4; ++i) {
    const std::optional<int> value = WholeInteger(parts[i]);
    if (!value) return std::nullopt;
    numbers[i] = *value;
  }
  // Far beyond any desktop; keeps the sums below from overflowing.
  constexpr int kLimit = 1 << 20;
  for (const int number : numbers) {
    if (number < -kLimit || number > kLimit) return std::nullopt;
  }
  // A zero or negative width or height reads as absent, as does any part beyond 2^20 either way.
  if (numbers[2] <= 0 || numbers[3] <= 0) return std::nullopt;
  return QRect(numbers[0], numbers[1], numbers[2], numbers[3]);
}

bool SettingsStore::SetFlag(const QString& key, bool value) {
  return Write(key, value ? QStringLiteral("true") : QStringLiteral("false"));
}

bool SettingsStore::SetInteger(const QString& key, int value) {
  return Write(key, QString::number(value));
}

bool SettingsStore::SetNumber(const QString& key, double value) {
  // Infinity and NaN return false before any save, so nothing is reported.
  if (!std::isfinite(value)) return false;
  return Write(key, QString::fromStdString(PlainNumberText(value)));
}

bool SettingsStore::SetText(const QString& key, const QString& value) {
  return Write(key, value);
}

bool SettingsStore::SetRectangle(const QString& key, const QRect& value) {
  return Write(key, QStringLiteral("%1 %2 %3 %4")
                        .arg(value.x())
                        .arg(value.y())
                        .arg(value.width())
                        .arg(value.height()));
}

// One bad key or text refuses the whole batch before anything is applied, and returns false
// without a report. Once the store is unusable every write returns false.
bool SettingsStore::SetTexts(const std::initializer_list<std::pair<QString, QString>>& values) {
  if (!usable_) return false;
  std::vector<Change> changes;
  for (const auto& [key, text] : values) {
    if (!PrintableAscii(text) || !PrintableAscii(key)) return false;
    changes.push_back({key, text});
  }
  // Saved even when this run's view already holds the texts: another program may have
  // changed the file since.
  return Save(changes);
}

// The change has no text, so Apply removes the key and every "key/..." key: Remove("Place") clears
// that group.
bool SettingsStore::Remove(const QString& key) {
  if (!usable_) return false;
  return Save({{key, std::nullopt}});
}

bool SettingsStore::Write(const QString& key, const QString& text) {
  return SetTexts({{key, text}});
}

// The map is sorted, so adjacent keys of one group share one "[Group]" header, and a key without a
// slash goes under [General]. For example {"Place/name": "x", "View/nightVision": "true"} gives
// "[Place]", name="x", a blank line, "[View]", nightVision="true".
QByteArray SettingsStore::IniBytes(const std::map<QString, QString>& values) {
  QByteArray bytes;
  QString group;
  for (const auto& [key, text] : values) {
    const int slash = key.indexOf(QLatin1Char('/'));
    const QString keyGroup = slash < 0 ? QStringLiteral("General") : key.left(slash);
    // The empty-bytes test forces a header before the first key even when its group equals the
    // initial empty one, as for a key starting with "/".
    if (keyGroup != group || bytes.isEmpty()) {
      if (!bytes.isEmpty()) bytes += '\n';
      bytes += '[' + keyGroup.toLatin1() + "]\n";
      group = keyGroup;
    }
    QByteArray quoted = text.toLatin1();
    quoted.replace('\\', "\\\\").replace('"', "\\\"");
    // A leading "@" marks a typed value ("@Variant(...)"); "@@" is a plain "@".
    if (quoted.startsWith('@')) quoted.prepend('@');
    bytes += key.mid(slash + 1).toLatin1() + "=\"" + quoted + "\"\n";
  }
  return bytes;
}

// A change with text sets the key; one without erases the key and then, from lower_bound of
// "key/", every following key with that prefix, which are contiguous in the sorted map.
void SettingsStore::Apply(std::map<QString, QString>& values, const std::vector<Change>& changes) {
  for (const Change& change : changes) {
    if (change.text) {
      values[change.key] = *change.text;
      continue;
    }
    values.erase(change.key);
    const QString prefix = change.key + QLatin1Char('/');
    for (auto it = values.lower_bound(prefix); it != values.end() && it->first.startsWith(prefix);)
      it = values.erase(it);
  }
}

// A missing file counts as no values rather than a failure; only an unreadable or oversized one
// gives nothing.
std::optional<std::map<QString, QString>> SettingsStore::ReadBack() const {
  const QFileInfo info(path_);
  if (!info.exists() && !info.isSymLink()) return std::map<QString, QString>{};
  if (!info.isFile() || info.size() > kMaxFileBytes) return std::nullopt;
  const QSettings file(path_, QSettings::IniFormat);
  if (file.status() != QSettings::NoError) return std::nullopt;
  return TextValues(file);
}

// Deletes only names AtomicFileWriter::IsTemporaryName matches for this file's name; Save calls it
// only after taking the lock.
void SettingsStore::RemoveStaleTemporaries() const {
  // Left by a save that was killed; under the lock no save of ours is running.
  const QFileInfo info(path_);
  const std::string name = QFile::encodeName(info.fileName()).toStdString();
  const QDir folder = info.absoluteDir();
  for (const QString& entry : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    if (AtomicFileWriter::IsTemporaryName(QFile::encodeName(entry).toStdString(), name))
      QFile::remove(folder.filePath(entry));
  }
}

bool SettingsStore::Save(const std::vector<Change>& changes) {
  // This run sees its change, whatever becomes of the file.
  Apply(values_, changes);
  const auto fail = [this](const QString& reason) {
    Report(QStringLiteral("The settings file %1 cannot be written (%2); what you change now is "
                          "not remembered after Selenara ends.")
               .arg(QDir::toNativeSeparators(path_), reason));
    return false;
  };
  // The folder is made on every save, so the first save into a new config folder succeeds.
  if (!QDir().mkpath(QFileInfo(path_).absolutePath()))
    return fail(QStringLiteral("its folder cannot be made"));
  // The lock is a separate file beside the settings file, released when the QLockFile goes out of
  // scope; values_ already holds the change even if locking fails.
  QLockFile lock(path_ + QLatin1String(kLockSuffix));
  if (!lock.tryLock(kLockWaitMs)) {
    return fail(lock.error() == QLockFile::LockFailedError
                    ? QStringLiteral("another program holds %1").arg(QLatin1String(kLockSuffix))
                    : QStringLiteral("no lock can be made beside it"));
  }
  RemoveStaleTemporaries();
  // The file as another program may have left it, with this change on top.
  std::map<QString, QString> values = ReadBack().value_or(values_);
  // Applied again here, because the first Apply changed values_, which is only the fallback when
  // the file cannot be read back.
  Apply(values, changes);
  // What no reader takes is not written: the file stays within what the next start reads.
  for (auto it = values.begin(); it != values.end();) {
    const bool readable =
        PlainKey(it->first) && PrintableAscii(it->second) && it->second.size() <= kMaxTextLength;
    it = readable ? std::next(it) : values.erase(it);
  }
  const QByteArray bytes = IniBytes(values);
  // The same limit the constructor enforces, so a file written here is never refused at the next
  // start.
  if (bytes.size() > kMaxFileBytes)
    return fail(QStringLiteral("it would be larger than %1 bytes").arg(kMaxFileBytes));
  // A failure at open, write or commit is reported with the writer's own problem text; values_
  // then keeps the first Apply's result.
  AtomicFileWriter file;
  if (!file.Open(QFile::encodeName(path_).toStdString()) ||
      !file.Write(bytes.constData(), static_cast<std::size_t>(bytes.size())) || !file.Commit())
    return fail(QString::fromLocal8Bit(file.Problem().c_str()));
  // On success the view becomes exactly what was written, including other programs' keys and
  // without dropped entries.
  values_ = std::move(values);
  return true;
}

// After this, every write returns false without touching the file.
void SettingsStore::GiveUp(const QString& reason) {
  usable_ = false;
  Report(QStringLiteral("The settings file %1 %2; Selenara starts with its defaults and "
                        "remembers nothing this time.")
             .arg(QDir::toNativeSeparators(path_), reason));
}

// reported_ is never cleared, so a second problem is dropped even while no sink is set yet.
void SettingsStore::Report(const QString& text) {
  if (reported_) return;
  reported_ = true;
  if (sink_) {
    sink_(text);
  } else {
    pending_ = text;
  }
}

// A pending problem goes to the new sink once and is cleared; setting an empty sink keeps it
// pending.
void SettingsStore::SetProblemSink(ProblemSink sink) {
  sink_ = std::move(sink);
  if (sink_ && !pending_.isEmpty()) {
    const QString text = pending_;
    pending_.clear();
    sink_(text);
  }
}
