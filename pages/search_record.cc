#include "pages/search_record.h"

#include "util/text.h"

namespace quorvo {
namespace {

// A part of a record, appended to `out`, with the characters that part
// records written as escapes, and "%" too so that the escapes read back
// exactly; the script decodes these four after splitting. With `quotes`, a
// '"' is first written "&quot;" (rare: the text is copied only then).
void AppendRecordPart(std::string* out, std::string_view text, bool quotes = false) {
  constexpr std::string_view kEscaped = "%~|*";
  if (quotes && text.find('"') != std::string_view::npos) {
    AppendPercentEscaped(out, ReplaceEach(text, '"', "&quot;"), kEscaped);
  } else {
    AppendPercentEscaped(out, text, kEscaped);
  }
}

}  // namespace

std::string SearchKeywords(const TitleAndKeywords& page) {
  std::string keywords = ReplaceAll(page.keywords, ", ", " ");
  if (keywords.empty()) keywords = ReplaceAll(page.title, " / ", " ");
  return keywords;
}

std::string EngineRecord(const PageEntry& entry, std::string_view keywords) {
  std::string record;
  record.reserve(entry.relative_link.size() + entry.subdirectory_label.size() + entry.title.size() + keywords.size() +
                 16);
  AppendRecordPart(&record, entry.relative_link);
  record += '~';
  AppendRecordPart(&record, entry.subdirectory_label);
  AppendRecordPart(&record, entry.title, true);
  record += '|';
  AppendRecordPart(&record, keywords, true);
  record += '*';
  return record;
}

std::string SearchRecord(const PageRow& row, std::string_view repertoire, TitleAndKeywords page) {
  const std::string keywords = SearchKeywords(page);
  return EngineRecord(MakeEntry(row, repertoire, std::move(page.title)), keywords);
}

}  // namespace quorvo
