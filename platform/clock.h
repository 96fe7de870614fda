// The clock: the current local date and time.
#ifndef QUORVO_PLATFORM_CLOCK_H_
#define QUORVO_PLATFORM_CLOCK_H_

#include <cstdint>
#include <ctime>

#include "util/date_time.h"

namespace quorvo {

class Clock {
 public:
  virtual ~Clock() = default;
  // The current local date-time, to the second; the time zone is the host's
  // (TZ honoured).
  virtual DateTime Now() = 0;
  // Waits `milliseconds` of real time, whatever the clock shows.
  virtual void Sleep(int milliseconds) = 0;
  // Nanoseconds from some fixed moment, counted steadily: how long something
  // took, whatever was done to the date meanwhile. From any thread.
  virtual int64_t SteadyNs() = 0;
  // The host's offset from UTC, in minutes east, at the local date-time
  // `local` (a summer date has its summer offset, whenever it is asked).
  virtual int UtcOffsetMinutes(const DateTime& local) = 0;
  // The host's offset from UTC, in minutes east, at the moment `utc_seconds`
  // seconds after 1970-01-01 UTC: the one in force then, even in the hour an
  // autumn change of time repeats, where a local date-time names two moments.
  virtual int UtcOffsetMinutesAt(int64_t utc_seconds) = 0;
};

class RealClock : public Clock {
 public:
  DateTime Now() override;
  void Sleep(int milliseconds) override;
  int64_t SteadyNs() override;
  int UtcOffsetMinutes(const DateTime& local) override;
  int UtcOffsetMinutesAt(int64_t utc_seconds) override;
};

// The host's local date-time of a moment in seconds since the epoch, as the
// clock and the file dates both give it.
DateTime LocalDateTime(std::time_t t);

// The host's offset from UTC at a local date-time, in minutes east; 0 when
// the date cannot be placed.
int LocalUtcOffsetMinutes(const DateTime& local);

// The host's offset from UTC at the moment `t`, in minutes east: how far its
// local date-time (LocalDateTime) is from the UTC one.
int LocalUtcOffsetMinutesAt(std::time_t t);

}  // namespace quorvo

#endif  // QUORVO_PLATFORM_CLOCK_H_
