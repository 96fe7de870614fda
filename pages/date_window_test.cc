#include "pages/date_window.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvo {
namespace {

TEST(DateWindowTest, ReferenceDayAndWindow) {
  struct Case {
    DateTime now;
    DateTime start;  // of the four-day window
  } cases[] = {
      {{2024, 3, 6, 15, 0, 0}, {2024, 3, 2}},    // Wednesday: the Saturday before
      {{2024, 3, 7, 0, 0, 1}, {2024, 3, 3}},     // Thursday: the Sunday before
      {{2024, 3, 10, 12, 0, 0}, {2024, 3, 5}},   // Sunday: as on Saturday the 9th
      {{2024, 3, 11, 8, 0, 0}, {2024, 3, 5}},    // Monday: the same
      {{2024, 3, 9, 23, 59, 59}, {2024, 3, 5}},  // Saturday
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WindowStart(ReferenceDay(c.now), 4), c.start) << c.now.day;
  }
  EXPECT_EQ(WindowStart(ReferenceDay({2025, 1, 2, 10, 0, 0}), 300), (DateTime{2024, 3, 8}));
}

TEST(DateWindowTest, RowTest) {
  const DateTime start{2024, 3, 2};
  struct Case {
    const char* name;
    DateTime modified;
    bool listed;
  } cases[] = {
      // clang-format off
      {"page.htm", {2024, 3, 2, 0, 0, 0}, false},  // exactly at the start
      {"page.htm", {2024, 3, 2, 0, 0, 1}, true},
      {"page.htm", {2030, 1, 1}, true},            // the future is listed
      {"Copie de accueil.htm", {2024, 3, 5}, false},
      {"COPIE DE x.htm", {2024, 3, 5}, false},
      {"copie de x.htm", {2024, 3, 5}, false},
      {"Copie des pages.htm", {2024, 3, 5}, true},
      {"copie de.htm", {2024, 3, 5}, true},        // too short to match
      // clang-format on
  };
  for (const Case& c : cases) {
    PageRow row{std::string("C:\\site\\") + c.name, c.modified};
    EXPECT_EQ(RowListed(row, start), c.listed) << c.name << " " << c.modified.second;
  }
  EXPECT_FALSE(RowListed(PageRow{"C:\\x.htm", std::nullopt}, start));
}

}  // namespace
}  // namespace quorvo
