// A clock that always shows the same time, for tests.
#ifndef QUORVO_TESTING_FIXED_CLOCK_H_
#define QUORVO_TESTING_FIXED_CLOCK_H_

#include "platform/clock.h"

namespace quorvo {

class FixedClock : public Clock {
 public:
  explicit FixedClock(DateTime now) : now_(now) {}
  DateTime Now() override { return now_; }

 private:
  DateTime now_;
};

}  // namespace quorvo

#endif  // QUORVO_TESTING_FIXED_CLOCK_H_
