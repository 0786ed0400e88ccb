#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// `selenara --tonight ...`: the report over the shipped catalog at the program's clock.
int RunTonightMode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
