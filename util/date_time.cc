/*
 * Does calendar arithmetic by turning a date into a count of days and back, so that steps,
 * weekdays and differences become integer sums. Both directions count years from 1 March, which
 * puts the leap day last. No field is checked for its range.
 */
#include "util/date_time.h"

#include <cstdio>

#include "util/encoding.h"

namespace quorvo {

int64_t DaysFromCivil(int year, int month, int day) {
  // January and February count in the year before: 2024-02-29 is day 365, counted from 0, of 2023.
  int64_t y = year - (month <= 2 ? 1 : 0);
  int64_t era = (y >= 0 ? y : y - 399) / 400;
  int64_t yoe = y - era * 400;
  int64_t mp = (month + 9) % 12;
  // The first term is the days before month mp: 0 for March, 31 for April, 61 for May.
  int64_t doy = (153 * mp + 2) / 5 + day - 1;
  int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

DateTime CivilFromDays(int64_t z) {
  z += 719468;
  int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  int64_t doe = z - era * 146097;
  // Takes the leap days out before dividing: doe 1460, a leap day, gives 1459 / 365 = 3, not 4.
  int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  int64_t mp = (5 * doy + 2) / 153;
  DateTime t;
  t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2 ? 1 : 0));
  return t;
}

int DayOfWeek(const DateTime& t) {
  int64_t days = DaysFromCivil(t.year, t.month, t.day);
  // The remainder is negative before 1970: day -5 gives -1, then 6, a Saturday.
  int64_t w = (days + 4) % 7;  // 1970-01-01 was a Thursday
  return static_cast<int>(w < 0 ? w + 7 : w);
}

DateTime AddDays(const DateTime& t, int64_t days) {
  DateTime r = CivilFromDays(DaysFromCivil(t.year, t.month, t.day) + days);
  r.hour = t.hour;
  r.minute = t.minute;
  r.second = t.second;
  return r;
}

DateTime StartOfDay(const DateTime& t) {
  DateTime r = t;
  r.hour = r.minute = r.second = 0;
  return r;
}

std::string FormatShortDate(const DateTime& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%02d", t.day, t.month, ((t.year % 100) + 100) % 100);
  return buf;
}

std::string FormatUpdateTime(const DateTime& t) {
  char date[32], time[32];
  std::snprintf(date, sizeof date, "%d.%d.%02d", t.day, t.month, ((t.year % 100) + 100) % 100);
  std::snprintf(time, sizeof time, "%d:%02d", t.hour, t.minute);
  return std::string(date) + Cp1252Literal(" à ") + time;
}

int64_t SecondsBetween(const DateTime& from, const DateTime& to) {
  auto seconds = [](const DateTime& t) {
    return DaysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
  };
  return seconds(to) - seconds(from);
}

}  // namespace quorvo
