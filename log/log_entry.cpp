/*
 * Holds the rules a log entry must keep, returning the first broken rule as a sentence for the
 * user, and maps a seeing number to its Roman numeral.
 */
#include "log/log_entry.h"

#include <cmath>

#include "log/valid_utf8.h"

// Checks run in a fixed order and return at the first failure; an empty string means the entry
// keeps every rule.
std::string EntryProblem(const LogEntry& e) {
  if (!e.start.IsFinite() || e.start.IsoText().empty()) return "The start is not a date and time.";
  if (e.end && (!e.end->IsFinite() || e.end->IsoText().empty()))
    return "The end is not a date and time.";
  if (e.end && *e.end < e.start) return "The end comes before the start.";
  // Written as !(x <= limit) so that a NaN latitude or longitude fails too.
  if (!(std::fabs(e.site.latitudeDeg) <= 90.0)) return "The latitude must lie between -90 and 90.";
  if (!(std::fabs(e.site.longitudeDeg) <= 180.0))
    return "The longitude must lie between -180 and 180.";
  // A seeing or transparency of 0 is accepted and means not given.
  if (e.seeing < 0 || e.seeing > kWorstSeeing) return "The seeing must be I to V.";
  if (e.transparency < 0 || e.transparency > kBestTransparency)
    return "The transparency must be 1 to 5.";
  // 0 passes, meaning not given, while NaN and infinity fail.
  if (!(e.magnification >= 0.0) || !std::isfinite(e.magnification))
    return "The magnification must be a positive number.";
  if (e.features.empty()) return "Name at least one feature.";
  if (e.features.size() > kMostFeaturesPerEntry)
    return "An entry names at most " + std::to_string(kMostFeaturesPerEntry) + " features.";
  for (std::size_t i = 0; i < e.features.size(); ++i) {
    if (e.features[i].key.empty()) return "A feature has no key.";
    // Each key is compared with every earlier one, and the message names the later duplicate. The
    // number of features is already capped at kMostFeaturesPerEntry.
    for (std::size_t j = 0; j < i; ++j) {
      if (e.features[j].key == e.features[i].key)
        return "\"" + e.features[i].name + "\" is named twice.";
    }
  }
  if (e.notes.size() > kLongestNotesBytes) return "The notes are longer than 1 MB.";
  if (e.placeName.size() > kLongestPlaceNameBytes) return "The place name is too long.";
  if (e.picture.size() > kLongestPicturePathBytes) return "The picture's path is too long.";
  // zoneId has no length limit here, but like the other texts it must be valid UTF-8 with no null
  // character.
  for (const std::string* text : {&e.notes, &e.placeName, &e.picture, &e.zoneId}) {
    if (!IsValidUtf8(*text)) return "A text is not valid UTF-8.";
    if (text->find('\0') != std::string::npos) return "A text holds a null character.";
  }
  return {};
}

std::string SeeingNumeral(int seeing) {
  // Slot 0 is empty so the seeing indexes directly: 3 gives "III", while 0 or anything out of
  // range gives "".
  static const char* const kNumerals[] = {"", "I", "II", "III", "IV", "V"};
  return seeing >= 1 && seeing <= kWorstSeeing ? kNumerals[seeing] : "";
}
