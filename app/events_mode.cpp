/*
 * Runs the command-line events mode, reading the clock once in UTC and passing that instant to the
 * events command.
 */
#include "app/events_mode.h"

#include "time/qt_time.h"
#include "tonight/events_command.h"
#include "widgets/clock.h"

int RunEventsMode(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return RunEventsCommand(args, InstantFromQDateTime(Clock::NowUtc()), out, err);
}
