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

// How the frame dresses a page: as it always did, or as the owner's own
// page (a site kept today, ACTUEL).
struct FrameDress {
  bool owner = false;  // no maker's banner, credits, thanks or metas naming the maker
  std::string background = "images/domaine.gif";  // the body's picture; empty for none
  std::string home = "index.html";                // "Index principal" leads there; empty: no link
};

// The dress of the pages of a site in `base_folder` (with its "") under
// `settings`: the owner's when ACTUEL is set, the background only when the
// site has it, the home link to index.html, else index.htm, else none.
FrameDress DressOf(FileSystem& fs, const SiteSettings& settings, const std::string& base_folder);

// The title of a page of `kind` as the frame writes it (Windows-1252 HTML):
// the today title under ACTUEL, after the site's name NOM and a dash when
// there is one.
std::string PageTitle(const SiteSettings& settings, PageKind kind);

// The feed's title (Windows-1252 text): "NOM — Nouvelles pages", or the
// recent page's title when the site has no name.
std::string FeedTitle(const SiteSettings& settings);

// Every title a page written by this program may have, a site's name before
// it or not: whether `title` (ASCII, as read back) is one.
bool IsPageTitle(std::string_view title);

// Whether `title` is one of the three pages' titles as they were first
// made (no site's name, not a site of today): those a page of the owner's
// is never given, which alone tell this program's pages.
bool IsFirstPageTitle(std::string_view title);

class PageFrame {
 public:
  // Writes to `out`; `application_title` and `libre` (the text under the
  // title) go into the head.
  PageFrame(LineWriter& out, const Credits& credits, std::string application_title, std::string libre,
            FrameDress dress = {})
      : out_(out),
        credits_(credits),
        title_(std::move(application_title)),
        libre_(std::move(libre)),
        dress_(std::move(dress)) {}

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
  FrameDress dress_;
};

// The lines of one row of the list table, written to `out`.
void WriteListRow(LineWriter& out, const PageEntry& entry);

// The share of listed pages in percent, rounded half to even; 0 when nothing
// was counted.
int64_t UpdatedPercentage(int64_t indexed, int64_t total);

}  // namespace quorvo

#endif  // QUORVO_PAGES_PAGE_FRAME_H_
