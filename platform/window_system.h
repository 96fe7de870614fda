// The window system as the run sees it: the status window (caption, label
// `E`, pointer), message boxes, warnings and yielding. Texts are Windows-1252.
#ifndef QUORVO_PLATFORM_WINDOW_SYSTEM_H_
#define QUORVO_PLATFORM_WINDOW_SYSTEM_H_

#include <string>
#include <string_view>

namespace quorvo {

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;
  virtual void ShowStatusWindow() = 0;
  virtual void SetCaption(std::string_view caption) = 0;
  // The status line of the status window: the folder being walked.
  virtual void SetStatusText(std::string_view text) = 0;
  // The hourglass pointer on or off.
  virtual void SetBusy(bool busy) = 0;
  // A message box with an OK button and the caption "Quorvo"; returns once it
  // is closed.
  virtual void ShowMessage(std::string_view text) = 0;
  // A message box with the buttons Oui and Non, Non the default, and the
  // caption "Quorvo"; true for Oui. Where nobody can answer, false.
  virtual bool Ask(std::string_view /*question*/) { return false; }
  // Something the run passed over and goes on without (an unreadable folder).
  virtual void Warn(std::string_view text) = 0;
  // Lets the window system process pending events.
  virtual void Yield() = 0;
  // What a finished run did (lines separated by CR LF), and the recent page
  // it wrote (a system path; empty when none was written): for the log, and
  // in the summary window of a desktop run that was not unattended.
  virtual void ShowSummary(std::string_view /*text*/, std::string_view /*recent_page*/) {}
  // Whether the user asked the run to stop (closed the status window); the
  // run stops at the next page boundary.
  virtual bool StopRequested() { return false; }
};

// A window system that shows nothing: for work done out of sight (a walk
// whose folders the user need not see), and a base for those that keep
// only part of what they are told.
class QuietWindowSystem : public WindowSystem {
 public:
  void ShowStatusWindow() override {}
  void SetCaption(std::string_view) override {}
  void SetStatusText(std::string_view) override {}
  void SetBusy(bool) override {}
  void ShowMessage(std::string_view) override {}
  void Warn(std::string_view) override {}
  void Yield() override {}
};

// The windows of a run that is also logged (standard error, for a scheduler's
// journal): each call goes to `shown`, and the captions, messages, warnings
// and summary are first copied to `log`, when there is one.
class LoggedWindowSystem : public WindowSystem {
 public:
  LoggedWindowSystem(WindowSystem& shown, WindowSystem* log) : shown_(shown), log_(log) {}
  void ShowStatusWindow() override { shown_.ShowStatusWindow(); }
  void SetCaption(std::string_view caption) override {
    if (log_ != nullptr) log_->SetCaption(caption);
    shown_.SetCaption(caption);
  }
  void SetStatusText(std::string_view text) override { shown_.SetStatusText(text); }
  void SetBusy(bool busy) override { shown_.SetBusy(busy); }
  void ShowMessage(std::string_view text) override {
    if (log_ != nullptr) log_->ShowMessage(text);
    shown_.ShowMessage(text);
  }
  bool Ask(std::string_view question) override { return shown_.Ask(question); }
  void Warn(std::string_view text) override {
    if (log_ != nullptr) log_->Warn(text);
    shown_.Warn(text);
  }
  void Yield() override { shown_.Yield(); }
  void ShowSummary(std::string_view text, std::string_view recent_page) override {
    if (log_ != nullptr) log_->ShowSummary(text, recent_page);
    shown_.ShowSummary(text, recent_page);
  }
  bool StopRequested() override { return shown_.StopRequested(); }

 private:
  WindowSystem& shown_;
  WindowSystem* log_;
};

}  // namespace quorvo

#endif  // QUORVO_PLATFORM_WINDOW_SYSTEM_H_
