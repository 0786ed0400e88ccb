#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// `selenara --log`, `--log-import FILE` and `--programme [NAME]`: the log in the user's data
// folder and the shipped programmes, over the shipped catalogue.
int RunLogMode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunLogImportMode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunProgrammeMode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
