// The status window (Form1) and the window system of a desktop run: caption,
// status line, hourglass, message boxes and yielding go through Qt.
#ifndef QUORVO_GUI_STATUS_WINDOW_H_
#define QUORVO_GUI_STATUS_WINDOW_H_

#include <QLabel>
#include <QWidget>
#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/window_system.h"

namespace quorvo {

struct WindowRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// Moves the window to the middle of a screen of the given size; nothing is
// clamped, so a window larger than the screen gets a negative position.
void CenterOnScreen(WindowRect* window, int screen_width, int screen_height);

class StatusWindow : public QWidget {
 public:
  // Centred on the screen, hidden, with the caption given.
  explicit StatusWindow(const std::string& caption);
  QLabel* label() const { return label_; }
  // Whether the user closed the window (the run then stops at the next page
  // row or folder). Read from the run's thread.
  bool closed_by_user() const { return closed_by_user_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  QLabel* label_;
  std::atomic<bool> closed_by_user_ = false;
};

// What a run's end showed, for the summary window: the summary's text, the
// warnings, and the recent page written (empty when none). Windows-1252.
struct RunEnd {
  bool ended = false;
  std::string summary;
  std::vector<std::string> warnings;
  std::string recent_page;
};

// The window system of the Qt windows. A run may call it from a thread of
// its own (RunBesideTheWindows): what it shows is handed to the windows'
// thread, the status line at the pace the windows take it, a message box or
// question waited for.
class QtWindowSystem : public WindowSystem {
 public:
  // `unattended`: a scheduled run, where nobody may be there to answer: each
  // message box closes by itself after `box_seconds`, the OK button counting
  // down. A run's log copies what it is told (LoggedWindowSystem).
  explicit QtWindowSystem(StatusWindow& window, bool unattended = false, int box_seconds = 120)
      : window_(window), unattended_(unattended), box_seconds_(box_seconds) {}

  // Message boxes go to `hook` instead of a box waiting for OK (tests).
  void set_message_hook(std::function<void(const std::string&)> hook) { hook_ = std::move(hook); }
  // Questions go to `hook`, which answers them (tests).
  void set_question_hook(std::function<bool(const std::string&)> hook) { question_hook_ = std::move(hook); }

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
  // Whether the caller is on the windows' thread.
  bool OnWindowsThread() const;

  StatusWindow& window_;
  std::function<void(const std::string&)> hook_;
  std::function<bool(const std::string&)> question_hook_;
  bool unattended_;
  int box_seconds_;
  bool busy_ = false;
  mutable std::mutex mutex_;  // for what follows, set from the run's thread
  std::string pending_status_;
  bool status_posted_ = false;
  RunEnd end_;
};

// Ends the process at once with exit status 1, a line on standard error
// first: for a run that did not stop within a second of the user's close.
// The pages are only ever replaced by a rename, so they stay as they were;
// the next run removes the new files left, and the site's lock, a file lock,
// goes with the process.
[[noreturn]] void EndTheProgramNow();

// Runs `run` on a thread of its own while the windows' thread goes on
// handling events (repaints, the close box), and gives its result once it
// returns; what `run` throws is thrown again here. With `window`: once the
// user closed it, a run that has not returned within a second (one opening
// the disk never answers) is not waited for: `end_program` is called (it
// need not return).
int RunBesideTheWindows(const std::function<int()>& run, const StatusWindow* window = nullptr,
                        const std::function<void()>& end_program = EndTheProgramNow);

}  // namespace quorvo

#endif  // QUORVO_GUI_STATUS_WINDOW_H_
