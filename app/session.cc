/*
 * Runs the program's chain in three ways over one shared RunState, on a platform given or owned.
 * TakeCommandLine comes before a run, which otherwise logs empty arguments and is not quiet. The
 * check alone bypasses RunLogged.
 */
#include "app/session.h"

#include <cstdlib>
#include <utility>

#include "app/run.h"
#include "app/run_log.h"

namespace quorvo {

Session::Session(ProgramInfo program) : Session(std::move(program), std::make_unique<Real>()) {}

Session::Session(ProgramInfo program, std::unique_ptr<Real> real)
    : Session(std::move(program), real->fs, real->clock, real->programs) {
  // The references bound above point into this heap object: moving the pointer keeps its address,
  // and without the move it would die with the parameter.
  real_ = std::move(real);
}

Session::Session(ProgramInfo program, FileSystem& fs, Clock& clock, Programs& programs)
    : fs_(fs), clock_(clock), programs_(programs), program_(std::move(program)) {
  state_.lock_wait_seconds = LockWaitSeconds(std::getenv("QUORVO_LOCK_WAIT"));
}

void Session::TakeCommandLine(const CommandLine& line) {
  state_.use_cache = !line.no_cache;
  quiet_ = line.quiet;
  logged_arguments_ = LoggedArguments(line);
}

std::string Session::LogPath() const { return RunLogPath(program_); }

int Session::RunUnattended(WindowSystem& ui) {
  return RunLogged(fs_, clock_, LogPath(), logged_arguments_, quiet_, ui,
                   [&](WindowSystem& logged) { return StartUnattended(HostWith(logged), state_); });
}

int Session::RunAfterDialog(WindowSystem& ui) {
  ui.ShowStatusWindow();
  ui.Yield();
  return RunLogged(fs_, clock_, LogPath(), logged_arguments_, quiet_, ui,
                   [&](WindowSystem& logged) { return RunSequence(HostWith(logged), state_); });
}

int Session::RunCheck(WindowSystem& ui) {
  // The state outlives the check, so the flag is cleared below, or it would carry over into a
  // later run.
  state_.check_only = true;
  const int status = RunSequence(HostWith(ui), state_);
  state_.check_only = false;
  return status;
}

}  // namespace quorvo
