/*
 * Decides what the command line asks for and carries out the paths that print and exit.
 * SplitArguments first drops Qt's window options, and an empty remainder means the window program.
 * Anything else passes FormProblem's checks, then QCommandLineParser, then rules on duplicates, on
 * a single mode and on which options go with it, ending in one CommandLineDecision. The mode and
 * option tables feed lookup, parsing and the help text alike. Output of --help, --version and the
 * modes passes through CheckedOutput, so a failed write becomes status 1 with its reason on
 * stderr.
 */
#include "app/command_line.h"

#include <fcntl.h>
#include <unistd.h>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <map>
#include <new>
#include <optional>
#include <streambuf>
#include <string_view>

#include "app/events_mode.h"
#include "app/log_modes.h"
#include "app/planning_commands.h"
#include "app/render_mode.h"
#include "app/tonight_mode.h"
#include "text/message_excerpt.h"

namespace {

// These are the long names of the built-in --help and --version; -h and -v are their short forms.
constexpr char kHelp[] = "help";
constexpr char kVersion[] = "version";

// Qt's own options, as QGuiApplication and QApplication document them; Qt reads each with one
// dash or two. The window program passes them on; a mode has no window and ignores them.
struct WindowOption {
  std::string_view name;
  // Switch takes no value, NextValue takes it only as the next argument, NextOrEqualsValue takes
  // it either way, and EqualsValue takes it only after '=' in the same argument.
  enum { Switch, NextValue, NextOrEqualsValue, EqualsValue } value;
};
constexpr WindowOption kWindowOptions[] = {
    {"platform", WindowOption::NextValue},
    {"platformpluginpath", WindowOption::NextValue},
    {"platformtheme", WindowOption::NextValue},
    {"plugin", WindowOption::NextValue},
    {"qwindowgeometry", WindowOption::NextValue},
    {"qwindowicon", WindowOption::NextValue},
    {"qwindowtitle", WindowOption::NextValue},
    {"reverse", WindowOption::Switch},
    {"session", WindowOption::NextValue},
    {"display", WindowOption::NextValue},
    {"geometry", WindowOption::NextValue},
    {"style", WindowOption::NextOrEqualsValue},
    {"stylesheet", WindowOption::NextOrEqualsValue},
    {"widgetcount", WindowOption::Switch},
    {"qmljsdebugger", WindowOption::EqualsValue},
    {"dialogs", WindowOption::EqualsValue},
    {"fontengine", WindowOption::EqualsValue},
};

// Options shared by the modes; each mode's entry says which go with it.
const std::vector<CommandLineOption> kOptions = {
    {"at", "YYYY-MM-DDTHH:MM:SSZ", "The instant, in UTC (default: now)."},
    {"lat", "DEG", "Observer's latitude, degrees north, -90 to +90 (default: 0)."},
    {"lon", "DEG", "Observer's longitude, degrees east, -180 to +180 (default: 0)."},
    {"json", nullptr, "Write one JSON object instead of text."},
    {"size", "N", "Picture size in pixels, 64 to 8192 (default: 1024)."},
    {"orientation", "north|south|mirrored",
     "North up as the naked eye sees it, south up as a telescope shows it, or mirrored as "
     "with a star diagonal (default: north)."},
    {"labels", nullptr, "Name the features the picture has room for."},
    {"no-shadows", nullptr, "Shade the relief without cast shadows."},
    {"from", "YYYY-MM-DD", "First day, from 00:00 UTC (default: today)."},
    {"days", "N", "How many days (--plan: 1 to 400, default 60; --events: 1 to 400, default 30)."},
    {"time", "HH:MM", "Local clock time of each table row (default: 21:00)."},
    {"zone", "ZONE", "Time zone of the table's clock, a tz database name (default: UTC)."},
    {"csv", nullptr, "Write comma-separated values instead of text."},
    {"ics", nullptr, "Write the windows as an iCalendar file (RFC 5545) for a calendar program."},
};

}  // namespace

const std::vector<CommandLineOption>& CommandLineOptions() {
  return kOptions;
}

