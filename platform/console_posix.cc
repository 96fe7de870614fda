// The POSIX form of the console.
#include <sys/ioctl.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include "platform/console.h"
#include "util/encoding.h"

namespace quorvo {

void PrepareConsole() {}

bool IsConsole(std::FILE* stream) { return ::isatty(fileno(stream)) != 0; }

bool DisplayNamed() {
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as no display.
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

int ConsoleWidth(std::FILE* stream) {
  struct winsize ws {};
  // Fails when the stream is no terminal, and some terminals report 0 columns; both fall through
  // to COLUMNS, where text that is not a number reads as 0 and so gives 80.
  if (::ioctl(fileno(stream), TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0) return ws.ws_col;
  const char* columns = std::getenv("COLUMNS");
  const int n = columns != nullptr ? std::atoi(columns) : 0;
  return n > 0 ? n : 80;
}

std::vector<std::string> ProgramArguments(int argc, char** argv) { return std::vector<std::string>(argv, argv + argc); }

std::string WholeSystemPath(const std::string& typed) {
  std::string path = typed;
  if (path.empty() || path[0] != '/') {
    char cwd[PATH_MAX];
    // "a.htm" typed in /home/x becomes "/home/x/a.htm"; "." and ".." parts are not resolved.
    // Without a current folder the path stays as typed.
    if (::getcwd(cwd, sizeof cwd) != nullptr) path = std::string(cwd) + "/" + path;
  }
  return SystemTextFromUtf8(path).value_or(path);
}

}  // namespace quorvo
