/*
 * Reads the lock wait from the environment once, at construction, then passes the same run state
 * to the unattended run or the dialog's run.
 */
#include "app/session.h"

#include <cstdlib>
#include <utility>

#include "app/run.h"

namespace quorvo {

Session::Session(ProgramInfo program) : program_(std::move(program)) {
  state_.lock_wait_seconds = LockWaitSeconds(std::getenv("QUORVO_LOCK_WAIT"));
}

int Session::RunUnattended(WindowSystem& ui) { return StartUnattended(HostWith(ui), state_); }

int Session::RunAfterDialog(WindowSystem& ui) {
  ui.ShowStatusWindow();
  ui.Yield();
  return RunSequence(HostWith(ui), state_);
}

}  // namespace quorvo
