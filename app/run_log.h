// The run log: every run, unattended or not, appends what it was told (its
// start, messages, warnings, summary) and its exit status to one file of the
// user's state folder, kept under a bounded size.
#ifndef QUORVO_APP_RUN_LOG_H_
#define QUORVO_APP_RUN_LOG_H_

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/program_info.h"
#include "platform/window_system.h"

namespace quorvo {

// Past this size the log is renamed to its ".1" (the one before is dropped)
// and a new one begun.
inline constexpr uint64_t kRunLogBytes = 1 << 20;

// The log's path, a system path: STATE_HOME\OWN_FOLDER\quorvo.log; empty when
// the user's state folder is unknown.
std::string RunLogPath(const ProgramInfo& program);

// Gathers what one run tells, for the log; shows nothing.
class RunLog : public QuietWindowSystem {
 public:
  // Reads the warnings the last run logged in `path` (none when it cannot be
  // read).
  RunLog(FileSystem& fs, std::string path);

  // Whether the last run logged this warning.
  bool WarnedLastRun(std::string_view text) const { return last_warnings_.count(std::string(text)) > 0; }

  void ShowMessage(std::string_view text) override;
  void Warn(std::string_view text) override;
  void ShowSummary(std::string_view text, std::string_view recent_page) override;

  // Appends the run, begun at `start` with `arguments` and ended with
  // `status`, to the log in one write, its folder made when missing; the log
  // renamed to ".1" first when the run would take it past kRunLogBytes. False with a message naming the
  // file when it cannot be written.
  bool Append(const DateTime& start, const DateTime& end, const std::string& arguments, int status, std::string* err);

 private:
  FileSystem& fs_;
  std::string path_;
  std::set<std::string> last_warnings_;
  std::set<std::string> warned_;
  std::vector<std::string> lines_;  // Windows-1252, each line of a text its own
};

// A run through `ui` and the log at `log_path` both (none when empty): with
// `quiet`, a warning the last run logged is not shown again, only logged.
// `run` is the run; returns its exit status. A log that cannot be written is
// told on `ui` as a warning.
int RunLogged(FileSystem& fs, Clock& clock, const std::string& log_path, const std::string& arguments, bool quiet,
              WindowSystem& ui, const std::function<int(WindowSystem&)>& run);

}  // namespace quorvo

#endif  // QUORVO_APP_RUN_LOG_H_
