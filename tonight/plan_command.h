#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "ephemeris/feature_plan.h"
#include "features/feature_catalog.h"

// `selenara --plan NAME [--from YYYY-MM-DD] [--days N] [--lat DEG] [--lon DEG] [--json]`: when
// a named feature is well placed for an observer, as text or one JSON object.

constexpr int kPlanDefaultDays = 60;
constexpr int kPlanMostDays = 400;

// The catalog feature with that name (case and accents aside, other spellings too); otherwise
// the three closest names, or none for a name longer than any the catalog reads.
struct FeatureLookup {
  std::optional<std::size_t> feature;
  std::vector<std::string> closest;
};
FeatureLookup LookUpFeature(const FeatureCatalog& catalog, const std::string& name);

// `args` follow the program name. Returns 0 when printed, 2 for bad arguments or an unknown
// name, with one line on `err`.
int RunPlanCommand(const std::vector<std::string>& args, const FeatureCatalog& catalog, Instant now,
                   std::ostream& out, std::ostream& err);
