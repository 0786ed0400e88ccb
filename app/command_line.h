#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// What the command line asks for. With nothing but Qt's own window options (-platform,
// -style ...) it is the window program; a mode (--tonight ...) prints and ends without a
// window; --help and --version print. Anything else is refused with one line and status 2,
// before any window or display is needed.

constexpr int kExitFailed = 1;
constexpr int kExitBadArguments = 2;

// Runs a mode with the program's own arguments (after the program name, Qt's window options
// left out), already checked: known options only, each at most once, all belonging to it.
using CommandLineModeRun = int (*)(const std::vector<std::string>& args, std::ostream& out,
                                   std::ostream& err);

struct CommandLineOption {
  const char* name;         // without the leading dashes
  const char* valueName;    // nullptr for a switch
  const char* description;  // for --help
  // The value may be left out ("--programme" alone lists, "--programme NAME" shows one); it
  // is then taken as empty.
  bool optionalValue = false;
};

struct CommandLineMode {
  CommandLineOption option;          // the option that selects the mode
  std::vector<const char*> options;  // the options that go with it
  CommandLineModeRun run;
  // Draws pictures with text: runs without the core application object, to make a GUI one.
  bool drawsText = false;
};

// The modes, one entry each; and the options they share.
const std::vector<CommandLineMode>& CommandLineModes();
const std::vector<CommandLineOption>& CommandLineOptions();

enum class CommandLineAction { Window, Print, Refuse, RunMode };

struct CommandLineDecision {
  CommandLineAction action = CommandLineAction::Window;
  std::string text;  // Print: what goes to stdout; Refuse: the line for stderr
  const CommandLineMode* mode = nullptr;
  std::vector<std::string> args;  // the program's own arguments, for the mode
};

// True when the arguments (after the program name) are only Qt's window options, so the
// window program starts; decided without any application object.
bool WantsWindowProgram(const std::vector<std::string>& args);

// The whole decision. --help needs a QCoreApplication (the parser's help text).
CommandLineDecision ReadCommandLine(const std::vector<std::string>& args);

// Fills a closed standard descriptor (0, 1 or 2) with /dev/null opened for reading, before
// anything else is opened: a file opened later never takes its number (a picture's bytes
// going where stdout was), and writing to a closed stdout still fails as it should.
void HoldClosedStandardDescriptors();

// Writes --help or --version. Status 1, with one line on stderr, when standard output does not
// take all of it.
int PrintCommandLineText(const std::string& text);

// Runs the decided mode with its output checked after the last write: output that did not all
// reach standard output (a full disk, a closed descriptor, a file-size limit) or memory that
// ran out ends in one line on stderr and status 1, never in a silent success.
int RunCommandLineMode(const CommandLineDecision& decision);
