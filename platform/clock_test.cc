/*
 * Checks the offsets from UTC, asked by local date and by moment, in named time zones. Each test
 * sets the zone of the whole process through InZone, so a conversion sees the zone set last. On
 * Windows no test is built.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

namespace quorvo {
namespace {

#ifndef _WIN32
// The zone for one test, the previous one back after it.
class InZone {
 public:
  explicit InZone(const char* zone) {
    const char* before = std::getenv("TZ");
    had_ = before != nullptr;
    // Copied, since the setenv below may invalidate what getenv pointed to.
    if (had_) before_ = before;
    setenv("TZ", zone, 1);
    // localtime_r need not look at TZ again by itself; tzset makes the new zone count.
    tzset();
  }
  ~InZone() {
    if (had_) {
      setenv("TZ", before_.c_str(), 1);
    } else {
      // An unset TZ is not the same as an empty one, hence had_.
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  bool had_ = false;
  std::string before_;
};

TEST(ClockTest, TheOffsetIsThatOfTheDateAsked) {
  const InZone paris("Europe/Paris");
  EXPECT_EQ(LocalUtcOffsetMinutes(DateTime{2024, 1, 15, 12, 0, 0}), 60);
  EXPECT_EQ(LocalUtcOffsetMinutes(DateTime{2024, 7, 1, 12, 0, 0}), 120);
  // Each InZone saves the zone before it and the last made is destroyed first: UTC gives way to
  // Kolkata, then Paris, then the original.
  const InZone kolkata("Asia/Kolkata");
  EXPECT_EQ(LocalUtcOffsetMinutes(DateTime{2024, 7, 1, 12, 0, 0}), 330);
  const InZone utc("UTC");
  EXPECT_EQ(RealClock().UtcOffsetMinutes(DateTime{2024, 7, 1, 12, 0, 0}), 0);
}

// 2026-10-25 in Paris: 02:30 local comes twice, at 00:30 UTC (summer time,
// +02:00) and at 01:30 UTC (winter time, +01:00); a moment tells them apart.
TEST(ClockTest, TheOffsetOfAMomentIsTheOneInForceThen) {
  const InZone paris("Europe/Paris");
  RealClock clock;
  struct Case {
    const char* name;
    int64_t utc_seconds;
    DateTime local;
    int offset;
  } cases[] = {
      {"the repeated hour, first time", 1792888200, DateTime{2026, 10, 25, 2, 30, 0}, 120},
      {"the repeated hour, second time", 1792891800, DateTime{2026, 10, 25, 2, 30, 0}, 60},
      {"summer", 1719835200, DateTime{2024, 7, 1, 14, 0, 0}, 120},
      {"winter", 1705320000, DateTime{2024, 1, 15, 13, 0, 0}, 60},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LocalDateTime(static_cast<std::time_t>(c.utc_seconds)), c.local) << c.name;
    EXPECT_EQ(clock.UtcOffsetMinutesAt(c.utc_seconds), c.offset) << c.name;
  }
  const InZone kolkata("Asia/Kolkata");
  EXPECT_EQ(clock.UtcOffsetMinutesAt(1719835200), 330);
}
#endif

}  // namespace
}  // namespace quorvo
