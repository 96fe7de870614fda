// The table of found pages: one row per page, strictly ascending by full path
// in code-value order (util/text.h), row 0 reserved. A row's number moves
// when a row is inserted before it; its serial never does.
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
  // Given by the table when the row is made (from 1, never given twice by
  // one table, whatever rows are inserted or erased after): what keeps a
  // page's place in what other modules hold of it (pages/page_texts.h).
  int32_t serial = 0;
  // The moment of `modified`, in nanoseconds since 1970 (UTC), as the walk's
  // listing gave it: what tells its offset from UTC; 0 when unknown.
  int64_t modified_ns = 0;
};

// The identity of a page from its listing; never 0.
uint64_t PageIdentity(const EntryInfo& info);

class PageTable {
 public:
  PageTable() { Clear(); }

  // Back to row 0 alone.
  void Clear() {
    rows_.assign(1, PageRow{});
    next_serial_ = 1;
  }

  // N, the highest row number; 0 for an empty table.
  int32_t size() const { return static_cast<int32_t>(rows_.size() - 1); }

  // Row r, 1 <= r <= size() (row 0 is the reserved empty row).
  const PageRow& row(int32_t r) const { return rows_[static_cast<size_t>(r)]; }
  PageRow& row(int32_t r) { return rows_[static_cast<size_t>(r)]; }

  // Replaces the rows by `rows` in key order, keeping one row per key with the
  // date of its last occurrence: the table that inserting them one by one with
  // SortedInsert and setting each date gives, built in N log N. The rows'
  // serials are then their numbers.
  void Assign(std::vector<PageRow> rows);

  // The highest serial given; each row's serial is at most this.
  int32_t last_serial() const { return next_serial_ - 1; }

  // Drops the row holding `key`, if there is one.
  void Erase(const std::string& key);

  // The row where `key` is or would go, from 1 to size() + 1.
  int32_t Position(const std::string& key) const;

 private:
  // Each row's serial its number, the next one after the last.
  void NumberSerials();
  friend int32_t SortedInsert(PageTable& table, const std::string& key, bool insert);
  std::vector<PageRow> rows_;
  int32_t next_serial_ = 1;
};

// Finds `key`; when it is absent and `insert` is true, adds it at its place
// (later rows move down one) with an empty date and the next serial. Returns the key's row, or -1
// when it is absent and `insert` is false.
int32_t SortedInsert(PageTable& table, const std::string& key, bool insert);

// The row holding `key`, or -1 when there is none; the table is unchanged.
int32_t FindRow(const PageTable& table, const std::string& key);

}  // namespace quorvo

#endif  // QUORVO_WALK_PAGE_TABLE_H_
