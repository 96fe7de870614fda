// The Windows form of the clock. A date is converted with the rules of its own
// day: a summer date keeps its summer offset when read in winter.
#include <windows.h>

#include "platform/clock.h"

namespace quorvo {

DateTime LocalDateTime(std::time_t t) {
  // 100-nanosecond ticks from 1601.
  const int64_t ticks = static_cast<int64_t>(t) * 10000000 + 116444736000000000LL;
  FILETIME file_time{static_cast<DWORD>(ticks & 0xFFFFFFFF), static_cast<DWORD>(ticks >> 32)};
  SYSTEMTIME utc;
  SYSTEMTIME local;
  if (ticks < 0 || !::FileTimeToSystemTime(&file_time, &utc) ||
      !::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local)) {
    return DateTime{1970, 1, 1};
  }
  return DateTime{local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond};
}

int LocalUtcOffsetMinutes(const DateTime& local) {
  SYSTEMTIME at{static_cast<WORD>(local.year), static_cast<WORD>(local.month), 0, static_cast<WORD>(local.day),
                static_cast<WORD>(local.hour), static_cast<WORD>(local.minute), static_cast<WORD>(local.second), 0};
  SYSTEMTIME utc;
  FILETIME local_time;
  FILETIME utc_time;
  if (!::TzSpecificLocalTimeToSystemTime(nullptr, &at, &utc) || !::SystemTimeToFileTime(&at, &local_time) ||
      !::SystemTimeToFileTime(&utc, &utc_time)) {
    return 0;
  }
  const auto ticks = [](const FILETIME& f) {
    return static_cast<int64_t>((static_cast<uint64_t>(f.dwHighDateTime) << 32) | f.dwLowDateTime);
  };
  return static_cast<int>((ticks(local_time) - ticks(utc_time)) / (60LL * 10000000));
}

}  // namespace quorvo
