/*
 * Gives the log's windows access to the log file's store, the feature catalogue and the programmes
 * file, each made on first use, and caches what it reads from the store. Entries, instruments,
 * per-feature sightings and the filter index are rebuilt together by Reload on the first request
 * after the store signals a change; the signal clears loaded_ and is passed on as Changed. It also
 * makes new entries prefilled with the time, the place and the last-used instruments. The marked
 * programme's name is kept in program settings.
 */
#include "log/log_book.h"

#include <cmath>

#include "log/entry_figures.h"
#include "log/log_store.h"
#include "settings/settings_store.h"

namespace {

const QString kMarkedKey = QStringLiteral("Log/tonightProgramme");
// A new entry's span, till the observer sets its end.
constexpr double kNewEntrySeconds = 1800;

}  // namespace

LogBook::LogBook(LogContext context, QObject* parent)
    : QObject(parent), context_(std::move(context)) {}

LogBook::~LogBook() = default;

LogStore& LogBook::Store() {
  // The store's Changed signal only marks the cache stale; the reload waits for the next read
  // through one of the getters.
  if (!store_) {
    store_ = std::make_unique<LogStore>(context_.logPath);
    connect(store_.get(), &LogStore::Changed, this, [this] {
      loaded_ = false;
      emit Changed();
    });
  }
  return *store_;
}

bool LogBook::Open(QString* problem) {
  // Store() returns the same object both times, so Problem() describes the failure of this Open.
  if (Store().Open()) return true;
  if (problem) *problem = Store().Problem();
  return false;
}

const LoggedFeatures& LogBook::Features() {
  if (!features_) {
    // Without a features callback the catalogue is built from an empty list.
    static const std::vector<NamedFeature> kNone;
    features_ = std::make_unique<LoggedFeatures>(context_.features ? context_.features() : kNone);
  }
  return *features_;
}

void LogBook::Reload() {
  // loaded_ is set before reading, so a failed read is not retried until the store reports a
  // change. The caches are emptied first, so a failure leaves them empty rather than stale.
  if (loaded_) return;
  loaded_ = true;
  entries_.clear();
  seen_.clear();
  instruments_ = InstrumentIndex();
  filterIndex_.reset();
  if (Store().Open()) {
    QString problem;
    // Each read may overwrite `problem`, and it is not reported from here. If any instrument table
    // fails to read, the instrument index stays empty.
    if (auto entries = Store().Entries(&problem)) entries_ = std::move(*entries);
    auto telescopes = Store().Telescopes(&problem);
    auto eyepieces = Store().Eyepieces(&problem);
    auto barlows = Store().Barlows(&problem);
    if (telescopes && eyepieces && barlows)
      instruments_ =
          InstrumentIndex(std::move(*telescopes), std::move(*eyepieces), std::move(*barlows));
    // An entry names a feature once.
    for (const LogEntry& e : entries_) {
      for (const LoggedFeature& f : e.features) {
        Sighting& s = seen_[f.key];
        // This counts one sighting per entry and keeps the latest start. The count check makes a
        // new Sighting take its first start. Entries starting at 20:00 and 21:30 that name the
        // same feature give count 2 and last 21:30.
        if (s.count == 0 || s.last < e.start) s.last = e.start;
        ++s.count;
      }
    }
  }
  // The filter index is built even when the store did not open, over no entries, so FilterIndex
  // always has one to return.
  filterIndex_ = std::make_unique<EntryFilterIndex>(entries_, Features());
}

const std::vector<LogEntry>& LogBook::Entries() {
  Reload();
  return entries_;
}

const EntryFilterIndex& LogBook::FilterIndex() {
  Reload();
  return *filterIndex_;
}

const InstrumentIndex& LogBook::Instruments() {
  Reload();
  return instruments_;
}

const Sightings& LogBook::Seen() {
  Reload();
  return seen_;
}

const ProgrammesRead& LogBook::Programmes() {
  // The programmes file is read once and kept for the book's life; store changes do not reread it.
  if (!programmes_) programmes_ = LoadProgrammes(context_.programmesPath.toStdString());
  return *programmes_;
}

