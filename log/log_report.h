#pragma once

#include <functional>
#include <string>
#include <vector>

#include "log/log_csv.h"
#include "log/log_entry.h"
#include "log/logged_features.h"

// The log as an observer reads it on paper: a heading, then each entry with its times in its
// place's clock, the place, the features with the Sun's altitude over each, the instrument,
// the sky, the Moon's figures and the notes, indented.

// Seconds the clock of a zone id is ahead of UTC at an instant; 0 for an id it cannot read.
using ZoneOffsetOf = std::function<int(const std::string& zoneId, Instant instant)>;

std::string LogReportText(const std::vector<LogEntry>& entries, const LoggedFeatures& features,
                          const InstrumentNamer& instruments, const ZoneOffsetOf& offset);

// "2027-03-16 21:05" for the instant on a clock `offsetSeconds` ahead of UTC.
std::string ClockText(Instant instant, int offsetSeconds);
// "UTC+01:00", "UTC-03:30".
std::string OffsetText(int offsetSeconds);
