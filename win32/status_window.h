// The status window (Form1) and the window system of a desktop run on
// Windows: caption, status line, hourglass, message boxes and yielding.
#ifndef QUORVO_WIN32_STATUS_WINDOW_H_
#define QUORVO_WIN32_STATUS_WINDOW_H_

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/window_system.h"
#include "win32/window_kit.h"

// The system's headers name an old call of 16-bit Windows "Yield", as a
// macro; the window system's Yield is another.
#undef Yield

namespace quorvo {

class StatusWindow : public Form {
 public:
  // Makes the window, hidden, centred on the screen; false when no window
  // can be made.
  bool Open(const std::string& caption);
  // Whether the user closed the window (the run then stops at the next page).
  // Read from the run's thread.
  bool closed_by_user() const { return closed_by_user_; }
  void set_busy(bool busy) { busy_ = busy; }

 protected:
  LRESULT Handle(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  std::atomic<bool> closed_by_user_ = false;
  std::atomic<bool> busy_ = false;
};

// What a run's end showed, for the summary window (Windows-1252).
struct RunEnd {
  bool ended = false;
  std::string summary;
  std::vector<std::string> warnings;
  std::string recent_page;
};

// The summary window of a run the user started: the summary and the
// warnings, a button that opens the recent page in the browser, and Fermer.
// Returns once it is closed.
void ShowSummaryWindow(HWND owner, const RunEnd& end, const std::string& caption);

// Ends the process at once with exit status 1: for a run that did not stop
// within a second of the user's close. The pages are only ever replaced by
// a rename, so they stay as they were; the next run removes the new files
// left, and the site's lock, a file lock, goes with the process.
[[noreturn]] void EndTheProgramNow();

// Runs `run` on a thread of its own while this thread, the windows', goes on
// handling their messages (repaints, the close box); gives its result. With
// `window`: once the user closed it, a run that has not returned within a
// second (one opening the disk never answers) is not waited for:
// `end_program` is called (it need not return).
int RunBesideTheWindows(const std::function<int()>& run, const StatusWindow* window = nullptr,
                        const std::function<void()>& end_program = EndTheProgramNow);

class Win32WindowSystem : public WindowSystem {
 public:
  // `unattended`: a scheduled run, where nobody may be there to answer: each
  // message box closes by itself after `box_seconds`, its OK button counting
  // down. A run's log copies what it is told (LoggedWindowSystem).
  Win32WindowSystem(StatusWindow& window, bool unattended, int box_seconds)
      : window_(window), unattended_(unattended), box_seconds_(box_seconds) {}

  void ShowStatusWindow() override;
  void SetCaption(std::string_view caption) override;
  void SetStatusText(std::string_view text) override;
  void SetBusy(bool busy) override;
  void ShowMessage(std::string_view text) override;
  bool Ask(std::string_view question) override;
  void Warn(std::string_view text) override;
  void Yield() override;
  void ShowSummary(std::string_view text, std::string_view recent_page) override;
  bool StopRequested() override { return window_.closed_by_user(); }

  // What the last run's end showed.
  RunEnd run_end() const;

 private:
  StatusWindow& window_;
  bool unattended_;
  int box_seconds_;
  bool busy_ = false;
  DWORD windows_thread_ = ::GetCurrentThreadId();
  mutable std::mutex mutex_;
  RunEnd end_;
};

}  // namespace quorvo

#endif  // QUORVO_WIN32_STATUS_WINDOW_H_
