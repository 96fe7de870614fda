/*
 * Checks, off Windows, that the UTC offset follows the date and zone asked about, by switching the
 * process's TZ variable for the length of a test.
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
    // Copied, since the setenv below may invalidate the text getenv returned.
    if (had_) before_ = before;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~InZone() {
    if (had_) {
      setenv("TZ", before_.c_str(), 1);
    } else {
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
  // Zones nest: destroyed in reverse order, each object puts back the one set before it.
  const InZone kolkata("Asia/Kolkata");
  EXPECT_EQ(LocalUtcOffsetMinutes(DateTime{2024, 7, 1, 12, 0, 0}), 330);
  const InZone utc("UTC");
  EXPECT_EQ(RealClock().UtcOffsetMinutes(DateTime{2024, 7, 1, 12, 0, 0}), 0);
}
#endif

}  // namespace
}  // namespace quorvo
