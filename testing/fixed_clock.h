// A clock that always shows the same time, and only counts the time it is
// asked to wait, for tests. Its steady count moves by what it waited, and by
// a step each time it is read, as long work would move it.
#ifndef QUORVO_TESTING_FIXED_CLOCK_H_
#define QUORVO_TESTING_FIXED_CLOCK_H_

#include <atomic>

#include "platform/clock.h"

namespace quorvo {

class FixedClock : public Clock {
 public:
  explicit FixedClock(DateTime now) : now_(now) {}
  DateTime Now() override { return now_; }
  void Sleep(int milliseconds) override { slept_ += milliseconds; }
  int64_t SteadyNs() override { return steady_ns_.fetch_add(step_ns_) + step_ns_ + slept_ * 1'000'000; }
  int UtcOffsetMinutes(const DateTime&) override { return offset_minutes_; }
  int UtcOffsetMinutesAt(int64_t) override { return offset_minutes_; }
  void set_steady_step(int64_t ns) { step_ns_ = ns; }
  void set_utc_offset_minutes(int minutes) { offset_minutes_ = minutes; }

  // The milliseconds waited so far.
  long slept() const { return slept_; }

 private:
  DateTime now_;
  std::atomic<long> slept_ = 0;
  std::atomic<int64_t> steady_ns_ = 0;  // read by the readers' threads too
  int64_t step_ns_ = 0;
  int offset_minutes_ = 0;
};

}  // namespace quorvo

#endif  // QUORVO_TESTING_FIXED_CLOCK_H_
