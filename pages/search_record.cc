#include "pages/search_record.h"

#include "util/text.h"

namespace quorvo {
namespace {

std::string EscapeQuotes(std::string_view text) { return ReplaceEach(text, '"', "&quot;"); }

// A part of a record with the characters that part records written as
// escapes, and "%" too so that the escapes read back exactly; the script
// decodes these four after splitting.
std::string RecordPart(std::string_view text) { return PercentEscaped(text, "%~|*"); }

}  // namespace

std::string SearchKeywords(const TitleAndKeywords& page) {
  std::string keywords = ReplaceAll(page.keywords, ", ", " ");
  if (keywords.empty()) keywords = ReplaceAll(page.title, " / ", " ");
  return keywords;
}

std::string EngineRecord(const PageEntry& entry, std::string_view keywords) {
  return RecordPart(entry.relative_link) + "~" + RecordPart(entry.subdirectory_label) +
         RecordPart(EscapeQuotes(entry.title)) + "|" + RecordPart(EscapeQuotes(keywords)) + "*";
}

std::string SearchRecord(const PageRow& row, std::string_view repertoire, TitleAndKeywords page) {
  const std::string keywords = SearchKeywords(page);
  return EngineRecord(MakeEntry(row, repertoire, std::move(page.title)), keywords);
}

}  // namespace quorvo
