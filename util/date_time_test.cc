/*
 * Checks the date arithmetic and both text forms against fixed dates, with steps back over a leap
 * day and a year's end.
 */
#include "util/date_time.h"

#include <gtest/gtest.h>

#include "util/encoding.h"

namespace quorvo {
namespace {

TEST(DateTimeTest, CalendarArithmetic) {
  EXPECT_EQ(DayOfWeek({2026, 12, 13}), 0);  // a Sunday
  EXPECT_EQ(DayOfWeek({2024, 3, 5}), 2);    // a Tuesday
  EXPECT_EQ(AddDays({2024, 3, 1, 12, 30, 5}, -1), (DateTime{2024, 2, 29, 12, 30, 5}));
  // 2 January less 300 days is 298 before the end of 2024: day 68 of 366, 8 March.
  EXPECT_EQ(AddDays({2025, 1, 2}, -300), (DateTime{2024, 3, 8}));
  EXPECT_EQ(CivilFromDays(DaysFromCivil(1999, 12, 31)), (DateTime{1999, 12, 31}));
}

TEST(DateTimeTest, Formats) {
  EXPECT_EQ(FormatShortDate({2024, 3, 5}), "05.03.24");
  EXPECT_EQ(FormatShortDate({2025, 1, 2}), "02.01.25");
  EXPECT_EQ(FormatUpdateTime({2024, 3, 5, 9, 7}), Cp1252Literal("5.3.24 à 9:07"));
  EXPECT_EQ(FormatUpdateTime({2024, 12, 31, 23, 45}), Cp1252Literal("31.12.24 à 23:45"));
}

}  // namespace
}  // namespace quorvo
