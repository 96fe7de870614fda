#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace quorvo {

DateTime LocalDateTime(std::time_t t) {
  struct tm tm {};
  localtime_r(&t, &tm);
  DateTime d;
  d.year = tm.tm_year + 1900;
  d.month = tm.tm_mon + 1;
  d.day = tm.tm_mday;
  d.hour = tm.tm_hour;
  d.minute = tm.tm_min;
  d.second = tm.tm_sec;
  return d;
}

DateTime RealClock::Now() { return LocalDateTime(std::time(nullptr)); }

void RealClock::Sleep(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

int64_t RealClock::SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace quorvo
