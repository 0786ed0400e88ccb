#pragma once

#include <QString>
#include <iosfwd>
#include <string>
#include <vector>

#include "features/named_feature.h"
#include "time/instant.h"

// The log and the programmes from the command line, for scripts and tests:
//   selenara --log [--csv]                 the log as a report, or as CSV
//   selenara --log-import FILE.csv         adds the file's entries, all or none
//   selenara --programme                   the programmes, with how much of each is seen
//   selenara --programme NAME [--from YYYY-MM-DD] [--lat DEG] [--lon DEG] [--json]
//                                          each item: seen, last seen, next good window
// Exit statuses: 0 done, 1 failed (the log or a file cannot be used), 2 bad arguments.
struct LogCommandContext {
  const std::vector<NamedFeature>* features = nullptr;  // the catalogue
  std::string programmesPath;                           // native path of the programmes file
  QString logPath;
  Instant now;
};

int RunLogCommand(const std::vector<std::string>& args, const LogCommandContext& context,
                  std::ostream& out, std::ostream& err);
int RunLogImportCommand(const std::vector<std::string>& args, const LogCommandContext& context,
                        std::ostream& out, std::ostream& err);
int RunProgrammeCommand(const std::vector<std::string>& args, const LogCommandContext& context,
                        std::ostream& out, std::ostream& err);
