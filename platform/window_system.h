// The window system as the run sees it: the status window (caption, label
// `E`, pointer), message boxes, warnings and yielding. Texts are Windows-1252.
#ifndef QUORVO_PLATFORM_WINDOW_SYSTEM_H_
#define QUORVO_PLATFORM_WINDOW_SYSTEM_H_

#include <string>
#include <string_view>
#include <vector>

namespace quorvo {

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;
  virtual void ShowStatusWindow() = 0;
  virtual void SetCaption(std::string_view caption) = 0;
  // The status window's label `E`.
  virtual void SetStatusText(std::string_view text) = 0;
  // The hourglass pointer on or off.
  virtual void SetBusy(bool busy) = 0;
  // A message box with an OK button and the caption "Quorvo"; returns once it
  // is closed.
  virtual void ShowMessage(std::string_view text) = 0;
  // Something the run passed over and goes on without (an unreadable folder).
  virtual void Warn(std::string_view text) = 0;
  // Lets the window system process pending events.
  virtual void Yield() = 0;
};

// Records every call, for tests.
class RecordingWindowSystem : public WindowSystem {
 public:
  struct Event {
    enum Kind { kShow, kCaption, kStatus, kBusy, kMessage, kWarning, kYield } kind;
    std::string text;
  };

  void ShowStatusWindow() override { events_.push_back({Event::kShow, ""}); }
  void SetCaption(std::string_view t) override { events_.push_back({Event::kCaption, std::string(t)}); }
  void SetStatusText(std::string_view t) override { events_.push_back({Event::kStatus, std::string(t)}); }
  void SetBusy(bool b) override { events_.push_back({Event::kBusy, b ? "1" : "0"}); }
  void ShowMessage(std::string_view t) override { events_.push_back({Event::kMessage, std::string(t)}); }
  void Warn(std::string_view t) override { events_.push_back({Event::kWarning, std::string(t)}); }
  void Yield() override { events_.push_back({Event::kYield, ""}); }

  const std::vector<Event>& events() const { return events_; }
  // The texts of the events of one kind, in order.
  std::vector<std::string> Texts(Event::Kind kind) const {
    std::vector<std::string> out;
    for (const Event& e : events_) {
      if (e.kind == kind) out.push_back(e.text);
    }
    return out;
  }

 private:
  std::vector<Event> events_;
};

}  // namespace quorvo

#endif  // QUORVO_PLATFORM_WINDOW_SYSTEM_H_
