#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "instruments/eyepiece_view.h"
#include "instruments/instrument_profiles.h"
#include "log/log_csv.h"
#include "log/log_entry.h"

// The log's instrument profiles, found by id.
class InstrumentIndex {
 public:
  InstrumentIndex() = default;
  InstrumentIndex(std::vector<Telescope> telescopes, std::vector<Eyepiece> eyepieces,
                  std::vector<Barlow> barlows);

  const std::vector<Telescope>& Telescopes() const { return telescopes_; }
  const std::vector<Eyepiece>& Eyepieces() const { return eyepieces_; }
  const std::vector<Barlow>& Barlows() const { return barlows_; }

  const Telescope* TelescopeOf(const std::optional<std::int64_t>& id) const;
  const Eyepiece* EyepieceOf(const std::optional<std::int64_t>& id) const;
  const Barlow* BarlowOf(const std::optional<std::int64_t>& id) const;

  // An entry's instruments as a file names them: the eyepiece followed by " + " and the
  // Barlow's name when one was used.
  EntryInstrumentNames NamesOf(const LogEntry& entry) const;
  // The view through the entry's instruments; nothing when they do not give one.
  std::optional<EyepieceView> ViewOf(const LogEntry& entry) const;

 private:
  std::vector<Telescope> telescopes_;
  std::vector<Eyepiece> eyepieces_;
  std::vector<Barlow> barlows_;
};
