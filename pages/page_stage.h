// The writing of one generated page from the rows its stage walked.
#ifndef QUORVO_PAGES_PAGE_STAGE_H_
#define QUORVO_PAGES_PAGE_STAGE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "pages/page_frame.h"
#include "platform/host.h"
#include "settings/site_settings.h"
#include "walk/page_table.h"

namespace quorvo {

// The file name setting of a page (NEWS, ALL or SEARCH).
const std::string& PageFileName(const SiteSettings& settings, PageKind kind);

struct PageOutcome {
  bool written = false;  // the page replaced the previous one
  int64_t indexed = 0;   // the rows listed on it
};

// Writes the page of `kind` from the rows of `table` to `output_path`;
// `total_page_count` is what the counting walk found. The page replaces the
// previous one only once complete; a failure is told in a message and the
// previous page stays.
PageOutcome WritePage(const Host& host, const SiteSettings& settings, const PageTable& table,
                      int64_t total_page_count, PageKind kind, const std::string& output_path);

// The search script: the non-blank lines of meta_r.txt in the program's
// directory, joined by CR LF. A missing file gives empty text and a message.
std::string LoadScript(const Host& host);

// The lines the search page carries in its head; `all_page` is the all-pages
// page's file name. Inside the script elements, characters above 127 are
// written as "\u" escapes.
std::vector<std::string> SearchHeadInsert(const std::string& all_page);

}  // namespace quorvo

#endif  // QUORVO_PAGES_PAGE_STAGE_H_
