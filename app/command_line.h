// The command line, parsed once at the program's entry: the options taken
// out, the unattended switch found in what is left, and what the front ends
// and the run log are given of it.
#ifndef QUORVO_APP_COMMAND_LINE_H_
#define QUORVO_APP_COMMAND_LINE_H_

#include <string>
#include <string_view>
#include <vector>

namespace quorvo {

struct CommandLine {
  std::string program = "quorvo";  // the program as it was started (argv[0], UTF-8)
  bool help = false;              // --help
  bool version = false;           // --version
  bool quiet = false;             // -q or --quiet
  bool no_cache = false;          // --no-cache
  bool check = false;             // --check: the site walked, nothing written
  std::string settings_file;      // --settings FILE or --settings=FILE, as typed
  std::vector<std::string> rest;  // every other argument, in order (UTF-8)
  // The unattended run: the rest is the switch alone, one argument that
  // IsAutoSwitch takes.
  bool unattended = false;
  std::string error;              // a message for a malformed option; empty when none
};

// Takes --help (-h), --version (-V), -q (--quiet), --check, --no-cache and --settings (--settings FILE or
// --settings=FILE) out of the arguments (argv without the program's name); the rest is left as it was. After
// "--" every argument is left. Any other argument that begins with "-" is an error ("option inconnue").
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The same of the program's whole argument list, its name first (what
// ProgramArguments gives, platform/console.h); an empty list is the name
// "quorvo" alone.
CommandLine ParseProgramArguments(const std::vector<std::string>& arguments);

// True for "/auto" or "/A" in any letter case, with nothing before or after.
bool IsAutoSwitch(std::string_view argument);

// The arguments left, as the run log tells them: in Windows-1252 (a
// character beyond it as a wide character), one blank between two.
std::string LoggedArguments(const CommandLine& line);

// The two usage lines, which --help and a command-line error print.
std::string UsageText(const std::string& program_name);

// The text --help prints, in French (UTF-8): usage, `settings_file` (where
// this program's settings file is, as a host path), `log_file` (the run log's), the exit statuses and how
// to schedule a run (`program_path`: the program's own, for the scheduler),
// with cron and systemd, or on `windows` with the Task Scheduler.
std::string HelpText(const std::string& program_name, const std::string& settings_file, const std::string& log_file,
                     const std::string& program_path, bool windows);

// The text --version prints: "quorvo 1.0.0".
std::string VersionText(const std::string& program_name, int major, int minor, int revision);

}  // namespace quorvo

#endif  // QUORVO_APP_COMMAND_LINE_H_
