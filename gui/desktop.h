// The program on a desktop: the status window, the parameters dialog and the
// folder chooser in Qt.
#ifndef QUORVO_GUI_DESKTOP_H_
#define QUORVO_GUI_DESKTOP_H_

#include "app/session.h"

namespace quorvo {

// True when Qt can open a display: QT_QPA_PLATFORM names a platform, or a
// display is set and a trial connection (in a child process, since Qt ends a
// process that cannot connect) succeeds.
bool DesktopAvailable(int argc, char** argv);

// Runs the program with windows: an unattended run with the status window, or
// the parameters dialog; `log` gets what a run without a display logs.
// Returns the exit status.
int RunDesktop(int argc, char** argv, Session& session, bool unattended, WindowSystem& log);

}  // namespace quorvo

#endif  // QUORVO_GUI_DESKTOP_H_
