#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "features/feature_catalog.h"

// A feature's key: what a record that outlives this run (an observing log, a programme) names
// it by. It is the feature's name in the gazetteer where the catalogue knows it, else its
// shipped name, folded as names are compared (lower case, accents dropped) with its words
// joined by "-": "montes-apenninus", "walther", "rima-hadley". So it does not change with the
// map's spelling of a name ("Apennine Mts", "Walter"), and the 1.3 km "Walter" far north keeps
// a key of its own. Where two features of the catalogue would share one, the later ones in
// catalogue order take "~2", "~3", ...
std::string BaseFeatureKey(const NamedFeature& feature);

// Every key of a catalogue, both ways.
class FeatureKeys {
 public:
  FeatureKeys() = default;
  explicit FeatureKeys(const std::vector<NamedFeature>& features);

  // The key of the catalogue's feature at that index.
  const std::string& KeyOf(std::size_t index) const { return keys_.at(index); }
  // The catalogue index of a key; nothing for a key not in the catalogue.
  std::optional<std::size_t> Find(std::string_view key) const;
  std::size_t size() const { return keys_.size(); }

 private:
  std::vector<std::string> keys_;
  std::map<std::string, std::size_t, std::less<>> index_;
};

// Whether a text has the form of a key (letters a-z, digits, "-", and a "~n" at the end); a
// file may name a feature by key.
bool LooksLikeFeatureKey(std::string_view text);
