/*
 * Holds the page table to the behaviour of a set sorted by path, whether rows come one at a time
 * or in bulk, and after erasing. Each test fills its own table, so none depends on another.
 * One-by-one insertion serves as the reference for the bulk build.
 */
#include "walk/page_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "util/text.h"

namespace quorvo {
namespace {

std::vector<std::string> Keys(const PageTable& t) {
  std::vector<std::string> keys;
  for (int32_t r = 1; r <= t.size(); ++r) keys.push_back(t.row(r).path);
  return keys;
}

TEST(PageTableTest, InsertAndLookUp) {
  PageTable t;
  EXPECT_EQ(t.size(), 0);
  EXPECT_EQ(SortedInsert(t, "b", true), 1);
  EXPECT_FALSE(t.row(1).modified);
  EXPECT_EQ(SortedInsert(t, "a", true), 1);
  EXPECT_EQ(Keys(t), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(SortedInsert(t, "c", true), 3);
  EXPECT_EQ(SortedInsert(t, "b", true), 2);  // present: nothing added
  EXPECT_EQ(t.size(), 3);
  EXPECT_EQ(SortedInsert(t, "bb", false), -1);
  EXPECT_EQ(SortedInsert(t, "c", false), 3);
  EXPECT_EQ(t.size(), 3);
}

// A row's number moves when a row goes in before it; its serial never does,
// and no serial is given twice, an erased row's included.
TEST(PageTableTest, SerialsStayWhereRowsMove) {
  PageTable t;
  // Given out of order, the rows are sorted before they are numbered, so a gets serial 1 and c
  // gets 2.
  t.Assign({PageRow{"c", std::nullopt}, PageRow{"a", std::nullopt}});
  EXPECT_EQ(t.row(FindRow(t, "a")).serial, 1);
  EXPECT_EQ(t.row(FindRow(t, "c")).serial, 2);
  ASSERT_EQ(SortedInsert(t, "b", true), 2);
  EXPECT_EQ(t.row(2).serial, 3);
  EXPECT_EQ(t.row(3).serial, 2);  // c moved down, its serial with it
  t.Erase("b");
  // b took serial 3, and erasing it does not turn the counter back from 4.
  EXPECT_EQ(t.row(SortedInsert(t, "bb", true)).serial, 4);
  EXPECT_EQ(t.last_serial(), 4);
}

TEST(PageTableTest, CodeValueOrderOfPaths) {
  PageTable t;
  for (const char* k : {"d\\suba.htm", "d\\sub\\x.htm", "d\\page.htm", "d\\Page.htm", "d\\a.htm", "d\\Z.htm",
                        "d\\sub2.htm", "d\\\xE9.htm", "d\\\x8C.htm"}) {
    SortedInsert(t, k, true);
  }
  // The digit 2 (0x32) sorts before the backslash (0x5C), and that before a (0x61), which places
  // sub2, sub and suba. Byte 8C goes last although it is below E9: characters are compared, U+0152
  // after U+00E9, not bytes.
  EXPECT_EQ(Keys(t), (std::vector<std::string>{"d\\Page.htm", "d\\Z.htm", "d\\a.htm", "d\\page.htm", "d\\sub2.htm",
                                               "d\\sub\\x.htm", "d\\suba.htm", "d\\\xE9.htm", "d\\\x8C.htm"}));
}

TEST(PageTableTest, ManyKeysInAnyOrderEndSortedAndUnique) {
  std::mt19937 rng(7);
  std::vector<std::string> keys;
  // 700 draws from 500 values must repeat at least 200 times, so duplicates are sure to occur.
  for (int i = 0; i < 700; ++i) keys.push_back("k" + std::to_string(rng() % 500));
  PageTable inserted;
  for (const std::string& k : keys) {
    int32_t r = SortedInsert(inserted, k, true);
    ASSERT_EQ(inserted.row(r).path, k);
  }
  for (int32_t r = 2; r <= inserted.size(); ++r) {
    ASSERT_LT(CompareCodeValue(inserted.row(r - 1).path, inserted.row(r).path), 0);
  }
  // Building in one go gives the same table, the last date of a key kept.
  std::vector<PageRow> rows;
  for (size_t i = 0; i < keys.size(); ++i) {
    rows.push_back(PageRow{keys[i], DateTime{2000, 1, 1, 0, 0, static_cast<int>(i % 60)}});
  }
  PageTable assigned;
  assigned.Assign(rows);
  EXPECT_EQ(Keys(assigned), Keys(inserted));
  int32_t r = SortedInsert(assigned, keys.back(), false);
  // The last key drawn is its path's last occurrence, index 699, so the date kept has 699 % 60 =
  // 39 seconds.
  EXPECT_EQ(assigned.row(r).modified->second, static_cast<int>((keys.size() - 1) % 60));
}

TEST(PageTableTest, EraseAndClear) {
  PageTable t;
  t.Assign({{"b", {}}, {"a", {}}, {"c", {}}});
  t.Erase("b");
  // An absent key leaves the table as it was.
  t.Erase("zz");
  EXPECT_EQ(Keys(t), (std::vector<std::string>{"a", "c"}));
  t.Clear();
  EXPECT_EQ(t.size(), 0);
}

}  // namespace
}  // namespace quorvo