const std::vector<CommandLineMode>& CommandLineModes() {
  // The table is built on the first call and kept for the program's life, so pointers into it (a
  // decision's mode, FindOption's result) stay valid.
  static const std::vector<CommandLineMode> kModes = {
      {{"tonight", nullptr,
        "Print the Moon's figures, rise, transit, set, phases and the features on the "
        "terminator, and exit."},
       {"at", "lat", "lon", "json"},
       RunTonightMode},
      {{"render", "FILE.png",
        "Write the relit Moon as seen from the place at the instant (--at is needed) to a PNG "
        "picture, and exit."},
       {"at", "lat", "lon", "size", "orientation", "labels", "no-shadows"},
       RunRenderMode,
       true},
      {{"plan", "NAME",
        "Print the spans in the coming days when the named feature is well placed at the "
        "terminator and the Moon stands in a dark sky, and exit."},
       {"from", "days", "lat", "lon", "json", "ics"},
       RunPlanMode},
      {{"events", nullptr,
        "Print the light effects (the Lunar X, the Golden Handle, ...) of the coming days and "
        "whether each falls in a dark sky with the Moon up at the place, and exit."},
       {"from", "days", "lat", "lon", "json"},
       RunEventsMode},
      {{"log", nullptr, "Print the observing log as a report (--csv: as CSV), and exit."},
       {"csv"},
       RunLogMode},
      {{"log-import", "FILE.csv",
        "Add the entries of a CSV file of the log's columns to the observing log, all or none, "
        "and exit."},
       {},
       RunLogImportMode},
      {{"programme", "NAME",
        "Without a name, list the observing programmes; with one, print its items, whether each "
        "is seen and its next good window, and exit.",
        true},
       {"from", "lat", "lon", "json"},
       RunProgrammeMode},
      {{"ephemeris", nullptr,
        "Print a table of the Moon a row a day at a local clock time (colongitude, lit share, "
        "age, libration, rise and set, sunset and sunrise), and exit."},
       {"from", "days", "time", "zone", "lat", "lon", "csv"},
       RunEphemerisMode},
  };
  return kModes;
}

namespace {

// Holds the result of dropping Qt's window options: own keeps the rest in order, and a non-empty
// problem means the scan stopped at that argument.
struct Split {
  std::vector<std::string> own;  // the program's own arguments
  std::string problem;           // a window option without its value
};

// The name after one or two dashes, up to an '='; empty when the text is no option.
std::string_view OptionName(std::string_view arg) {
  // A lone '-' or a word without a dash is no option. For example, "--lat=5" gives "lat",
  // "-platform" gives "platform" and "--" gives an empty name.
  if (arg.size() < 2 || arg[0] != '-') return {};
  arg.remove_prefix(arg[1] == '-' ? 2 : 1);
  return arg.substr(0, arg.find('='));
}

const CommandLineOption kHelpOption{kHelp, nullptr, "Print this help and exit."};
const CommandLineOption kVersionOption{kVersion, nullptr, "Print the version and exit."};

// Names are searched in this order: help and version, then the shared options, then each mode's
// selecting option; any other name, including the short "h" and "v", gives nullptr.
const CommandLineOption* FindOption(std::string_view name) {
  for (const CommandLineOption* option : {&kHelpOption, &kVersionOption})
    if (name == option->name) return option;
  for (const CommandLineOption& option : kOptions)
    if (name == option.name) return &option;
  for (const CommandLineMode& mode : CommandLineModes())
    if (name == mode.option.name) return &mode.option;
  return nullptr;
}

// Leaves out Qt's window options, wherever they stand as an option (not as another option's
// value).
Split SplitArguments(const std::vector<std::string>& args) {
  Split split;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const std::string_view name = OptionName(arg);
    const bool equals = arg.find('=') != std::string::npos;
    // Only a double-dash argument without '=' can claim the next argument; a single-dash one is
    // left for the window-option check below.
    if (arg.rfind("--", 0) == 0 && !equals) {
      // One of ours taking the next argument as its value, whatever it looks like.
      const CommandLineOption* own = FindOption(name);
      // A missing optional value (nothing follows, or the next argument starts with '-') becomes
      // an explicit empty one. "--programme --lat 5" gives "--programme=", so later checks see a
      // value given with '='.
      if (own && own->optionalValue && (i + 1 >= args.size() || args[i + 1].rfind("-", 0) == 0)) {
        split.own.push_back(arg + "=");
        continue;
      }
      // A value option takes the next argument even when it starts with a dash, so "--lat
      // -platform" keeps "-platform" as the latitude instead of dropping it as a window option.
      if (own && own->valueName) {
        split.own.push_back(arg);
        if (i + 1 < args.size()) split.own.push_back(args[++i]);
        continue;
      }
    }
    const auto window = std::find_if(std::begin(kWindowOptions), std::end(kWindowOptions),
                                     [&](const WindowOption& o) { return o.name == name; });
    // With '=' only the forms that allow it count, and without '=' every form but EqualsValue
    // counts. So "-style=fusion" and "-reverse" are dropped, while "-dialogs x" is kept and later
    // refused as an unknown option.
    const bool isWindowOption = window != std::end(kWindowOptions) && !name.empty() &&
                                (equals ? window->value == WindowOption::NextOrEqualsValue ||
                                              window->value == WindowOption::EqualsValue
                                        : window->value != WindowOption::EqualsValue);
    if (!isWindowOption) {
      split.own.push_back(arg);
      continue;
    }
    // A value that must follow is skipped together with its option; when the option is the last
    // argument, splitting stops with the problem and whatever was kept so far.
    if (!equals && (window->value == WindowOption::NextValue ||
                    window->value == WindowOption::NextOrEqualsValue)) {
      if (i + 1 >= args.size()) {
        split.problem = MessageExcerpt(arg) + " needs a value";
        return split;
      }
      ++i;
    }
  }
  return split;
}

