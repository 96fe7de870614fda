// Other programs of the host, run to read what they print (the dates git
// keeps): never through a shell, their arguments as given.
#ifndef QUORVO_PLATFORM_PROGRAMS_H_
#define QUORVO_PLATFORM_PROGRAMS_H_

#include <cstddef>
#include <string>
#include <vector>

namespace quorvo {

// What a program run printed and how it ended.
struct ProgramResult {
  bool started = false;   // false: no such program on the search path, or it could not be started
  bool missing = false;   // not started for want of the program on the search path (not of a resource)
  int exit_code = -1;     // its exit code; -1 when it was ended by a signal
  bool cut = false;       // it printed more than the bound: `output` holds the bound's bytes, the program was ended
  std::string output;     // what it wrote on its standard output
};

class Programs {
 public:
  virtual ~Programs() = default;
  // Runs `program`, looked up on the search path, with `arguments` passed
  // as they are (no shell), its standard input empty, its errors discarded,
  // every variable of the environment whose name begins with one of
  // `cleared_prefixes` left out. Reads at most `bound` bytes of its output.
  // `err` says why when it did not start.
  virtual ProgramResult Run(const std::string& program, const std::vector<std::string>& arguments,
                            const std::vector<std::string>& cleared_prefixes, size_t bound, std::string* err) = 0;
};

// The command line that splits back into `arguments` by the rules Windows
// programs read theirs with (CommandLineToArgvW, the C runtime): each one
// parted by a blank, quoted when empty or holding a blank, tab or quote, a
// quote inside written \", the backslashes before a quote or the closing
// quote doubled. The text's other bytes are kept as they are.
std::string WindowsCommandLine(const std::vector<std::string>& arguments);

// The host's programs; a system path given as an argument is the caller's
// to map (HostPath, platform/real_file_system.h).
class RealPrograms : public Programs {
 public:
  ProgramResult Run(const std::string& program, const std::vector<std::string>& arguments,
                    const std::vector<std::string>& cleared_prefixes, size_t bound, std::string* err) override;
};

}  // namespace quorvo

#endif  // QUORVO_PLATFORM_PROGRAMS_H_
