#pragma once

#include <string>
#include <vector>

#include "ephemeris/feature_plan.h"

// A plan's windows as one iCalendar file (RFC 5545) that a calendar program imports: one event
// per window, times in UTC, lines ended by CR LF and folded at 75 octets. Each event's UID is
// made from the feature, the place and the window's start, so importing a later export of the
// same plan updates the events instead of doubling them. `stamp` is the export's DTSTAMP.
std::string PlanCalendar(const NamedFeature& feature, const ObserverSite& site,
                         const std::vector<PlanWindow>& windows, Instant stamp);

// The summary line of a window's event: "Copernicus: Sun 2.1° to 6.4° (sunrise)".
std::string PlanEventSummary(const NamedFeature& feature, const PlanWindow& window);
