// The window system without a display: the status window is standard error.
// On a terminal one status line is rewritten in place; otherwise (a scheduled
// run's log) each caption, warning and message gets a line of its own. Both
// end with the run's summary. Quiet (for cron, which mails any output): no
// caption and no summary unless a warning or a message was told. On a
// terminal, a thread of its own redraws the status line ten times a second
// while the run goes, so that a run held up by the disk still shows alive;
// it ends with the summary.
#ifndef QUORVO_TERMINAL_TERMINAL_WINDOW_SYSTEM_H_
#define QUORVO_TERMINAL_TERMINAL_WINDOW_SYSTEM_H_

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/window_system.h"

namespace quorvo {

// `utf8` shortened to `width` characters: its middle left out for "…", so
// that its start and its end (often what matters) both show.
std::string FitLine(std::string_view utf8, size_t width);

// `utf8` in lines of `width` characters at most, broken between words (a
// word longer than a line is broken where the line ends); a line break of
// the text ends a line.
std::vector<std::string> WrapWords(std::string_view utf8, size_t width);

class TerminalWindowSystem : public WindowSystem {
 public:
  // `out` is where lines go; `live` selects the rewritten status line, and
  // the messages wrapped between words, at `width` characters (0: the
  // terminal's width).
  TerminalWindowSystem(std::FILE* out, bool live, bool quiet = false, int width = 0);
  ~TerminalWindowSystem() override;

  void ShowStatusWindow() override {}
  void SetCaption(std::string_view caption) override;
  void SetStatusText(std::string_view text) override;
  void SetBusy(bool) override {}
  void ShowMessage(std::string_view text) override;
  void Warn(std::string_view text) override;
  void Yield() override {}
  void ShowSummary(std::string_view text, std::string_view recent_page) override;

  // How many times the status line was drawn.
  int redraws() {
    std::lock_guard<std::mutex> hold(mutex_);
    return redraws_;
  }

 private:
  void PrintLine(std::string_view cp1252);
  void Redraw();
  void StopTicker();

  std::FILE* out_;
  bool live_;
  bool wrap_;  // a terminal: messages wrapped at its width
  bool quiet_;
  int width_;
  bool told_ = false;  // a warning or a message was printed
  bool drawn_ = false;
  std::string caption_;
  std::string status_;
  std::set<std::string> warned_;  // each walk meets the same faults: told once
  int redraws_ = 0;
  // The calls come from the run's thread, the redrawing from the ticker's.
  std::mutex mutex_;
  std::condition_variable stop_asked_;
  bool stop_ = false;
  std::thread ticker_;
};

}  // namespace quorvo

#endif  // QUORVO_TERMINAL_TERMINAL_WINDOW_SYSTEM_H_