const Programme* LogBook::FindProgramme(const QString& name) {
  for (const Programme& p : Programmes().programmes) {
    if (QString::fromStdString(p.name) == name) return &p;
  }
  return nullptr;
}

LogPlace LogBook::Place() const {
  return context_.place ? context_.place() : LogPlace{};
}

Instant LogBook::Now() const {
  return context_.now ? context_.now() : Instant();
}

LogEntry LogBook::NewEntry(const std::vector<std::size_t>& features) {
  LogEntry e;
  const Instant now = Now();
  // Whole minutes, as an observer notes the time.
  e.start = Instant::FromUnixSeconds(std::floor(now.UnixSeconds() / 60) * 60);
  e.end = e.start.PlusSeconds(kNewEntrySeconds);
  const LogPlace place = Place();
  e.site = place.site;
  e.placeName = place.name;
  // A place without a valid zone is recorded as UTC.
  e.zoneId = place.zone.isValid() ? place.zone.id().toStdString() : std::string("UTC");
  const std::vector<LogEntry>& entries = Entries();
  const InstrumentIndex& instruments = Instruments();
  if (!entries.empty()) {
    // The latest observation's instruments, where they are still offered.
    const LogEntry& last = entries.back();
    const Telescope* t = instruments.TelescopeOf(last.telescopeId);
    // The eyepiece and Barlow are carried over only together with the telescope. A missing or
    // retired telescope drops all three.
    if (t && !t->retired) {
      e.telescopeId = last.telescopeId;
      const Eyepiece* eyepiece = instruments.EyepieceOf(last.eyepieceId);
      if (eyepiece && !eyepiece->retired) e.eyepieceId = last.eyepieceId;
      const Barlow* barlow = instruments.BarlowOf(last.barlowId);
      if (barlow && !barlow->retired) e.barlowId = last.barlowId;
    }
  }
  // Otherwise the first telescope not retired is chosen, with no eyepiece or Barlow.
  if (!e.telescopeId) {
    for (const Telescope& t : instruments.Telescopes()) {
      if (!t.retired) {
        e.telescopeId = t.id;
        break;
      }
    }
  }
  // Magnification is filled only when the instruments give a view.
  if (const std::optional<EyepieceView> view = instruments.ViewOf(e))
    e.magnification = view->magnification;
  for (const std::size_t index : features) {
    // Catalogue indexes out of range are skipped.
    if (index < Features().Features().size()) e.features.push_back(Features().Logged(index));
  }
  // This runs after the features are added, so the worked figures cover them.
  WorkOut(e);
  return e;
}

void LogBook::WorkOut(LogEntry& entry) {
  std::vector<const NamedFeature*> located;
  // One pointer per logged feature, in the same order, whatever ByKey returns for its key.
  for (const LoggedFeature& f : entry.features) located.push_back(Features().ByKey(f.key));
  WorkOutFigures(entry, located);
}

QString LogBook::MarkedProgramme() const {
  return SettingsStore::Program().Text(kMarkedKey).value_or(QString());
}

void LogBook::SetMarkedProgramme(const QString& name) {
  // Setting the same name again writes nothing and emits nothing. An empty name removes the key
  // rather than storing empty text.
  if (name == MarkedProgramme()) return;
  if (name.isEmpty())
    SettingsStore::Program().Remove(kMarkedKey);
  else
    SettingsStore::Program().SetText(kMarkedKey, name);
  emit MarkedProgrammeChanged();
}

// Collects the catalogue indexes of the marked programme's items that no entry names. The set is
// empty when no programme is marked or its name is not found. Items whose key the catalogue lacks
// are left out.
std::set<std::size_t> LogBook::UnseenMarked() {
  std::set<std::size_t> unseen;
  const QString marked = MarkedProgramme();
  if (marked.isEmpty()) return unseen;
  const Programme* programme = FindProgramme(marked);
  if (!programme) return unseen;
  const Sightings& seen = Seen();
  for (const ProgrammeItem& item : programme->items) {
    if (seen.count(item.key) > 0) continue;
    if (const std::optional<std::size_t> index = Features().IndexOfKey(item.key))
      unseen.insert(*index);
  }
  return unseen;
}
