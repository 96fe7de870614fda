/*
 * Words a stage's progress in French and puts it on the status line at a limited rate. Step and
 * Show both take the mutex and go through ShowHeld, which drops an update that comes too soon and
 * otherwise has ProgressText give the count and the time left, reckoned from the time since
 * construction.
 */
#include "platform/progress.h"

namespace quorvo {

std::string FrenchCount(int64_t n) {
  const bool negative = n < 0;
  std::string digits = std::to_string(negative ? -n : n);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A break goes where the digits left are a multiple of three: in 12345, before index 2 only.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += '\xA0';
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

std::string DurationText(int64_t seconds) {
  if (seconds < 0) seconds = 0;
  auto two = [](int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  if (seconds < 60) return std::to_string(seconds) + " s";
  if (seconds < 3600) return std::to_string(seconds / 60) + " min " + two(seconds % 60) + " s";
  return std::to_string(seconds / 3600) + " h " + two(seconds / 60 % 60) + " min";
}

std::string ProgressText(std::string_view what, int64_t done, int64_t total, int64_t elapsed_ns) {
  std::string text = std::string(what) + " : " + FrenchCount(done) + " / " + FrenchCount(total);
  constexpr int64_t kShowLeftAfterNs = 3'000'000'000;
  if (elapsed_ns >= kShowLeftAfterNs && done > 0 && done < total) {
    const double per_item = static_cast<double>(elapsed_ns) / static_cast<double>(done);
    // 100 of 400 done in 5 s is 0.05 s each, so the 300 left give 15 s; the 0.5 rounds to the
    // nearest second.
    const auto left = static_cast<int64_t>(per_item * static_cast<double>(total - done) / 1e9 + 0.5);
    text += " ; reste environ " + DurationText(left);
  }
  return text;
}

ProgressLine::ProgressLine(Clock& clock, WindowSystem& ui, std::string what, int64_t total)
    : clock_(clock), ui_(ui), what_(std::move(what)), total_(total), start_ns_(clock.SteadyNs()) {}

void ProgressLine::Step() {
  std::lock_guard<std::mutex> hold(mutex_);
  ShowHeld(++done_);
}

void ProgressLine::Show(int64_t done) {
  std::lock_guard<std::mutex> hold(mutex_);
  done_ = done;
  ShowHeld(done);
}

void ProgressLine::ShowHeld(int64_t done) {
  constexpr int64_t kEveryNs = 100'000'000;
  const int64_t now = clock_.SteadyNs();
  if (shown_ && done < total_ && now - shown_ns_ < kEveryNs) return;
  shown_ = true;
  shown_ns_ = now;
  ui_.SetStatusText(ProgressText(what_, done, total_, now - start_ns_));
}

}  // namespace quorvo
