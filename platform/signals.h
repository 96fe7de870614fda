// A run ended by a signal (SIGTERM from a service manager, SIGINT from
// Ctrl-C, SIGHUP from a closed terminal) leaves no replacement file behind:
// the file being written is removed, the previous page stays, and the
// program ends by the same signal (a shell sees 128 + its number).
//
// The files are held in a small table of the process, the one state of the
// program outside its objects, since a signal handler can reach nothing else.
#ifndef QUORVO_PLATFORM_SIGNALS_H_
#define QUORVO_PLATFORM_SIGNALS_H_

#include <string_view>

namespace quorvo {

// Installs the handlers; called once, at the start of the program.
void RemoveReplacementsOnSignals();

// Notes (`watch` true) or forgets the host path of a replacement file that a
// signal must remove. More files than the table holds at once are not noted.
void WatchOnSignal(std::string_view host_path, bool watch);

}  // namespace quorvo

#endif  // QUORVO_PLATFORM_SIGNALS_H_