std::string Dashed(std::string_view name) {
  return "--" + std::string(name);
}

// "--tonight" for "-tonight" or "--Tonight": the option the user most likely meant.
std::string Suggestion(std::string_view name) {
  // Lowercases ASCII letters only (adding 32 moves 'A'..'Z' to 'a'..'z'); all other bytes stay as
  // they are.
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
  const CommandLineOption* option = FindOption(lower);
  // The result is empty when even the lowercased name is unknown, so the refusal then has no hint;
  // "-Tonight" gives " (did you mean --tonight?)".
  return option ? " (did you mean " + Dashed(option->name) + "?)" : "";
}

CommandLineDecision Refuse(std::string text) {
  CommandLineDecision decision;
  decision.action = CommandLineAction::Refuse;
  decision.text = "selenara: " + std::move(text);
  return decision;
}

// Checks the form of each argument; an empty text when they are all well formed.
std::string FormProblem(const std::vector<std::string>& own) {
  for (std::size_t i = 0; i < own.size(); ++i) {
    const std::string& arg = own[i];
    const std::string_view name = OptionName(arg);
    // These are the short forms that the parser below knows as help and version.
    if (arg == "-h" || arg == "-v") continue;
    // These arguments are not in "--name" form. A dashed one such as "-lat" is an unknown option,
    // with a possible hint; a bare word, "-" or "--" is an unexpected argument.
    if (arg.rfind("--", 0) != 0 || name.empty() || arg == "--") {
      if (arg.size() > 1 && arg[0] == '-' && arg != "--")
        return "unknown option " + MessageExcerpt(arg) + Suggestion(name);
      return "unexpected argument \"" + MessageExcerpt(arg) + '"';
    }
    const CommandLineOption* option = FindOption(name);
    if (!option) return "unknown option " + MessageExcerpt(arg) + Suggestion(name);
    const bool equals = arg.find('=') != std::string::npos;
    if (!option->valueName && equals) return Dashed(name) + " takes no value";
    // A value option without '=' consumes the next argument, which is therefore not checked as an
    // option; as the last argument, it lacks its value.
    if (option->valueName && !equals) {
      if (i + 1 >= own.size()) return Dashed(name) + " needs a value";
      ++i;
    }
  }
  return {};
}

QString Text(const char* text) {
  return QString::fromUtf8(text);
}

// Lists each mode in table order with its options and their value names, e.g. "--render [--at
// YYYY-MM-DDTHH:MM:SSZ] ...". Every name in a mode's list must be a known option, because its
// entry is used without a check.
QString HelpDescription() {
  QString text = QStringLiteral(
      "Moon viewer for amateur observers.\n"
      "Without arguments it opens the viewer window; with a mode it prints and exits.\n\n"
      "Modes and the options that go with them:");
  for (const CommandLineMode& mode : CommandLineModes()) {
    text += QStringLiteral("\n  --") + Text(mode.option.name);
    for (const char* name : mode.options) {
      const CommandLineOption* option = FindOption(name);
      text += QStringLiteral(" [--") + Text(name);
      if (option->valueName) text += QLatin1Char(' ') + Text(option->valueName);
      text += QLatin1Char(']');
    }
  }
  return text + QStringLiteral("\n\nExit status: 0 done, 1 failed, 2 bad arguments.");
}

