// The program on a desktop: the status window, the parameters dialog and the
// folder chooser in Qt. They live in a module of their own (quorvo-qt.so),
// which the program loads only when a display is set: a run without one (a
// scheduler's) never loads the window libraries.
#ifndef QUORVO_GUI_DESKTOP_H_
#define QUORVO_GUI_DESKTOP_H_

#include "app/command_line.h"
#include "app/session.h"

namespace quorvo {

// The module's file name, and the name of its one function, a DesktopEntry.
inline constexpr const char* kDesktopModule = "quorvo-qt.so";
inline constexpr const char* kDesktopEntryName = "quorvo_run_desktop";

// Runs the program with windows when Qt can open a display (RunDesktop), and
// gives its exit status; else gives kNoDesktop, having done nothing.
using DesktopEntry = int (*)(const CommandLine& line, Session& session, WindowSystem& log);

// True when Qt can open a display: QT_QPA_PLATFORM names a platform, or a
// display is set and a trial connection (in a child process, since Qt ends a
// process that cannot connect) succeeds. Qt is given the program's name and
// the arguments `line` left, as the run's application would be.
bool DesktopAvailable(const CommandLine& line);

// Runs the program with windows: an unattended run (`line.unattended`) with
// the status window, or the parameters dialog; `log` gets what a run without
// a display logs. Returns the exit status.
int RunDesktop(const CommandLine& line, Session& session, WindowSystem& log);

}  // namespace quorvo

#endif  // QUORVO_GUI_DESKTOP_H_
