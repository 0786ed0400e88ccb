#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// `selenara --plan NAME ...`: when the feature will be seen well, over the shipped catalogue.
int RunPlanMode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// `selenara --ephemeris --from DATE --days N ...`: a table of the Moon a row a day.
int RunEphemerisMode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