QCommandLineOption ParserOption(const CommandLineOption& option) {
  return option.valueName ? QCommandLineOption(Text(option.name), Text(option.description),
                                               Text(option.valueName))
                          : QCommandLineOption(Text(option.name), Text(option.description));
}

}  // namespace

bool WantsWindowProgram(const std::vector<std::string>& args) {
  const Split split = SplitArguments(args);
  return split.own.empty() && split.problem.empty();
}

CommandLineDecision ReadCommandLine(const std::vector<std::string>& args) {
  const Split split = SplitArguments(args);
  if (!split.problem.empty()) return Refuse(split.problem);
  // With nothing but window options, or no arguments at all, the default decision stands: the
  // window program.
  if (split.own.empty()) return {};
  // The form is checked first, so the parser's own error text is reached only for arguments that
  // pass these checks.
  if (const std::string problem = FormProblem(split.own); !problem.empty()) return Refuse(problem);

  QCommandLineParser parser;
  parser.setApplicationDescription(HelpDescription());
  const QCommandLineOption help({QStringLiteral("h"), Text(kHelp)}, Text(kHelpOption.description));
  const QCommandLineOption version({QStringLiteral("v"), Text(kVersion)},
                                   Text(kVersionOption.description));
  parser.addOption(help);
  parser.addOption(version);
  for (const CommandLineMode& mode : CommandLineModes())
    parser.addOption(ParserOption(mode.option));
  for (const CommandLineOption& option : kOptions) parser.addOption(ParserOption(option));
  // The parser takes the first element as the program name, so the program's own arguments follow
  // it.
  QStringList list{QStringLiteral("selenara")};
  for (const std::string& arg : split.own) list << QString::fromLocal8Bit(arg.c_str());
  if (!parser.parse(list)) return Refuse(MessageExcerpt(parser.errorText().toStdString()));

  // Each option at most once: a second value would silently win or lose.
  std::map<std::string, int> seen;
  // The parser lists a name once for each time it was given, under the spelling used, so "-h
  // --help" counts help twice once the short names are mapped.
  for (const QString& found : parser.optionNames()) {
    std::string name = found.toStdString();
    if (name == "h") name = kHelp;
    if (name == "v") name = kVersion;
    if (++seen[name] == 2) return Refuse(Dashed(name) + " given more than once");
  }

  CommandLineDecision decision;
  if (parser.isSet(help)) {
    decision.action = CommandLineAction::Print;
    // The usage line names the program as it is installed, not the path it was started by.
    QString text = parser.helpText();
    // Only the first occurrence of the started path is replaced, and an empty path is skipped.
    const QString started = QCoreApplication::arguments().value(0);
    if (const int at = text.indexOf(started); !started.isEmpty() && at >= 0)
      text.replace(at, started.size(), QStringLiteral("selenara"));
    decision.text = text.toStdString();
    return decision;
  }
  if (parser.isSet(version)) {
    decision.action = CommandLineAction::Print;
    // Adjacent string literals join, so SELENARA_VERSION must be a string literal defined at build
    // time.
    decision.text = "selenara " SELENARA_VERSION "\n";
    return decision;
  }

  // At most one mode is allowed: "--tonight --render x.png" is refused with "--tonight and
  // --render do not go together".
  const CommandLineMode* mode = nullptr;
  for (const CommandLineMode& m : CommandLineModes()) {
    if (!parser.isSet(Text(m.option.name))) continue;
    if (mode) {
      return Refuse(Dashed(mode->option.name) + " and " + Dashed(m.option.name) +
                    " do not go together");
    }
    mode = &m;
  }
  for (const QString& found : parser.optionNames()) {
    const std::string name = found.toStdString();
    // The selecting option itself needs no check; every other option found must be on the mode's
    // list.
    if (FindOption(name) == nullptr || (mode && name == mode->option.name)) continue;
    if (mode) {
      if (std::find_if(mode->options.begin(), mode->options.end(),
                       [&](const char* o) { return name == o; }) == mode->options.end())
        return Refuse(Dashed(name) + " does not go with " + Dashed(mode->option.name));
      continue;
    }
    // Without a mode, a shared option is refused along with every mode that takes it: "--days 5"
    // alone gives "--days goes with --plan or --events or --ephemeris".
    std::string modes;
    for (const CommandLineMode& m : CommandLineModes()) {
      if (std::find_if(m.options.begin(), m.options.end(),
                       [&](const char* o) { return name == o; }) == m.options.end())
        continue;
      modes += (modes.empty() ? "" : " or ") + Dashed(m.option.name);
    }
    return Refuse(Dashed(name) + " goes with " + modes);
  }
  decision.action = CommandLineAction::RunMode;
  decision.mode = mode;
  // The mode receives the split arguments, with any optional value already written as "--name=".
  decision.args = split.own;
  return decision;
}

