#include "walk/page_table.h"

#include <algorithm>

#include "util/text.h"

namespace quorvo {

int32_t PageTable::Position(const std::string& key) const {
  const int32_t n = size();
  auto cmp = [&](int32_t r) { return CompareCodeValue(rows_[static_cast<size_t>(r)].path, key); };
  if (n == 0) return 1;
  if (n == 1) return cmp(1) < 0 ? 2 : 1;
  // A bisection down to fewer than 10 rows, then a step-by-step scan of them.
  // std::lower_bound would give the same row; this probe order is the one the
  // table is documented with, and the fuzz target and the table tests hold it
  // to the sorted-set behaviour. The scan of a range this short costs no more
  // than the probes it saves.
  int32_t lo = 1, hi = n, mid;
  int c;
  do {
    // The middle rounded to the nearest, an exact half to the even one.
    const int64_t sum = static_cast<int64_t>(lo) + hi;
    mid = static_cast<int32_t>(sum / 2);
    if (sum % 2 != 0 && mid % 2 != 0) ++mid;
    c = cmp(mid);
    if (c > 0) {
      hi = mid;
    } else if (c < 0) {
      lo = mid;
    }
  } while (hi - lo >= 10 && c != 0);
  if (c == 0) return mid;
  int32_t p = lo;
  while (cmp(p) < 0 && p < hi) ++p;
  if (p == hi && cmp(hi) < 0) p = hi + 1;
  return p;
}

int32_t SortedInsert(PageTable& table, const std::string& key, bool insert) {
  const int32_t p = table.Position(key);
  if (p <= table.size() && table.row(p).path == key) return p;
  if (!insert) return -1;
  PageRow row{key, std::nullopt};
  row.serial = table.next_serial_;
  table.rows_.insert(table.rows_.begin() + p, std::move(row));
  ++table.next_serial_;
  return p;
}

uint64_t PageIdentity(const EntryInfo& info) {
  // The five numbers, their bytes lowest first.
  char bytes[40];
  size_t at = 0;
  for (const uint64_t value : {info.device, info.inode, info.size, static_cast<uint64_t>(info.modified_ns),
                               static_cast<uint64_t>(info.changed_ns)}) {
    for (int shift = 0; shift < 64; shift += 8) bytes[at++] = static_cast<char>((value >> shift) & 0xff);
  }
  const uint64_t hash = Fnv1a(std::string_view(bytes, sizeof bytes));
  return hash == 0 ? 1 : hash;
}

int32_t FindRow(const PageTable& table, const std::string& key) {
  const int32_t p = table.Position(key);
  return p <= table.size() && table.row(p).path == key ? p : -1;
}

void PageTable::Assign(std::vector<PageRow> rows) {
  // Rows given in key order, as a walk gives them, are taken as they are.
  bool ascending = true;
  for (size_t i = 1; i < rows.size() && ascending; ++i) {
    ascending = CompareCodeValue(rows[i - 1].path, rows[i].path) < 0;
  }
  if (ascending) {
    rows.insert(rows.begin(), PageRow{});  // in place when there is room for it
    rows_ = std::move(rows);
    NumberSerials();
    return;
  }
  // The rows' numbers are sorted, not the rows: less to move, and no second
  // copy of the table; the same key keeps its order of insertion.
  std::vector<uint32_t> order(rows.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&rows](uint32_t a, uint32_t b) {
    const int c = CompareCodeValue(rows[a].path, rows[b].path);
    return c < 0 || (c == 0 && a < b);
  });
  rows_.assign(1, PageRow{});
  rows_.reserve(rows.size() + 1);
  for (const uint32_t i : order) {
    PageRow& r = rows[i];
    if (rows_.size() > 1 && rows_.back().path == r.path) {
      rows_.back().modified = r.modified;  // a later insertion sets the date again
      rows_.back().modified_ns = r.modified_ns;
    } else {
      rows_.push_back(std::move(r));
    }
  }
  NumberSerials();
}

void PageTable::NumberSerials() {
  for (size_t r = 0; r < rows_.size(); ++r) rows_[r].serial = static_cast<int32_t>(r);
  next_serial_ = static_cast<int32_t>(rows_.size());
}

void PageTable::Erase(const std::string& key) {
  const int32_t r = FindRow(*this, key);
  if (r > 0) rows_.erase(rows_.begin() + r);
}

}  // namespace quorvo
