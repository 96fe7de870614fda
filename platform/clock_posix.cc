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

int LocalUtcOffsetMinutes(const DateTime& local) {
  struct tm tm {};
  tm.tm_year = local.year - 1900;
  tm.tm_mon = local.month - 1;
  tm.tm_mday = local.day;
  tm.tm_hour = local.hour;
  tm.tm_min = local.minute;
  tm.tm_sec = local.second;
  tm.tm_isdst = -1;  // as the rules of that day say
  const std::time_t t = std::mktime(&tm);
  if (t == static_cast<std::time_t>(-1)) return 0;
  struct tm back {};
  localtime_r(&t, &back);
  return static_cast<int>(back.tm_gmtoff / 60);
}

}  // namespace quorvo
