// The run: the chain of stages, counting the site's pages and writing the
// three pages. Each run is an object of its own (app/run.cc), made anew by
// RunSequence.
#ifndef QUORVO_APP_RUN_H_
#define QUORVO_APP_RUN_H_

#include "app/exit_status.h"
#include "app/run_state.h"
#include "platform/host.h"

namespace quorvo {

// The time a run waits for another run on its site: `text` in seconds (the
// variable QUORVO_LOCK_WAIT) when it is a whole number of 0 or more, else 600.
int LockWaitSeconds(const char* text);

// The unattended start: shows the status window and runs the whole chain.
// Returns the exit status.
int StartUnattended(const Host& host, RunState& state);

// The chain of stages, from counting to the end of the run; also what the
// parameters dialog starts. Returns the exit status.
int RunSequence(const Host& host, RunState& state);

}  // namespace quorvo

#endif  // QUORVO_APP_RUN_H_
