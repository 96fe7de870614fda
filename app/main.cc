// quorvo: writes the recent-pages, all-pages and search pages of a static site.
#include <unistd.h>

#include <cstdio>

#include "app/run.h"
#include "platform/clock.h"
#include "platform/program_info.h"
#include "platform/real_file_system.h"
#include "platform/terminal_window_system.h"

#ifdef QUORVO_WITH_QT
#include "gui/desktop.h"
#endif

// The order of the checks decides the mode. In a build with Qt, an available desktop takes both
// the attended and the unattended run; otherwise only the unattended one can go on, in the
// terminal.
int main(int argc, char** argv) {
  using namespace quorvo;
  const ProgramInfo program = CurrentProgramInfo(argc, argv);
  const bool unattended = IsAutoSwitch(program.arguments);
#ifdef QUORVO_WITH_QT
  if (DesktopAvailable(argc, argv)) return RunDesktop(argc, argv, program, unattended);
#endif
  if (!unattended) {
    std::fputs(
        "quorvo : la fenêtre des paramètres a besoin d'un affichage graphique.\n"
        "Sans affichage, lancez « quorvo /auto » avec des paramètres déjà enregistrés.\n",
        stderr);
    // Status 2, so a scheduler can tell a run that never began from one that failed on a page,
    // which gives 1.
    return kRunRefused;
  }
  RealFileSystem fs;
  RealClock clock;
  TerminalWindowSystem ui(stderr, ::isatty(STDERR_FILENO) != 0);
  Host host{fs, clock, ui, program};
  RunState state;
  return StartUnattended(host, state);
}
