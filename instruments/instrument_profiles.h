#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The instruments an observer keeps: each is a profile with a name, kept in the log and
// chosen for an observation. A figure of 0 is not known (a profile made from an imported
// log names the instrument before its figures are typed in).

enum class TelescopeKind { Refractor, Newtonian, Catadioptric, Binoculars };

// "refractor", "newtonian", "catadioptric", "binoculars": as files and the log store write it.
std::string_view TelescopeKindKey(TelescopeKind kind);
std::optional<TelescopeKind> TelescopeKindFromKey(std::string_view key);
// "Refractor", "Newtonian / Dobsonian", ...: as a list offers it.
std::string_view TelescopeKindName(TelescopeKind kind);

struct Telescope {
  std::int64_t id = 0;  // the store's, 0 until stored
  std::string name;
  double apertureMm = 0.0;
  double focalLengthMm = 0.0;
  TelescopeKind kind = TelescopeKind::Refractor;
  bool starDiagonal = false;  // a refractor's or catadioptric's; the others never use one
  // Binoculars have no eyepiece to change: their own magnification and true field.
  double binocularMagnification = 0.0;
  double binocularFieldDeg = 0.0;
  // The true field of the finder riding on it (a reflex sight's largest ring, or a finder
  // scope's field); 0 without one.
  double finderFieldDeg = 0.0;
  bool retired = false;  // kept for the entries that name it, no longer offered
};

struct Eyepiece {
  std::int64_t id = 0;
  std::string name;
  double focalLengthMm = 0.0;
  double apparentFieldDeg = 0.0;
  bool retired = false;
};

// A Barlow lens multiplies the telescope's focal length (a focal reducer is one under 1).
struct Barlow {
  std::int64_t id = 0;
  std::string name;
  double factor = 0.0;
  bool retired = false;
};

// Limits of what a profile may hold; beyond them a typing slip is more likely than an
// instrument (the largest amateur apertures are about 1 m, eyepieces run 2-56 mm).
constexpr double kLargestApertureMm = 2000.0;
constexpr double kLongestFocalLengthMm = 50000.0;
constexpr double kLongestEyepieceMm = 100.0;
constexpr double kWidestApparentFieldDeg = 130.0;
constexpr double kSmallestBarlowFactor = 0.2;
constexpr double kLargestBarlowFactor = 6.0;
constexpr double kLargestBinocularMagnification = 200.0;
constexpr double kWidestBinocularFieldDeg = 20.0;
// Finder scopes show 5-8 degrees, reflex sights rings up to 4-10.
constexpr double kWidestFinderFieldDeg = 15.0;
// A name is one line of at most this many characters.
constexpr std::size_t kLongestInstrumentName = 120;

// What is wrong with a profile, as one sentence naming the field; empty when it is sound.
// A figure of 0 (not known) is sound.
std::string ProfileProblem(const Telescope& telescope);
std::string ProfileProblem(const Eyepiece& eyepiece);
std::string ProfileProblem(const Barlow& barlow);
