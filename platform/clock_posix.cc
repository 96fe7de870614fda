// The POSIX form of the local date: the C library's, TZ honoured.
#include <ctime>

#include "platform/clock.h"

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

}  // namespace quorvo
