// Local calendar date-times to the second, as the clock and the file system
// give them. No time zone is attached: arithmetic is on calendar days.
#ifndef QUORVO_UTIL_DATE_TIME_H_
#define QUORVO_UTIL_DATE_TIME_H_

#include <compare>
#include <cstdint>
#include <string>

namespace quorvo {

struct DateTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;   // 0..23
  int minute = 0;
  int second = 0;

  auto operator<=>(const DateTime&) const = default;
};

// Days since 1970-01-01 of a calendar date (proleptic Gregorian).
int64_t DaysFromCivil(int year, int month, int day);
// The calendar date of a day number; the time of day is midnight.
DateTime CivilFromDays(int64_t days);

// 0 for Sunday, 1 for Monday ... 6 for Saturday.
int DayOfWeek(const DateTime& t);

// The same time of day `days` calendar days later (earlier when negative).
DateTime AddDays(const DateTime& t, int64_t days);

// The seconds from `from` to `to` (negative when `to` comes first).
int64_t SecondsBetween(const DateTime& from, const DateTime& to);

// Midnight at the start of the day of `t`.
DateTime StartOfDay(const DateTime& t);

// "dd.mm.yy": 5 March 2024 gives 05.03.24.
std::string FormatShortDate(const DateTime& t);

// "d.m.yy à h:mm" in Windows-1252: 5 March 2024 at 09:07 gives 5.3.24 à 9:07.
std::string FormatUpdateTime(const DateTime& t);

}  // namespace quorvo

#endif  // QUORVO_UTIL_DATE_TIME_H_
