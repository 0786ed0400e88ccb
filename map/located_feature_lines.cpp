/*
 * Builds the four information-panel lines for a located feature. TitleLine names the kind, from a
 * Latin word opening the name or else from the database kind text shortened through a table. The
 * size line depends on where the marker was placed. Latitude and longitude reuse the row's own
 * text where there is some, and otherwise format the stored number.
 */
#include "map/located_feature_lines.h"

#include <cmath>
#include "text/number_text.h"

namespace {

// Latin words that open a name and say its kind ("Rima Ariadaeus", "Lacus Aestatis").
constexpr const char* kNameKindWords[] = {"Mare",   "Lacus",  "Sinus", "Palus", "Oceanus",
                                          "Mons",   "Montes", "Rima",  "Rimae", "Vallis",
                                          "Catena", "Dorsum", "Dorsa", "Rupes", "Promontorium"};

// Short words for the database's longer kind texts; the panel line is narrow.
struct ShortKind {
  const char* kind;
  const char* shortWord;
};
constexpr ShortKind kShortKinds[] = {
    {"Landing-site name", "Site"}, {"Wrinkle ridge", "Ridge"},   {"Wrinkle ridges", "Ridges"},
    {"Crater chain", "Chain"},     {"Albedo feature", "Albedo"}, {"Promontorium (cape)", "Cape"},
    {"Mountain range", "Range"},
};

std::string TitleLine(const NamedFeature& feature) {
  // Only the first word is checked; a name with no blank falls through to the kind text.
  const std::size_t blank = feature.name.find(' ');
  if (blank != std::string::npos) {
    const std::string first = feature.name.substr(0, blank);
    for (const char* word : kNameKindWords) {
      // "Rima Ariadaeus" becomes "Rima  Ariadaeus": the kind word, two blanks, then the rest of
      // the name.
      if (first == word) return first + "  " + feature.name.substr(blank + 1);
    }
  }
  // The stored kindWord is preferred. Only the longer kind text goes through the shortening table,
  // and only on an exact match.
  std::string kind = feature.kindWord.empty() ? feature.kind : feature.kindWord;
  for (const ShortKind& entry : kShortKinds) {
    if (kind == entry.kind) kind = entry.shortWord;
  }
  return kind + "  " + feature.name;
}

// A signed number with one decimal, for a position the row does not write out.
std::string SignedDegrees(double degrees) {
  // Zero counts as positive: 0 gives "+0.0", and -57.64 gives "-57.6".
  return (degrees < 0 ? "-" : "+") + FixedNumberText(std::fabs(degrees), 1);
}

}  // namespace

std::array<std::string, 4> LocatedFeatureLines(const NamedFeature& feature,
                                               FeatureMarker::Placement placement) {
  std::string size;
  // Only an OnDisc feature shows its diameter; the other two placements put their reason on the
  // size line instead.
  switch (placement) {
    case FeatureMarker::Placement::FarSide:
      size = kFarSideText;
      break;
    case FeatureMarker::Placement::BeyondLimb:
      size = kBeyondLimbText;
      break;
    case FeatureMarker::Placement::OnDisc:
      // An empty diameter text still gives a complete line, "Diam    - km".
      size = "Diam    " + (feature.diameterText.empty() ? std::string("-") : feature.diameterText) +
             " km";
      break;
  }
  const std::string latitude =
      feature.latitudeText.empty() ? SignedDegrees(feature.latDeg) : feature.latitudeText;
  const std::string longitude =
      feature.longitudeText.empty() ? SignedDegrees(feature.lonDeg) : feature.longitudeText;
  return {TitleLine(feature), size, "Lat      " + latitude, "Long    " + longitude};
}
