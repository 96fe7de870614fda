// quorvo: writes the recent-pages, all-pages and search pages of a static site.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/run.h"
#include "platform/clock.h"
#include "platform/program_info.h"
#include "platform/real_file_system.h"
#include "terminal/terminal_dialog.h"
#include "terminal/terminal_window_system.h"

#ifdef QUORVO_WITH_QT
#include "gui/desktop.h"
#endif

int main(int argc, char** argv) {
  using namespace quorvo;
  const ProgramInfo program = CurrentProgramInfo(argc, argv);
  const bool unattended = IsAutoSwitch(program.arguments);
#ifdef QUORVO_WITH_QT
  if (DesktopAvailable(argc, argv)) return RunDesktop(argc, argv, program, unattended);
#endif
  // Without a display, the parameters dialog needs a terminal.
  const bool terminal = ::isatty(STDIN_FILENO) && ::isatty(STDOUT_FILENO);
  if (!unattended && !terminal) {
    std::fputs(
        "quorvo : la fenêtre des paramètres a besoin d'un affichage graphique, ou d'un terminal.\n"
        "Sans l'un ni l'autre, lancez « quorvo /auto » avec des paramètres déjà enregistrés.\n",
        stderr);
    return kRunRefused;
  }
  RealFileSystem fs;
  RealClock clock;
  TerminalWindowSystem ui(stderr, ::isatty(STDERR_FILENO) != 0);
  Host host{fs, clock, ui, program};
  RunState state;
  state.lock_wait_seconds = LockWaitSeconds(std::getenv("QUORVO_LOCK_WAIT"));
  if (unattended) return StartUnattended(host, state);
  // No display, but a terminal: the parameters dialog as a terminal form.
  ParametersDialog dialog(fs, program, state.settings);
  if (RunTerminalDialog(dialog, ApplicationTitle(program), std::cin, std::cout) == TerminalDialogResult::kQuit) {
    return kRunCompleted;
  }
  ui.ShowStatusWindow();
  return RunSequence(host, state);
}
