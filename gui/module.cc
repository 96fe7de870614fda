// The module's one entry, found by name when the program loads it.
#include "gui/desktop.h"

extern "C" __attribute__((visibility("default"))) int quorvo_run_desktop(const quorvo::CommandLine& line,
                                                                         quorvo::Session& session,
                                                                         quorvo::WindowSystem& log) {
  if (!quorvo::DesktopAvailable(line)) return quorvo::kNoDesktop;
  return quorvo::RunDesktop(line, session, log);
}

// The program's own type, checked where it is built.
static_assert(std::is_same_v<decltype(&quorvo_run_desktop), quorvo::DesktopEntry>);
