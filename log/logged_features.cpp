/*
 * Resolves feature names and keys, as the log stores and reads them, to catalogue indices and
 * back. The constructor indexes each feature's folded name and other names in a multimap beside
 * FeatureKeys; Find looks text up through either, and FileName uses Find to check that a name
 * leads back to the same key before writing it.
 */
#include "log/logged_features.h"

#include <tuple>

#include "features/search_text.h"

LoggedFeatures::LoggedFeatures(const std::vector<NamedFeature>& features)
    : features_(features), keys_(features) {
  for (std::size_t i = 0; i < features.size(); ++i) {
    byFoldedName_.emplace(SearchText::Fold(features[i].name), i);
    for (const std::string& other : features[i].otherNames)
      byFoldedName_.emplace(SearchText::Fold(other), i);
  }
}

const NamedFeature* LoggedFeatures::ByKey(std::string_view key) const {
  const std::optional<std::size_t> index = keys_.Find(key);
  return index ? &features_[*index] : nullptr;
}

std::optional<std::size_t> LoggedFeatures::Find(std::string_view nameOrKey) const {
  if (nameOrKey.substr(0, kKeyPrefix.size()) == kKeyPrefix)
    return keys_.Find(nameOrKey.substr(kKeyPrefix.size()));
  const std::string folded = SearchText::Fold(nameOrKey);
  // Tuples compare member by member and false sorts before true, so the feature's own name beats
  // another spelling, a map feature (tableRow 0 or more) beats one off the map, and then the lower
  // index wins. A map feature at index 40 ranks (false, false, 40) and beats an unmapped namesake
  // at 12, ranked (false, true, 12).
  const auto [first, last] = byFoldedName_.equal_range(folded);
  // The name itself before another spelling, a map feature before a namesake, then the
  // catalogue's order.
  std::optional<std::tuple<bool, bool, std::size_t>> best;
  for (auto it = first; it != last; ++it) {
    const std::size_t i = it->second;
    const auto rank = std::make_tuple(SearchText::Fold(features_[i].name) != folded,
                                      features_[i].tableRow < 0, i);
    if (!best || rank < *best) best = rank;
  }
  // No name matched, so the whole text is tried as a key.
  if (!best) return keys_.Find(nameOrKey);
  return std::get<2>(*best);
}

LoggedFeature LoggedFeatures::Logged(std::size_t index) const {
  LoggedFeature logged;
  logged.key = keys_.KeyOf(index);
  logged.name = features_[index].name;
  return logged;
}

std::string LoggedFeatures::DisplayName(const LoggedFeature& feature) const {
  if (const NamedFeature* known = ByKey(feature.key)) return known->name;
  return feature.name.empty() ? feature.key : feature.name;
}

std::string LoggedFeatures::FileName(const LoggedFeature& feature) const {
  const std::string name = DisplayName(feature);
  const std::optional<std::size_t> back = Find(name);
  // The name is written only when Find gives back the feature with this key; otherwise the "key:"
  // form is written, which Find resolves by key alone.
  if (back && keys_.KeyOf(*back) == feature.key) return name;
  return std::string(kKeyPrefix) + feature.key;
}
