// The clock: the current local date and time.
#ifndef QUORVO_PLATFORM_CLOCK_H_
#define QUORVO_PLATFORM_CLOCK_H_

#include "util/date_time.h"

namespace quorvo {

class Clock {
 public:
  virtual ~Clock() = default;
  // The current local date-time, to the second; the time zone is the host's
  // (TZ honoured).
  virtual DateTime Now() = 0;
};

class RealClock : public Clock {
 public:
  DateTime Now() override;
};

// A clock that shows a fixed time until it is set again.
class FixedClock : public Clock {
 public:
  explicit FixedClock(DateTime now) : now_(now) {}
  DateTime Now() override { return now_; }
  void Set(DateTime now) { now_ = now; }

 private:
  DateTime now_;
};

}  // namespace quorvo

#endif  // QUORVO_PLATFORM_CLOCK_H_
