#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "features/feature_catalog.h"

// Finds catalog features by typed text, case and accents aside, best first:
//   1. the whole name is the text;
//   2. the name starts with the text ("schroter v" finds "Schroter Valley");
//   3. every typed word starts a word of the name, in any order ("piton" finds "Mt Piton");
//   4. the text stands inside the name, from three letters on ("herschel" in "J.Herschel").
// Other spellings of a feature count as its name. Within a rank, features of the map's
// table come first, then shorter names, then the alphabet.
class FeatureMatcher {
 public:
  enum class Rank { Exact = 0, NamePrefix = 1, WordPrefix = 2, Inside = 3 };

  struct Match {
    std::size_t feature;  // index into the catalog's features
    Rank rank;
    int spelling;  // -1: the name matched; else the index into otherNames
  };

  // Keeps a reference to the catalog, which must outlive the matcher.
  explicit FeatureMatcher(const FeatureCatalog& catalog);

  // At most `limit` matches for the typed text (UTF-8); none for text without a letter.
  std::vector<Match> Find(std::string_view typed, std::size_t limit) const;

  // The text a match is offered as: the name, and the spelling that matched after it
  // ("Schroter Valley (Vallis Schroteri)").
  std::string OfferText(const Match& match) const;

 private:
  struct Key {
    std::string folded;
    std::vector<std::size_t> wordStarts;  // offsets of the words in folded
    std::size_t feature;
    int spelling;
  };

  std::optional<Rank> RankOf(const Key& key, const std::string& text,
                             const std::vector<std::string>& words) const;

  const FeatureCatalog& catalog_;
  std::vector<Key> keys_;
};
