#pragma once

#include <vector>

#include "features/named_feature.h"
#include "log/log_entry.h"

// The Moon's figures at the entry's start for its place, and the Sun's altitude over each of
// its features (`located[i]` is the entry's i-th feature, nullptr where the catalogue has no
// place for it: its altitude stays NaN).
void WorkOutFigures(LogEntry& entry, const std::vector<const NamedFeature*>& located);
