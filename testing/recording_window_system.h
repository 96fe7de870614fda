// A window system that records every call, for tests.
#ifndef QUORVO_TESTING_RECORDING_WINDOW_SYSTEM_H_
#define QUORVO_TESTING_RECORDING_WINDOW_SYSTEM_H_

#include <atomic>
#include <string>
#include <vector>

#include "platform/window_system.h"

namespace quorvo {

class RecordingWindowSystem : public WindowSystem {
 public:
  struct Event {
    enum Kind { kShow, kCaption, kStatus, kBusy, kMessage, kQuestion, kWarning, kYield, kSummary } kind;
    std::string text;
  };

  void ShowStatusWindow() override { events_.push_back({Event::kShow, ""}); }
  void SetCaption(std::string_view t) override {
    events_.push_back({Event::kCaption, std::string(t)});
    if (!stop_caption_.empty() && t.ends_with(stop_caption_)) stop_ = true;
  }
  void SetStatusText(std::string_view t) override {
    events_.push_back({Event::kStatus, std::string(t)});
    if (!stop_status_.empty() && t.starts_with(stop_status_)) stop_ = true;
  }
  void SetBusy(bool b) override { events_.push_back({Event::kBusy, b ? "1" : "0"}); }
  void ShowMessage(std::string_view t) override { events_.push_back({Event::kMessage, std::string(t)}); }
  // Answered with what AnswerNext gave, in turn; Non once none is left.
  bool Ask(std::string_view t) override {
    events_.push_back({Event::kQuestion, std::string(t)});
    if (answers_.empty()) return false;
    const bool yes = answers_.front();
    answers_.erase(answers_.begin());
    return yes;
  }
  void AnswerNext(bool yes) { answers_.push_back(yes); }
  void Warn(std::string_view t) override { events_.push_back({Event::kWarning, std::string(t)}); }
  void Yield() override { events_.push_back({Event::kYield, ""}); }
  void ShowSummary(std::string_view t, std::string_view recent_page) override {
    events_.push_back({Event::kSummary, std::string(t)});
    recent_page_ = recent_page;
  }
  // The recent page the summary offered to open.
  const std::string& recent_page() const { return recent_page_; }
  bool StopRequested() override { return stop_; }

  // The user closes the status window as soon as the caption ends with
  // `caption`.
  void StopAtCaption(std::string caption) { stop_caption_ = std::move(caption); }
  // The user closes the status window as soon as the status line begins
  // with `status`.
  void StopAtStatus(std::string status) { stop_status_ = std::move(status); }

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
  std::vector<bool> answers_;
  std::string stop_caption_;
  std::string stop_status_;
  // Read by the run's readers while it is set; copied with the recorder.
  struct Flag {
    std::atomic<bool> on = false;
    Flag() = default;
    Flag(const Flag& other) : on(other.on.load()) {}
    Flag& operator=(const Flag& other) {
      on = other.on.load();
      return *this;
    }
    Flag& operator=(bool value) {
      on = value;
      return *this;
    }
    operator bool() const { return on.load(); }
  };
  Flag stop_;
  std::string recent_page_;
};

}  // namespace quorvo

#endif  // QUORVO_TESTING_RECORDING_WINDOW_SYSTEM_H_
