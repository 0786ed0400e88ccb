/*
 * Finds catalogue features from typed text by ranking one precomputed Key per spelling of each
 * feature. The constructor folds every spelling once and stores its word offsets, name first, then
 * other names, feature by feature. Find folds the typed text and ranks each key with RankOf. It
 * keeps one match per feature, then partially sorts only as far as the limit. OfferText turns a
 * match back into display text through the catalogue reference.
 */
#include "features/feature_matcher.h"

#include <algorithm>

#include "features/search_text.h"

namespace {

// Shorter text inside a name matches too much to be of use.
constexpr std::size_t kShortestInsideMatch = 3;

std::vector<std::size_t> WordStarts(const std::string& folded) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < folded.size(); ++i) {
    // A word starts at offset 0 or just after a space.
    if (i == 0 || folded[i - 1] == ' ') starts.push_back(i);
  }
  return starts;
}

std::vector<std::string> Words(const std::string& folded) {
  std::vector<std::string> words;
  for (const std::size_t start : WordStarts(folded)) {
    // For the last word find returns npos, and npos - start still reaches past the end, so substr
    // takes the rest.
    words.push_back(folded.substr(start, folded.find(' ', start) - start));
  }
  return words;
}

bool StartsWith(const std::string& text, std::size_t at, const std::string& prefix) {
  return text.compare(at, prefix.size(), prefix) == 0;
}

}  // namespace

FeatureMatcher::FeatureMatcher(const FeatureCatalog& catalog) : catalog_(catalog) {
  for (std::size_t i = 0; i < catalog.features.size(); ++i) {
    const NamedFeature& feature = catalog.features[i];
    const auto add = [&](const std::string& spelling, int index) {
      Key key;
      key.folded = SearchText::Fold(spelling);
      // A spelling that folds to nothing gets no key and can never match.
      if (key.folded.empty()) return;
      key.wordStarts = WordStarts(key.folded);
      key.feature = i;
      key.spelling = index;
      keys_.push_back(std::move(key));
    };
    add(feature.name, -1);
    for (std::size_t k = 0; k < feature.otherNames.size(); ++k) {
      add(feature.otherNames[k], static_cast<int>(k));
    }
  }
}

std::optional<FeatureMatcher::Rank> FeatureMatcher::RankOf(
    const Key& key, const std::string& text, const std::vector<std::string>& words) const {
  if (key.folded == text) return Rank::Exact;
  if (StartsWith(key.folded, 0, text)) return Rank::NamePrefix;
  // Each typed word starts a word of its own in the name.
  if (words.size() <= key.wordStarts.size()) {
    // Each name word may serve one typed word only, so "mt mt" does not match "mt piton"; each
    // typed word takes the first unused word it starts.
    std::vector<bool> used(key.wordStarts.size(), false);
    bool all = true;
    for (const std::string& word : words) {
      bool found = false;
      for (std::size_t w = 0; w < key.wordStarts.size() && !found; ++w) {
        if (!used[w] && StartsWith(key.folded, key.wordStarts[w], word)) {
          used[w] = true;
          found = true;
        }
      }
      if (!found) {
        all = false;
        break;
      }
    }
    if (all) return Rank::WordPrefix;
  }
  // Short text is tried only as a prefix above, never inside a name.
  if (text.size() >= kShortestInsideMatch && key.folded.find(text) != std::string::npos) {
    return Rank::Inside;
  }
  return std::nullopt;
}

std::vector<FeatureMatcher::Match> FeatureMatcher::Find(std::string_view typed,
                                                        std::size_t limit) const {
  const std::string text = SearchText::Fold(typed);
  std::vector<Match> matches;
  if (text.empty() || limit == 0) return matches;
  const std::vector<std::string> words = Words(text);

  // Keys of one feature lie together; keep the best of them.
  for (const Key& key : keys_) {
    const std::optional<Rank> rank = RankOf(key, text, words);
    if (!rank) continue;
    // Keys of a feature are consecutive, so comparing with the last match suffices; a lower Rank
    // wins, so an exact other spelling replaces an earlier word-prefix match.
    if (!matches.empty() && matches.back().feature == key.feature) {
      if (*rank < matches.back().rank) matches.back() = {key.feature, *rank, key.spelling};
      continue;
    }
    matches.push_back({key.feature, *rank, key.spelling});
  }

  const std::vector<NamedFeature>& features = catalog_.features;
  // Ties fall through table rows first, shorter names, then alphabetical name and index, giving a
  // strict order and the same result on every call.
  const auto better = [&features](const Match& a, const Match& b) {
    if (a.rank != b.rank) return a.rank < b.rank;
    const NamedFeature& fa = features[a.feature];
    const NamedFeature& fb = features[b.feature];
    const bool tableA = fa.tableRow >= 0;
    const bool tableB = fb.tableRow >= 0;
    if (tableA != tableB) return tableA;
    if (fa.name.size() != fb.name.size()) return fa.name.size() < fb.name.size();
    if (fa.name != fb.name) return fa.name < fb.name;
    return a.feature < b.feature;
  };
  // Only the first kept entries are ordered; the rest are dropped unsorted.
  const std::size_t kept = std::min(limit, matches.size());
  std::partial_sort(matches.begin(), matches.begin() + static_cast<std::ptrdiff_t>(kept),
                    matches.end(), better);
  matches.resize(kept);
  return matches;
}

std::string FeatureMatcher::OfferText(const Match& match) const {
  const NamedFeature& feature = catalog_.features[match.feature];
  // A spelling of -1 means the feature's own name matched, so nothing is appended.
  if (match.spelling < 0) return feature.name;
  return feature.name + " (" + feature.otherNames[static_cast<std::size_t>(match.spelling)] + ")";
}
