/*
 * Answers RealClock from the host: dates and offsets through the free functions that clock.h
 * declares, waits and steady counts from the standard library.
 */
#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace quorvo {

DateTime RealClock::Now() { return LocalDateTime(std::time(nullptr)); }

void RealClock::Sleep(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

int RealClock::UtcOffsetMinutes(const DateTime& local) { return LocalUtcOffsetMinutes(local); }

int RealClock::UtcOffsetMinutesAt(int64_t utc_seconds) {
  return LocalUtcOffsetMinutesAt(static_cast<std::time_t>(utc_seconds));
}

int LocalUtcOffsetMinutesAt(std::time_t t) {
  const DateTime local = LocalDateTime(t);
  // The local date is counted as if it were UTC, so the difference is the offset: 14:00 in Paris
  // against 12:00 UTC gives 7200 / 60 = 120.
  const int64_t local_seconds =
      DaysFromCivil(local.year, local.month, local.day) * 86400 + local.hour * 3600 + local.minute * 60 + local.second;
  return static_cast<int>((local_seconds - static_cast<int64_t>(t)) / 60);
}

int64_t RealClock::SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace quorvo
