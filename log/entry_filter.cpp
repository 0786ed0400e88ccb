/*
 * Folds each entry's feature names once, when the index is built. Each Filter call then folds only
 * the typed text and scans the entries in order, checking the date, telescope, name and key
 * conditions.
 */
#include "log/entry_filter.h"

#include "features/search_text.h"

EntryFilterIndex::EntryFilterIndex(const std::vector<LogEntry>& entries,
                                   const LoggedFeatures& features)
    : entries_(entries) {
  foldedNames_.reserve(entries.size());
  for (const LogEntry& e : entries) {
    std::string names;
    for (const LoggedFeature& f : e.features) {
      names += SearchText::Fold(features.DisplayName(f));
      // The newline between names keeps a wanted text that holds no newline from matching across
      // two names.
      names += '\n';
    }
    foldedNames_.push_back(std::move(names));
  }
}

std::vector<std::size_t> EntryFilterIndex::Filter(const EntryFilter& filter) const {
  const std::string wanted = SearchText::Fold(filter.featureText);
  std::vector<std::size_t> passed;
  passed.reserve(entries_.size());
  // foldedNames_ is indexed by entry position, so the index must be rebuilt whenever the entries
  // change.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const LogEntry& e = entries_[i];
    if (filter.from && e.start < *filter.from) continue;
    // A start equal to from passes; a start equal to until does not.
    if (filter.until && !(e.start < *filter.until)) continue;
    if (filter.telescopeId && e.telescopeId != filter.telescopeId) continue;
    if (!wanted.empty() && foldedNames_[i].find(wanted) == std::string::npos) continue;
    if (filter.featureKeys) {
      bool any = false;
      // An empty key set lets no entry through.
      for (const LoggedFeature& f : e.features) any = any || filter.featureKeys->count(f.key) > 0;
      if (!any) continue;
    }
    passed.push_back(i);
  }
  return passed;
}
