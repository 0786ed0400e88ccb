#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "time/instant.h"

// Programmes: lists of features to work through, each item with the light it is best in, how
// hard it is, what it needs and why it is worth it. Shipped as a text file:
//
//   # a comment; blank lines are skipped
//   programme<TAB>NAME<TAB>ONE LINE SAYING WHAT IT IS
//   item<TAB>KEY<TAB>LIGHT<TAB>DIFFICULTY<TAB>INSTRUMENT<TAB>REASON
//
// Items belong to the programme above them. KEY is the feature's key. LIGHT is
// "colongitude A-B" (degrees 0 to 360; B may pass 360 as "350-10") or "sun A-B" (the Sun's
// altitude over the feature, degrees -1 to 90). DIFFICULTY runs 1 (obvious) to 5
// (challenging). INSTRUMENT is "eye", "binoculars" or the least aperture, "80 mm".

enum class ProgrammeLightKind { Colongitude, SunAltitude };

struct ProgrammeLight {
  ProgrammeLightKind kind = ProgrammeLightKind::Colongitude;
  double fromDeg = 0.0;
  double toDeg = 0.0;

  // Whether a colongitude lies in the range (which may wrap past 360).
  bool HoldsColongitude(double colongitudeDeg) const;
};

constexpr int kEasiestItem = 1;
constexpr int kHardestItem = 5;

struct ProgrammeItem {
  std::string key;
  ProgrammeLight light;
  int difficulty = kEasiestItem;
  std::string instrument;   // as the file gives it
  double apertureMm = 0.0;  // the least aperture; 0 for the eye, 50 for binoculars
  std::string reason;
  std::size_t line = 0;
};

struct Programme {
  std::string name;
  std::string description;
  std::vector<ProgrammeItem> items;
};

struct ProgrammesRead {
  std::vector<Programme> programmes;
  std::string error;  // "FILE line n: what"; empty when the whole file was read
};

ProgrammesRead ReadProgrammes(std::string_view text, const std::string& fileName);
// The file at a native path.
ProgrammesRead LoadProgrammes(const std::string& nativePath);

// "colongitude 20-35", "sun 30-90": the light as the file writes it.
std::string LightText(const ProgrammeLight& light);

// How often and when last each feature was logged, by key.
struct Sighting {
  int count = 0;
  Instant last;
};
using Sightings = std::map<std::string, Sighting, std::less<>>;

struct ItemProgress {
  bool seen = false;
  int count = 0;
  std::optional<Instant> lastSeen;
};

struct ProgrammeProgress {
  std::size_t seen = 0;
  std::vector<ItemProgress> items;  // one an item, in the programme's order
};

ProgrammeProgress ProgressOf(const Programme& programme, const Sightings& sightings);
