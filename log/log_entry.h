#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "ephemeris/precise_moon.h"
#include "time/instant.h"

// One observation as the observer keeps it: when, where, with what, how the sky was, what was
// seen and what was noted, with the Moon's figures worked out for its start.

constexpr double kNotWorkedOut = std::numeric_limits<double>::quiet_NaN();

// A feature named by an entry: its key (the lasting name), its name as shown when the entry
// was written (kept for a key a later catalogue may not know), and the Sun's altitude over it.
struct LoggedFeature {
  std::string key;
  std::string name;
  double sunAltitudeDeg = kNotWorkedOut;
};

// The Moon at the entry's start, for its place; NaN until worked out.
struct EntryFigures {
  double colongitudeDeg = kNotWorkedOut;
  double illuminatedFraction = kNotWorkedOut;
  double ageDays = kNotWorkedOut;
  double librationLatDeg = kNotWorkedOut;
  double librationLonDeg = kNotWorkedOut;
  double moonAltitudeDeg = kNotWorkedOut;
};

// Antoniadi's seeing scale, I (perfect) to V (very bad), as 1..5; transparency 1 (poor) to 5
// (excellent). 0 where the observer gave none.
constexpr int kSeeingNotGiven = 0;
constexpr int kWorstSeeing = 5;
constexpr int kBestTransparency = 5;

struct LogEntry {
  std::int64_t id = 0;  // the store's, 0 until stored
  Instant start;        // UTC
  std::optional<Instant> end;
  ObserverSite site;
  std::string placeName;
  // The place's clock, as a time zone id ("Europe/London", "UTC+02:00"); times are shown in it.
  std::string zoneId = "UTC";
  std::optional<std::int64_t> telescopeId, eyepieceId, barlowId;
  double magnification = 0.0;  // 0 when not known
  int seeing = kSeeingNotGiven;
  int transparency = kSeeingNotGiven;
  std::vector<LoggedFeature> features;
  std::string notes;
  std::string picture;  // a file path, empty for none
  EntryFigures figures;
};

// Limits of what an entry holds. A note is free text of any length an observer types (a
// night's notes run to a few kilobytes); the limit only stops a pasted file.
constexpr std::size_t kLongestNotesBytes = 1 << 20;
constexpr std::size_t kMostFeaturesPerEntry = 100;
constexpr std::size_t kLongestPlaceNameChars = 100;
// UTF-8 takes at most four bytes a character.
constexpr std::size_t kLongestPlaceNameBytes = 4 * kLongestPlaceNameChars;
constexpr std::size_t kLongestPicturePathBytes = 4096;

// What is wrong with an entry, as one sentence; empty when it may be stored.
std::string EntryProblem(const LogEntry& entry);

// "I" .. "V"; "" for 0.
std::string SeeingNumeral(int seeing);
