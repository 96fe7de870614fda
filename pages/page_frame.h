// The frame shared by the three generated pages: head, banner, title block,
// the list table of the two list pages, and the closing with its footer.
#ifndef QUORVO_PAGES_PAGE_FRAME_H_
#define QUORVO_PAGES_PAGE_FRAME_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pages/page_kind.h"
#include "pages/page_reading.h"
#include "platform/file_system.h"
#include "util/credits.h"
#include "util/date_time.h"

namespace quorvo {

class PageFrame {
 public:
  // Writes to `out`; `application_title` and `libre` (the text under the
  // title) go into the head.
  PageFrame(LineWriter& out, const Credits& credits, std::string application_title, std::string libre)
      : out_(out), credits_(credits), title_(std::move(application_title)), libre_(std::move(libre)) {}

  // The head and title block; `head_insert` follows the title line.
  void Head(std::string_view page_title, const std::vector<std::string>& head_insert = {});
  // The list table around its rows (WriteListRow).
  void ListStart();
  void ListEnd();
  // The update line and the footer, whose cells the kind chooses; `total`
  // pages counted, `indexed` listed.
  void Closing(PageKind kind, const DateTime& now, int64_t total, int64_t indexed);

 private:
  void Line(std::string_view text) { out_.WriteLine(text); }

  LineWriter& out_;
  const Credits& credits_;
  std::string title_;
  std::string libre_;
};

// The lines of one row of the list table, written to `out`.
void WriteListRow(LineWriter& out, const PageEntry& entry);

// The share of listed pages in percent, rounded half to even; 0 when nothing
// was counted.
int64_t UpdatedPercentage(int64_t indexed, int64_t total);

}  // namespace quorvo

#endif  // QUORVO_PAGES_PAGE_FRAME_H_
