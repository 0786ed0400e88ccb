#pragma once

#include <QStringList>
#include <string>

// Invariants of the shipped text files. Each check returns one message per fault, naming the
// file and the row, record or key; an empty list means the file is sound.
namespace TextDataChecks {

// What kind of category file is checked, beyond the common rules.
enum class CategoryKind {
  kFeatures,  // moondata.001-004: name, signed latitude, signed longitude, size, description
  kGeneral,   // moondata.005: label and value
  kMissions,  // moondata.006: mission, agency, launch date YYYY-MM-DD, kind, site/outcome
};

// Rows end in CR LF, hold at most five tab-separated cells of printable ASCII, no double
// quote, a non-empty first cell, and are in list order by the first cell.
QStringList CategoryFile(const QString& name, const std::string& bytes, CategoryKind kind);

// Key/description pairs, one record a line with its description quoted: every key is a feature name
// and every feature name has exactly one key; no description equals a feature name; each
// description has two to four sentences.
QStringList CaptionsFile(const QString& name, const std::string& bytes);

// Whole eleven-field records with degrees 0..90 / 0..180, two-digit minutes 00..59, N or S,
// E or W, a zone of -12..14 hours; entries unique, sorted by prefix then place.
QStringList LocationFile(const QString& name, const std::string& bytes);

// Letters without regard to case, digit runs by value, then plain byte order.
int CompareListOrder(const std::string& a, const std::string& b);

// Sentence ends: '.', '!' or '?' at the end or before a blank and a capital or digit.
int SentenceCount(const std::string& text);

// The 164 feature names of the map, in table order ("Apennine Mts" twice).
const QStringList& FeatureNames();

}  // namespace TextDataChecks
