// What every front end starts with: the real file system and clock, the
// program's information, the run's state and the parameters dialog's rules
// over them. A front end adds its window system and its forms.
#ifndef QUORVO_APP_SESSION_H_
#define QUORVO_APP_SESSION_H_

#include <memory>
#include <string>

#include "app/command_line.h"
#include "app/run_state.h"
#include "pages/own_output.h"
#include "pages/page_stage.h"
#include "platform/clock.h"
#include "platform/real_file_system.h"
#include "settings/parameters_dialog.h"

namespace quorvo {

// What a front end with windows gives when no window can be made (no display
// can be opened): nothing was done, and the terminal takes over.
inline constexpr int kNoDesktop = -1;

class Session {
 public:
  // The wait for another run on the site comes from QUORVO_LOCK_WAIT.
  explicit Session(ProgramInfo program);
  // The same over the given platform (the tests' fakes), which outlives it.
  Session(ProgramInfo program, FileSystem& fs, Clock& clock, Programs& programs);

  FileSystem& fs() { return fs_; }
  const ProgramInfo& program() const { return program_; }
  ParametersDialog& dialog() { return dialog_; }

  // What the command line, as parsed, says of the runs: whether they take
  // the titles of unchanged pages from the site's cache (pages/page_cache.h;
  // they do unless --no-cache), quiet (-q: a warning the last run logged is
  // logged, not shown again), and the arguments the run log tells.
  void TakeCommandLine(const CommandLine& line);

  // The run log's path (app/run_log.h); empty when there is none.
  std::string LogPath() const;

  // The unattended run (/auto) shown through `ui`; returns the exit status.
  int RunUnattended(WindowSystem& ui);

  // The run that "OK" of the parameters dialog starts: the status window
  // shows, then the chain runs. Returns the exit status.
  int RunAfterDialog(WindowSystem& ui);

  // The check (--check): the settings read, the site walked, what a run
  // would write told through `ui`, nothing written, not even the log.
  // Returns the status the run would have.
  int RunCheck(WindowSystem& ui);

 private:
  Host HostWith(WindowSystem& ui) { return Host{fs_, clock_, ui, program_, &programs_}; }

  struct Real {
    RealFileSystem fs;
    RealPrograms programs;
    RealClock clock;
  };
  Session(ProgramInfo program, std::unique_ptr<Real> real);

  std::unique_ptr<Real> real_;  // the platform when none is given
  FileSystem& fs_;
  Clock& clock_;
  Programs& programs_;
  ProgramInfo program_;
  RunState state_;
  bool quiet_ = false;
  std::string logged_arguments_;  // Windows-1252
  ParametersDialog dialog_{fs_, program_, state_.settings, IsOwnOutput};
};

}  // namespace quorvo

#endif  // QUORVO_APP_SESSION_H_
