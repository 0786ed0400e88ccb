/*
 * Reads the Moon's features through the shared gazetteer reader and copies them into a map of
 * std::string entries keyed by name, which Find looks up and Craters filters. Load has to succeed
 * first: a failed read or an empty result gives no Gazetteer and leaves a message in *error.
 */
#include "tools/imagery/gazetteer.h"

#include <vector>

#include "tools/common/gazetteer_file.h"

std::optional<Gazetteer> Gazetteer::Load(const std::string& path, std::string* error) {
  const GazetteerFile::Result file = GazetteerFile::ReadMoon(QString::fromStdString(path));
  if (!file.ok()) {
    *error = file.error.toStdString();
    return std::nullopt;
  }
  Gazetteer gazetteer;
  for (const GazetteerFeature& feature : file.features) {
    GazetteerEntry entry;
    entry.name = feature.name.toStdString();
    entry.typeCode = feature.typeCode.toStdString();
    entry.latitudeDeg = feature.latitudeDeg;
    entry.longitudeDeg = feature.longitudeDeg;
    entry.diameterKm = feature.sizeKm;
    gazetteer.entries_[entry.name] = entry;  // a later line of the same name wins
  }
  // An empty map counts as a failure, so a caller never receives a Gazetteer with nothing to find;
  // the message suggests unpacking the file.
  if (gazetteer.entries_.empty()) {
    *error = path + ": no Moon features (unpack the file first: gzip -dc)";
    return std::nullopt;
  }
  return gazetteer;
}
std::optional<GazetteerEntry> Gazetteer::Find(const std::string& name) const {
  const auto it = entries_.find(name);
  if (it == entries_.end()) return std::nullopt;
  return it->second;
}

std::vector<GazetteerEntry> Gazetteer::Craters() const {
  std::vector<GazetteerEntry> craters;
  for (const auto& [name, entry] : entries_)
    if (entry.typeCode == "AA" || entry.typeCode == "SF") craters.push_back(entry);
  return craters;
}
