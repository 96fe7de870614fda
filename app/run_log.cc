/*
 * Shows a run's output and records it at the same time, then adds the record to the log as one
 * block. RunLogged first builds a RunLog, whose constructor reads the old log for the last run's
 * warnings, then wraps it and the real window system in a TeeWindowSystem that the run talks to.
 * The reading must come before Append, which makes this run's own block the last one. Text is
 * Windows-1252 in memory and UTF-8 in the file, so it is converted both ways.
 */
#include "app/run_log.h"

#include <cstdio>

#include "platform/files.h"
#include "util/encoding.h"
#include "util/text.h"

namespace quorvo {
namespace {

// Append and Warn write these marks and the constructor looks for them in logs already on disk:
// after a change, the warnings of older blocks are no longer recognised.
constexpr std::string_view kStartMark = "=== ";
constexpr std::string_view kWarningMark = "Attention : ";

std::string Stamp(const DateTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  return text;
}

// The lines of a text: CR LF, or LF alone, end them.
std::vector<std::string> LinesOf(std::string_view text) {
  std::vector<std::string> out;
  size_t from = 0;
  // `<=` gives a text ending in a line feed a last empty line, and an empty text one empty line:
  // "a\n" gives "a" and "".
  while (from <= text.size()) {
    size_t end = text.find('\n', from);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(from, end - from));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(std::move(line));
    from = end + 1;
  }
  return out;
}

// Each call goes to `shown`, and to `log`; with `quiet`, a warning the last
// run logged goes to the log alone.
class TeeWindowSystem : public LoggedWindowSystem {
 public:
  TeeWindowSystem(WindowSystem& shown, RunLog& log, bool quiet)
      : LoggedWindowSystem(shown, &log), shown_(shown), log_(log), quiet_(quiet) {}
  void Warn(std::string_view text) override {
    // Logging first does not make the warning look old: Warn fills warned_, while WarnedLastRun
    // asks last_warnings_.
    log_.Warn(text);
    if (!(quiet_ && log_.WarnedLastRun(text))) shown_.Warn(text);
  }

 private:
  WindowSystem& shown_;
  RunLog& log_;
  bool quiet_;
};

}  // namespace

std::string RunLogPath(const ProgramInfo& program) {
  if (program.state_home.empty()) return "";
  return program.state_home + "\\" + program.own_folder + "\\quorvo.log";
}

RunLog::RunLog(FileSystem& fs, std::string path) : fs_(fs), path_(std::move(path)) {
  if (path_.empty() || !FileExists(fs_, path_)) return;
  std::string err;
  std::unique_ptr<LineReader> in = fs_.OpenForReading(path_, &err);
  if (!in) return;
  std::string line;
  while (in->ReadLine(&line)) {
    // Each start line empties the set, so only the last block's warnings remain. Both ends are
    // compared because a block's closing line begins with the same mark.
    if (line.starts_with(kStartMark) && line.ends_with(Utf8FromCp1252(Cp1252Literal(" : début")))) {
      last_warnings_.clear();
    } else if (line.starts_with(kWarningMark)) {
      if (std::optional<std::string> text = Cp1252FromUtf8(line.substr(kWarningMark.size()))) {
        last_warnings_.insert(*text);
      }
    }
  }
}

void RunLog::ShowMessage(std::string_view text) {
  std::vector<std::string> lines = LinesOf(text);
  // With a prefix on every line, no line of a message can be taken for a start or a warning when
  // the log is read back.
  for (size_t i = 0; i < lines.size(); ++i) lines_.push_back((i == 0 ? "Message : " : "  ") + lines[i]);
}

void RunLog::Warn(std::string_view text) {
  // Each walk meets the same faults: logged once. A warning is one line.
  std::string line(text);
  std::erase(line, '\r');
  std::replace(line.begin(), line.end(), '\n', ' ');
  if (warned_.insert(line).second) lines_.push_back(std::string(kWarningMark) + line);
}

void RunLog::ShowSummary(std::string_view text, std::string_view) {
  for (const std::string& line : LinesOf(text)) lines_.push_back(line);
}

bool RunLog::Append(const DateTime& start, const DateTime& end, const std::string& arguments, int status,
                    std::string* err) {
  const size_t sep = path_.rfind('\\');
  if (!MakeDirectories(fs_, path_.substr(0, sep), err)) return false;
  // The run's block, added in one write at the log's end: two runs at once
  // (two sites) each keep their lines, and nothing is ever rewritten.
  const std::string shown_arguments = arguments.empty() ? "" : " " + arguments;
  std::string block = std::string(kStartMark) + Stamp(start) + " quorvo" + Utf8FromCp1252(shown_arguments) +
                      Utf8FromCp1252(Cp1252Literal(" : début")) + "\r\n";
  for (const std::string& line : lines_) block += Utf8FromCp1252(line) + "\r\n";
  block += std::string(kStartMark) + Stamp(end) + " fin, statut " + std::to_string(status) + "\r\n";
  EntryInfo info;
  std::string info_err;
  // A log that would end at exactly kRunLogBytes is kept, and an empty one is never renamed,
  // however long the block.
  if (fs_.GetInfo(path_, &info, &info_err) && info.size > 0 && info.size + block.size() > kRunLogBytes) {
    if (!fs_.Rename(path_, path_ + ".1", err)) return false;
  }
  return fs_.Append(path_, block, err);
}

int RunLogged(FileSystem& fs, Clock& clock, const std::string& log_path, const std::string& arguments, bool quiet,
              WindowSystem& ui, const std::function<int(WindowSystem&)>& run) {
  if (log_path.empty()) return run(ui);
  RunLog log(fs, log_path);
  TeeWindowSystem both(ui, log, quiet);
  const DateTime start = clock.Now();
  const int status = run(both);
  std::string err;
  if (!log.Append(start, clock.Now(), arguments, status, &err)) {
    // Told on `ui`, not `both`, as the record has already been handed to Append; the run's status
    // stays as it was.
    ui.Warn(Cp1252Literal("Journal des exécutions non écrit : ") + err);
  }
  return status;
}

}  // namespace quorvo
