/*
 * Checks instrument profiles and maps telescope kinds to the keys that are stored and the names
 * that are shown, all through one table. Each ProfileProblem runs its checks in order, the name
 * first and then each figure. It stops at the first failure, so at most one sentence comes back.
 * Binocular magnification and field are checked only for binoculars, and focal length only for the
 * other kinds.
 */
#include "instruments/instrument_profiles.h"

#include <cmath>

#include "text/number_text.h"

namespace {

struct KindText {
  TelescopeKind kind;
  const char* key;
  const char* name;
};
// When a kind is missing from this table, the lookups below fall back to the first row.
constexpr KindText kKinds[] = {
    {TelescopeKind::Refractor, "refractor", "Refractor"},
    {TelescopeKind::Newtonian, "newtonian", "Newtonian / Dobsonian"},
    {TelescopeKind::Catadioptric, "catadioptric", "Catadioptric (SCT, Maksutov)"},
    {TelescopeKind::Binoculars, "binoculars", "Binoculars"},
};

std::string NameProblem(const std::string& name) {
  // A name of only spaces and tabs counts as empty.
  if (name.find_first_not_of(" \t") == std::string::npos) return "The name is empty.";
  // size() counts bytes, so a name with UTF-8 accented letters reaches the limit in fewer
  // characters.
  if (name.size() > kLongestInstrumentName)
    return "The name is longer than " + std::to_string(kLongestInstrumentName) + " characters.";
  for (const char c : name) {
    // The cast keeps UTF-8 bytes of 0x80 and up from reading as negative and being rejected.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
      return "The name holds a line break or a control character.";
  }
  return {};
}

// 0 is "not known"; anything else must be a finite value within (0, largest].
std::string FigureProblem(double value, double smallest, double largest, const char* what,
                          const char* unit) {
  // 0 returns before the range test, so the lower bound applies only to nonzero values. An
  // aperture of 0.5, for example, yields "The aperture must lie between 1 and 2000 mm."
  if (value == 0.0) return {};
  // NaN fails isfinite, and negative values fall below smallest.
  if (!std::isfinite(value) || value < smallest || value > largest) {
    return std::string("The ") + what + " must lie between " + PlainNumberText(smallest) + " and " +
           PlainNumberText(largest) + unit + ".";
  }
  return {};
}

}  // namespace

std::string_view TelescopeKindKey(TelescopeKind kind) {
  for (const KindText& k : kKinds)
    if (k.kind == kind) return k.key;
  return kKinds[0].key;
}

// The match is exact and case-sensitive, so "Refractor" finds nothing.
std::optional<TelescopeKind> TelescopeKindFromKey(std::string_view key) {
  for (const KindText& k : kKinds)
    if (key == k.key) return k.kind;
  return std::nullopt;
}

std::string_view TelescopeKindName(TelescopeKind kind) {
  for (const KindText& k : kKinds)
    if (k.kind == kind) return k.name;
  return kKinds[0].name;
}

std::string ProfileProblem(const Telescope& t) {
  std::string problem = NameProblem(t.name);
  if (problem.empty())
    problem = FigureProblem(t.apertureMm, 1.0, kLargestApertureMm, "aperture", " mm");
  if (problem.empty() && t.kind != TelescopeKind::Binoculars)
    problem = FigureProblem(t.focalLengthMm, 1.0, kLongestFocalLengthMm, "focal length", " mm");
  if (problem.empty())
    problem =
        FigureProblem(t.finderFieldDeg, 0.1, kWidestFinderFieldDeg, "finder's field", " degrees");
  if (problem.empty() && t.kind == TelescopeKind::Binoculars) {
    problem = FigureProblem(t.binocularMagnification, 1.0, kLargestBinocularMagnification,
                            "magnification", "");
    if (problem.empty())
      problem = FigureProblem(t.binocularFieldDeg, 0.1, kWidestBinocularFieldDeg, "true field",
                              " degrees");
  }
  return problem;
}

std::string ProfileProblem(const Eyepiece& e) {
  std::string problem = NameProblem(e.name);
  if (problem.empty())
    problem = FigureProblem(e.focalLengthMm, 1.0, kLongestEyepieceMm, "focal length", " mm");
  if (problem.empty())
    problem = FigureProblem(e.apparentFieldDeg, 10.0, kWidestApparentFieldDeg, "apparent field",
                            " degrees");
  return problem;
}

std::string ProfileProblem(const Barlow& b) {
  std::string problem = NameProblem(b.name);
  if (problem.empty())
    problem = FigureProblem(b.factor, kSmallestBarlowFactor, kLargestBarlowFactor, "factor", "");
  return problem;
}
