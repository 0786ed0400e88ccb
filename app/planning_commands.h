#pragma once

#include <string>
#include <vector>

// `--plan` and `--ephemeris`: true when the arguments ask for either.
bool WantsPlanningCommand(const std::vector<std::string>& args);

// Runs the command asked for, prints to stdout (faults to stderr) and returns the exit status,
// without opening a window.
int RunPlanningCommand(int argc, char* argv[], const std::vector<std::string>& args);
