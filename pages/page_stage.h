// The writing of one generated page, once its stage has walked the site.
#ifndef QUORVO_PAGES_PAGE_STAGE_H_
#define QUORVO_PAGES_PAGE_STAGE_H_

#include <string>
#include <vector>

#include "app/run_state.h"
#include "pages/page_reading.h"

namespace quorvo {

enum class PageKind { kRecent, kAll, kSearch };

// The file name setting of a page (NEWS, ALL or SEARCH).
const std::string& PageFileName(const SiteSettings& settings, PageKind kind);

// Writes the page of `kind` from the rows of `state.table` to `output_path`.
// The page is written beside it under a dot-name and renamed over it once
// complete, so a failed write leaves the previous page in place; a failure is
// told in a message and sets the exit status to kPageNotWritten. Counts the
// listed pages in `state.indexed_page_count`.
void WritePage(const Host& host, RunState& state, PageKind kind, const std::string& output_path);

// The search script: the non-blank lines of meta_r.txt in the program's
// directory, joined by CR LF. A missing file gives empty text and a message.
std::string LoadScript(const Host& host);

// One search record: link "~" label title "|" keywords "*", each double quote
// of the title and keywords written as "&quot;".
std::string EngineRecord(const PageEntry& entry, std::string_view keywords);

// The lines the search page carries in its head; `all_page` is the all-pages
// page's file name.
std::vector<std::string> SearchHeadInsert(const std::string& all_page);

}  // namespace quorvo

#endif  // QUORVO_PAGES_PAGE_STAGE_H_
