/*
 * Hands the calendar questions to the platform's local-time functions and takes waiting and
 * elapsed time from the C++ library, whose steady clock ignores changes to the date.
 */
#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace quorvo {

DateTime RealClock::Now() { return LocalDateTime(std::time(nullptr)); }

void RealClock::Sleep(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

int RealClock::UtcOffsetMinutes(const DateTime& local) { return LocalUtcOffsetMinutes(local); }

int64_t RealClock::SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace quorvo
