#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "time/instant.h"

// `selenara --events [--from YYYY-MM-DD] [--days N] [--lat DEG] [--lon DEG] [--json]`: the light
// effects over the days from 00:00 UTC of the date, and whether each can be seen from the place.

constexpr int kEventsDefaultDays = 30;
constexpr int kEventsMostDays = 400;

// `args` follow the program name. Returns 0 when printed, 2 for bad arguments with one line on
// `err`.
int RunEventsCommand(const std::vector<std::string>& args, Instant now, std::ostream& out,
                     std::ostream& err);
