#include "pages/search_record.h"

#include "util/text.h"

namespace quorvo {
namespace {

std::string EscapeQuotes(std::string_view text) { return ReplaceEach(text, '"', "&quot;"); }

}  // namespace

std::string SearchKeywords(const TitleAndKeywords& page) {
  std::string keywords = ReplaceAll(page.keywords, ", ", " ");
  if (keywords.empty()) keywords = ReplaceAll(page.title, " / ", " ");
  return keywords;
}

std::string EngineRecord(const PageEntry& entry, std::string_view keywords) {
  return entry.relative_link + "~" + entry.subdirectory_label + EscapeQuotes(entry.title) + "|" +
         EscapeQuotes(keywords) + "*";
}

std::string SearchRecord(const PageRow& row, std::string_view repertoire, TitleAndKeywords page) {
  const std::string keywords = SearchKeywords(page);
  return EngineRecord(MakeEntry(row, repertoire, std::move(page.title)), keywords);
}

}  // namespace quorvo
