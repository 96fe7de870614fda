#include "pages/date_window.h"

#include <string_view>

#include "util/text.h"

namespace quorvo {

DateTime ReferenceDay(const DateTime& now) {
  int dow = DayOfWeek(now);
  DateTime day = now;
  if (dow == 0) day = AddDays(now, -1);
  if (dow == 1) day = AddDays(now, -2);
  return StartOfDay(day);
}

DateTime WindowStart(const DateTime& reference_day, int days) { return AddDays(StartOfDay(reference_day), -days); }

bool RowListed(const PageRow& row, const DateTime& window_start) {
  // The date first: most rows of a large site fall outside a window, and it
  // is at hand where the name is not.
  if (!row.modified || !(*row.modified > window_start)) return false;
  std::string_view name = FileNamePart(row.path);
  return !(name.size() >= 4 + 9 && StartsWithUpper(name.substr(0, name.size() - 4), "COPIE DE "));
}

}  // namespace quorvo
