// A clock that always shows the same time, and only counts the time it is
// asked to wait, for tests.
#ifndef QUORVO_TESTING_FIXED_CLOCK_H_
#define QUORVO_TESTING_FIXED_CLOCK_H_

#include "platform/clock.h"

namespace quorvo {

class FixedClock : public Clock {
 public:
  explicit FixedClock(DateTime now) : now_(now) {}
  DateTime Now() override { return now_; }
  void Sleep(int milliseconds) override { slept_ += milliseconds; }

  // The milliseconds waited so far.
  long slept() const { return slept_; }

 private:
  DateTime now_;
  long slept_ = 0;
};

}  // namespace quorvo

#endif  // QUORVO_TESTING_FIXED_CLOCK_H_
