// The table of found pages: one row per page, strictly ascending by full path
// in code-value order (util/text.h), row 0 reserved.
#ifndef QUORVO_WALK_PAGE_TABLE_H_
#define QUORVO_WALK_PAGE_TABLE_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "util/date_time.h"

namespace quorvo {

struct PageRow {
  std::string path;                  // the key: directory, "\" and file name
  std::optional<DateTime> modified;  // empty until the walk sets it
  // The page's identity as the walk's listing gave it (device, inode, size,
  // times, folded into one number; 0 when unknown), and the later of its
  // two change times, in nanoseconds: what tells a cached title still true.
  uint64_t identity = 0;
  int64_t changed_ns = 0;
};

// The identity of a page from its listing; never 0.
uint64_t PageIdentity(const EntryInfo& info);

class PageTable {
 public:
  PageTable() { Clear(); }

  // Back to row 0 alone.
  void Clear() { rows_.assign(1, PageRow{}); }

  // N, the highest row number; 0 for an empty table.
  int32_t size() const { return static_cast<int32_t>(rows_.size() - 1); }

  // Row r, 1 <= r <= size() (row 0 is the reserved empty row).
  const PageRow& row(int32_t r) const { return rows_[static_cast<size_t>(r)]; }
  PageRow& row(int32_t r) { return rows_[static_cast<size_t>(r)]; }

  // Replaces the rows by `rows` in key order, keeping one row per key with the
  // date of its last occurrence: the table that inserting them one by one with
  // SortedInsert and setting each date gives, built in N log N.
  void Assign(std::vector<PageRow> rows);

  // Drops the row holding `key`, if there is one.
  void Erase(const std::string& key);

  // The row where `key` is or would go, from 1 to size() + 1.
  int32_t Position(const std::string& key) const;

 private:
  friend int32_t SortedInsert(PageTable& table, const std::string& key, bool insert);
  std::vector<PageRow> rows_;
};

// Finds `key`; when it is absent and `insert` is true, adds it at its place
// (later rows move down one) with an empty date. Returns the key's row, or -1
// when it is absent and `insert` is false.
int32_t SortedInsert(PageTable& table, const std::string& key, bool insert);

// The row holding `key`, or -1 when there is none; the table is unchanged.
int32_t FindRow(const PageTable& table, const std::string& key);

}  // namespace quorvo

#endif  // QUORVO_WALK_PAGE_TABLE_H_
