#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "features/feature_catalog.h"
#include "features/feature_key.h"
#include "log/log_entry.h"

// The catalogue as the log names features: by key in what is stored, by name in what the
// observer reads and types.
class LoggedFeatures {
 public:
  static constexpr std::string_view kKeyPrefix = "key:";

  // The features must outlive this object.
  explicit LoggedFeatures(const std::vector<NamedFeature>& features);

  const std::vector<NamedFeature>& Features() const { return features_; }
  const FeatureKeys& Keys() const { return keys_; }

  // The feature a key names; nothing for a key the catalogue does not know.
  const NamedFeature* ByKey(std::string_view key) const;
  std::optional<std::size_t> IndexOfKey(std::string_view key) const { return keys_.Find(key); }
  // The feature a typed name names (case, accents and punctuation aside; of namesakes the one
  // by that name before one by another spelling, the map's feature before the others, then the
  // catalogue's first), else the feature whose key it is; "key:walter" names by key alone.
  std::optional<std::size_t> Find(std::string_view nameOrKey) const;

  // The entry's record of the catalogue's feature at `index`.
  LoggedFeature Logged(std::size_t index) const;
  // How a logged feature is shown: the catalogue's name for its key, else the name kept.
  std::string DisplayName(const LoggedFeature& feature) const;
  // How a file names it so that Find() gives it back: its name where that leads back to it,
  // else "key:" and its key (the small "Walter" that the map's "Walter" would otherwise hide).
  std::string FileName(const LoggedFeature& feature) const;

 private:
  const std::vector<NamedFeature>& features_;
  FeatureKeys keys_;
  std::multimap<std::string, std::size_t> byFoldedName_;
};
