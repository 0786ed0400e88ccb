/*
 * Turns catalogue features into lasting text keys and maps keys back to catalogue indices.
 * BaseFeatureKey folds a feature's gazetteer spelling and joins its words with "-". FeatureKeys
 * then assigns keys in catalogue order and suffixes clashes, so a key depends on the features
 * ahead of it. LooksLikeFeatureKey checks only a text's form, not whether the key exists.
 */
#include "features/feature_key.h"

#include "features/search_text.h"

std::string BaseFeatureKey(const NamedFeature& feature) {
  // A table row keeps its gazetteer spelling among its other names, first; a category row's
  // own name is the gazetteer's.
  const std::string& name = feature.tableRow >= 0 && !feature.otherNames.empty()
                                ? feature.otherNames.front()
                                : feature.name;
  std::string key = SearchText::Fold(name);
  // Only spaces are replaced, so "rima hadley" becomes "rima-hadley".
  for (char& c : key) {
    if (c == ' ') c = '-';
  }
  return key;
}

FeatureKeys::FeatureKeys(const std::vector<NamedFeature>& features) {
  keys_.reserve(features.size());
  for (std::size_t i = 0; i < features.size(); ++i) {
    const std::string base = BaseFeatureKey(features[i]);
    std::string key = base;
    // Numbering starts at 2 and skips any key already taken: three features folding to "walther"
    // get "walther", "walther~2", "walther~3".
    for (int n = 2; index_.count(key) > 0; ++n) key = base + "~" + std::to_string(n);
    index_.emplace(key, i);
    keys_.push_back(std::move(key));
  }
}

std::optional<std::size_t> FeatureKeys::Find(std::string_view key) const {
  const auto found = index_.find(key);
  if (found == index_.end()) return std::nullopt;
  return found->second;
}

bool LooksLikeFeatureKey(std::string_view text) {
  if (text.empty() || text.front() == '-' || text.front() == '~') return false;
  const std::size_t tilde = text.find('~');
  const std::string_view body = text.substr(0, tilde);
  for (const char c : body) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  }
  if (tilde == std::string_view::npos) return true;
  const std::string_view number = text.substr(tilde + 1);
  // A suffix must be digits without a leading zero, as keys are made, so "x~", "x~0" and "x~01"
  // are refused.
  if (number.empty() || number.front() == '0') return false;
  for (const char c : number) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}
