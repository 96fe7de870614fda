// Which rows a page lists by their date and name: the window of days back
// from the run's reference day, and the copies left out.
#ifndef QUORVO_PAGES_DATE_WINDOW_H_
#define QUORVO_PAGES_DATE_WINDOW_H_

#include "util/date_time.h"
#include "walk/page_table.h"

namespace quorvo {

// Midnight of the run's day; Sunday and Monday fall back to the Saturday
// before.
DateTime ReferenceDay(const DateTime& now);

// The start of a window of `days` days: midnight `days` calendar days before
// the reference day. A page is listed when it is strictly later.
DateTime WindowStart(const DateTime& reference_day, int days);

// Whether the row is listed: its name, less its last four characters, does
// not begin with "COPIE DE " in any letter case, and its date is strictly
// later than `window_start`.
bool RowListed(const PageRow& row, const DateTime& window_start);

}  // namespace quorvo

#endif  // QUORVO_PAGES_DATE_WINDOW_H_
