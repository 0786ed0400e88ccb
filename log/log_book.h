#pragma once

#include <QObject>
#include <QString>
#include <QTimeZone>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "ephemeris/precise_moon.h"
#include "features/named_feature.h"
#include "log/entry_filter.h"
#include "log/instrument_index.h"
#include "log/log_entry.h"
#include "log/logged_features.h"
#include "log/programme.h"

class LogStore;

// Where an observation is made, as the program remembers the place.
struct LogPlace {
  ObserverSite site;
  std::string name;
  QTimeZone zone = QTimeZone::utc();
};

// What the log's windows need from the rest of the program.
struct LogContext {
  // Every named feature the program ships (read on first use); it outlives the log.
  std::function<const std::vector<NamedFeature>&()> features;
  std::function<LogPlace()> place;
  std::function<Instant()> now;
  // Shows a feature on the map; may be empty.
  std::function<void(const NamedFeature&)> show;
  QString logPath;         // the log file
  QString programmesPath;  // the shipped programmes
};

// The observing log as the windows share it: the store, opened on first use, what it holds
// read once and again after each change, the programmes, and which programme Tonight marks.
// The one owner of the log's state in the window program.
class LogBook : public QObject {
  Q_OBJECT

 public:
  explicit LogBook(LogContext context, QObject* parent = nullptr);
  ~LogBook() override;

  // Opens the log the first time; false with the problem (said once by the caller).
  bool Open(QString* problem);
  LogStore& Store();

  const LoggedFeatures& Features();
  const std::vector<LogEntry>& Entries();
  const EntryFilterIndex& FilterIndex();
  const InstrumentIndex& Instruments();
  const Sightings& Seen();
  // The shipped programmes; an error names the file and line.
  const ProgrammesRead& Programmes();
  const Programme* FindProgramme(const QString& name);

  LogPlace Place() const;
  Instant Now() const;
  const LogContext& Context() const { return context_; }

  // A new entry: now for half an hour, the place, the instruments of the latest entry (or the
  // first telescope kept) and these catalogue features, with its figures worked out.
  LogEntry NewEntry(const std::vector<std::size_t>& features);
  // The Moon's figures and each feature's Sun for the entry's start and place.
  void WorkOut(LogEntry& entry);

  // The programme whose unseen items Tonight marks, remembered between runs; empty for none.
  QString MarkedProgramme() const;
  void SetMarkedProgramme(const QString& name);
  // Catalogue indices of the marked programme's items not yet logged. Nothing is read while
  // no programme is marked; the log is opened when one is.
  std::set<std::size_t> UnseenMarked();

 signals:
  // The log's entries or instruments changed (here or through the store).
  void Changed();
  void MarkedProgrammeChanged();

 private:
  void Reload();

  LogContext context_;
  std::unique_ptr<LogStore> store_;
  std::unique_ptr<LoggedFeatures> features_;
  std::optional<ProgrammesRead> programmes_;
  bool loaded_ = false;
  std::vector<LogEntry> entries_;
  std::unique_ptr<EntryFilterIndex> filterIndex_;
  InstrumentIndex instruments_;
  Sightings seen_;
};
