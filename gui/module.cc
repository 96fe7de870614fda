// The module's one entry, found by name when the program loads it.
#include "gui/desktop.h"

extern "C" __attribute__((visibility("default"))) int quorvo_run_desktop(int argc, char** argv,
                                                                         quorvo::Session& session, bool unattended,
                                                                         quorvo::WindowSystem& log) {
  if (!quorvo::DesktopAvailable(argc, argv)) return quorvo::kNoDesktop;
  return quorvo::RunDesktop(argc, argv, session, unattended, log);
}

// The program's own type, checked where it is built.
static_assert(std::is_same_v<decltype(&quorvo_run_desktop), quorvo::DesktopEntry>);
