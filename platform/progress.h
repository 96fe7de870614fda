// A count shown while a stage goes ("Lecture des titres : 12 345 / 66 633"),
// with the time left once the stage has gone on for a few seconds, through
// the window system's status line.
#ifndef QUORVO_PLATFORM_PROGRESS_H_
#define QUORVO_PLATFORM_PROGRESS_H_

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/window_system.h"

namespace quorvo {

// `n` in French, thousands apart by a no-break blank (0xA0): "12 345".
std::string FrenchCount(int64_t n);

// The time left as a person reads it: "12 s", "3 min 05 s", "1 h 02 min".
std::string DurationText(int64_t seconds);

// "WHAT : DONE / TOTAL", and, once `elapsed_ns` reaches 3 s with something
// done and something left, " ; reste environ TIME" at the pace so far.
// Windows-1252.
std::string ProgressText(std::string_view what, int64_t done, int64_t total, int64_t elapsed_ns);

// Shows the count of one stage on `ui`'s status line at most ten times a
// second (by `clock`'s steady time), and always its first and last step.
// Shared: Step and Show may be called from several threads, one at a time
// reaching `ui`.
class ProgressLine {
 public:
  ProgressLine(Clock& clock, WindowSystem& ui, std::string what, int64_t total);
  void Show(int64_t done);
  // One more done.
  void Step();

 private:
  Clock& clock_;
  WindowSystem& ui_;
  std::string what_;
  int64_t total_;
  int64_t start_ns_;
  int64_t shown_ns_ = 0;
  bool shown_ = false;
  int64_t done_ = 0;
  void ShowHeld(int64_t done);  // with mutex_ held
  std::mutex mutex_;
};

}  // namespace quorvo

#endif  // QUORVO_PLATFORM_PROGRESS_H_
