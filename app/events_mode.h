#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// `selenara --events ...`: the coming light effects and whether the place sees them.
int RunEventsMode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