namespace {

// Standard output written straight to its descriptor, keeping the system's reason for the
// first write that fails: the stream's own state says only that something failed, and a
// full pipe buffer could hide the fault until exit, after the status was chosen.
class CheckedOutput : public std::streambuf {
 public:
  // The whole 65536-byte array is the put area, and nothing is written until it fills, the stream
  // flushes or Finish is called.
  CheckedOutput() { setp(buffer_, buffer_ + sizeof buffer_); }
  CheckedOutput(const CheckedOutput&) = delete;
  CheckedOutput& operator=(const CheckedOutput&) = delete;

  // Writes what is left; the errno of the first failed write, 0 when all went out.
  int Finish() {
    Drain();
    return error_;
  }

 protected:
  // Called when the buffer is full: drains it, then stores the pending character in the emptied
  // buffer; returns eof when the drain failed.
  int_type overflow(int_type c) override {
    if (!Drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }
  // Reached when the stream flushes; it reports -1 once any write has failed.
  int sync() override { return Drain() ? 0 : -1; }

 private:
  bool Drain() {
    const char* next = pbase();
    std::size_t left = static_cast<std::size_t>(pptr() - pbase());
    // Short writes are handled by advancing past what went out, and after the first error no
    // further write is tried.
    while (left > 0 && error_ == 0) {
      const ssize_t written = ::write(STDOUT_FILENO, next, left);
      // A write interrupted by a signal before it wrote anything is retried.
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) {
        // A write of zero bytes, with no failure reported, is taken as EIO, so error_ is always
        // non-zero when the loop stops early.
        error_ = written < 0 ? errno : EIO;
        break;
      }
      next += written;
      left -= static_cast<std::size_t>(written);
    }
    // The buffer is emptied even after a failure, so later output is accepted and dropped instead
    // of running past the array.
    setp(buffer_, buffer_ + sizeof buffer_);
    return error_ == 0;
  }

  char buffer_[1 << 16];
  int error_ = 0;
};

int OutputFailed(int error) {
  std::cerr << "selenara: cannot write to standard output: " << std::strerror(error) << std::endl;
  return kExitFailed;
}

}  // namespace

void HoldClosedStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    // Only EBADF from F_GETFD means the descriptor is closed; an open descriptor, or any other
    // error, is left alone.
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // open() takes the lowest free number, which is this one.
    const int held = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    // A descriptor that did not land on fd is closed rather than kept.
    if (held >= 0 && held != fd) ::close(held);
  }
}

int PrintCommandLineText(const std::string& text) {
  // Over a file-size limit a write then fails with its reason instead of killing the program.
  std::signal(SIGXFSZ, SIG_IGN);
  CheckedOutput buffer;
  std::ostream out(&buffer);
  out << text;
  // Drains the rest of the buffer; a non-zero errno means some of the text did not reach standard
  // output.
  const int error = buffer.Finish();
  return error ? OutputFailed(error) : 0;
}

int RunCommandLineMode(const CommandLineDecision& decision) {
  // Over a file-size limit a write then fails with its reason instead of killing the program.
  std::signal(SIGXFSZ, SIG_IGN);
  CheckedOutput buffer;
  std::ostream out(&buffer);
  int status = kExitFailed;
  try {
    // The mode writes its results to the checked buffer and its messages straight to std::cerr.
    status = decision.mode->run(decision.args, out, std::cerr);
  } catch (const std::bad_alloc&) {
    std::cerr << "selenara: out of memory" << std::endl;
    return kExitFailed;
  }
  const int error = buffer.Finish();
  // A failed write outranks the mode's own status, so a mode that reports success still ends with
  // status 1.
  return error ? OutputFailed(error) : status;
}
