// The program on a Windows desktop: the status window, the parameters dialog
// and the folder chooser as Win32 windows.
#ifndef QUORVO_WIN32_DESKTOP_H_
#define QUORVO_WIN32_DESKTOP_H_

#include "app/session.h"

namespace quorvo {

// Runs the program with windows: an unattended run with the status window, or
// the parameters dialog; `log` gets what a run without windows logs. Returns
// the exit status, or kNoDesktop.
int RunWin32Desktop(Session& session, bool unattended, WindowSystem& log);

}  // namespace quorvo

#endif  // QUORVO_WIN32_DESKTOP_H_
