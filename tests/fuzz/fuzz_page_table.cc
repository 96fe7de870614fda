// Any keys, in any order: SortedInsert gives the rows of a sorted set, finds
// each key where it is, and agrees with building the table in one go.
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "util/text.h"
#include "walk/page_table.h"

namespace {

struct CodeValueLess {
  bool operator()(const std::string& a, const std::string& b) const { return quorvo::CompareCodeValue(a, b) < 0; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size) {
  std::vector<std::string> keys(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') {
      keys.emplace_back();
    } else {
      keys.back().push_back(static_cast<char>(data[i]));
    }
  }
  quorvo::PageTable table;
  std::set<std::string, CodeValueLess> model;
  std::vector<quorvo::PageRow> rows;
  for (const std::string& key : keys) {
    const bool present = model.count(key) != 0;
    if ((quorvo::SortedInsert(table, key, false) == -1) == present) std::abort();
    int32_t row = quorvo::SortedInsert(table, key, true);
    if (row < 1 || row > table.size() || table.row(row).path != key) std::abort();
    model.insert(key);
    rows.push_back(quorvo::PageRow{key, std::nullopt});
  }
  if (table.size() != static_cast<int32_t>(model.size())) std::abort();
  int32_t r = 1;
  for (const std::string& key : model) {
    if (table.row(r++).path != key) std::abort();
  }
  quorvo::PageTable assigned;
  assigned.Assign(rows);
  for (int32_t i = 1; i <= table.size(); ++i) {
    if (assigned.row(i).path != table.row(i).path) std::abort();
  }
  return 0;
}
