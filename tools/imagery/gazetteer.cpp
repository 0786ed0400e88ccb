#include "tools/imagery/gazetteer.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace {
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, '\t')) fields.push_back(field);
  return fields;
}

// The name field reads _("Name","descriptor").
std::optional<std::string> QuotedName(const std::string& field) {
  const auto first = field.find('"');
  if (first == std::string::npos) return std::nullopt;
  const auto second = field.find('"', first + 1);
  if (second == std::string::npos) return std::nullopt;
  return field.substr(first + 1, second - first - 1);
}
}  // namespace

std::optional<Gazetteer> Gazetteer::Load(const std::string& path, std::string* error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    *error = path + ": cannot open";
    return std::nullopt;
  }
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0x1f &&
      static_cast<unsigned char>(text[1]) == 0x8b) {
    *error = path + ": compressed; unpack it first (gzip -dc)";
    return std::nullopt;
  }

  Gazetteer gazetteer;
  std::istringstream in(text);
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    if (line.rfind("Moon\t", 0) != 0) continue;
    const auto fields = SplitTabs(line);
    const auto name = fields.size() >= 7 ? QuotedName(fields[2]) : std::nullopt;
    if (!name) {
      *error = path + ":" + std::to_string(lineNumber) + ": malformed Moon line";
      return std::nullopt;
    }
    GazetteerEntry entry;
    entry.name = *name;
    entry.typeCode = fields[3];
    entry.latitudeDeg = std::strtod(fields[4].c_str(), nullptr);
    entry.longitudeDeg = std::strtod(fields[5].c_str(), nullptr);
    if (entry.longitudeDeg > 180.0) entry.longitudeDeg -= 360.0;
    entry.diameterKm = std::strtod(fields[6].c_str(), nullptr);
    gazetteer.entries_[entry.name] = entry;
  }
  if (gazetteer.entries_.empty()) {
    *error = path + ": no Moon features";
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
