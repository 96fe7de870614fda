#include "walk/page_table.h"

#include <algorithm>
#include <cmath>

#include "util/text.h"

namespace quorvo {

int32_t SortedInsert(PageTable& table, const std::string& key, bool insert) {
  auto& rows = table.rows_;
  const int32_t n = table.size();
  auto cmp = [&](int32_t r) { return CompareCodeValue(rows[static_cast<size_t>(r)].path, key); };
  int32_t p;
  if (n == 0) {
    p = 1;
  } else if (n == 1) {
    p = cmp(1) < 0 ? 2 : 1;
  } else {
    int32_t lo = 1, hi = n, mid;
    int c;
    do {
      // The middle rounded to the nearest, an exact half to the even one.
      int64_t sum = static_cast<int64_t>(lo) + hi;
      mid = static_cast<int32_t>(sum / 2);
      if (sum % 2 != 0 && mid % 2 != 0) ++mid;
      c = cmp(mid);
      if (c > 0) {
        hi = mid;
      } else if (c < 0) {
        lo = mid;
      }
    } while (hi - lo >= 10 && c != 0);
    if (c == 0) {
      p = mid;
    } else {
      p = lo;
      while (cmp(p) < 0 && p < hi) ++p;
      if (p == hi && cmp(hi) < 0) p = hi + 1;
    }
  }
  if (p <= n && cmp(p) == 0) return p;
  if (!insert) return -1;
  rows.insert(rows.begin() + p, PageRow{key, std::nullopt});
  return p;
}

void PageTable::Assign(std::vector<PageRow> rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const PageRow& a, const PageRow& b) {
    return CompareCodeValue(a.path, b.path) < 0;
  });
  rows_.assign(1, PageRow{});
  rows_.reserve(rows.size() + 1);
  for (PageRow& r : rows) {
    if (rows_.size() > 1 && rows_.back().path == r.path) {
      rows_.back().modified = r.modified;  // a later insertion sets the date again
    } else {
      rows_.push_back(std::move(r));
    }
  }
}

void PageTable::Erase(const std::string& key) {
  int32_t r = SortedInsert(*this, key, false);
  if (r > 0) rows_.erase(rows_.begin() + r);
}

}  // namespace quorvo
