// The search page's record of one page: address, folder label, title and
// keywords, as the shipped script reads them from the records' field.
#ifndef QUORVO_PAGES_SEARCH_RECORD_H_
#define QUORVO_PAGES_SEARCH_RECORD_H_

#include <string>
#include <string_view>

#include "pages/page_reading.h"
#include "walk/page_table.h"

namespace quorvo {

// The keywords a record carries: the page's keywords with each ", " made one
// blank; when the page has none, its title with each " / " made one blank.
std::string SearchKeywords(const TitleAndKeywords& page);

// One search record: link "~" label title "|" keywords "*", each double quote
// of the title and keywords written as "&quot;". Within the parts, "%", "~",
// "|" and "*" are written "%25", "%7E", "%7C" and "%2A", so that only the
// separators part a record.
std::string EngineRecord(const PageEntry& entry, std::string_view keywords);

// The record of a listed row under the base directory `repertoire`, from
// what was read of the page.
std::string SearchRecord(const PageRow& row, std::string_view repertoire, TitleAndKeywords page);

}  // namespace quorvo

#endif  // QUORVO_PAGES_SEARCH_RECORD_H_
