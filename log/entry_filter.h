#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "log/log_entry.h"
#include "log/logged_features.h"

// Which entries the log window lists: every condition given must hold.
struct EntryFilter {
  std::string featureText;       // part of a feature's name (case and accents aside)
  std::optional<Instant> from;   // the start at or after
  std::optional<Instant> until;  // the start before
  std::optional<std::int64_t> telescopeId;
  // Entries that name at least one of these keys (a programme's items).
  std::optional<std::set<std::string>> featureKeys;

  bool Empty() const {
    return featureText.empty() && !from && !until && !telescopeId && !featureKeys;
  }
};

// The entries' feature names folded once, so that typing into the filter stays quick.
class EntryFilterIndex {
 public:
  EntryFilterIndex(const std::vector<LogEntry>& entries, const LoggedFeatures& features);

  // Indices into the entries that pass, in their order.
  std::vector<std::size_t> Filter(const EntryFilter& filter) const;

 private:
  const std::vector<LogEntry>& entries_;
  std::vector<std::string> foldedNames_;  // one text per entry, names separated by "\n"
};
