// The writing of one generated page from the rows its stage walked.
#ifndef QUORVO_PAGES_PAGE_STAGE_H_
#define QUORVO_PAGES_PAGE_STAGE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "pages/page_frame.h"
#include "pages/page_kind.h"
#include "pages/page_texts.h"
#include "platform/host.h"
#include "settings/site_settings.h"
#include "util/message.h"
#include "util/threads.h"
#include "walk/page_table.h"

namespace quorvo {

struct PageOutcome {
  bool written = false;  // the page replaced the previous one
  bool complete = true;  // false for a search page written without its script
  bool stopped = false;  // the user asked the run to stop: the previous page stays
  int64_t indexed = 0;   // the rows listed on it
};

// Where the lines of a page are made several at once: the run's threads,
// `width` at once (the caller's included); none: the caller alone.
struct PageMakers {
  Threads* threads = nullptr;
  int width = 1;
};

// The search script, as LoadScript gave it: its text, or the message that
// tells where it was looked for.
struct SearchScript {
  bool found = false;
  std::string text;
  Message message;
};

// The pages a page stage lists from: rows of the site's table, and where their
// titles and keywords are read and kept.
struct PageSource {
  const PageTable& pages;
  const std::vector<int32_t>& rows;  // ascending
  PageTexts& texts;
  PageMakers makers = {};
  // The search script loaded before the run wrote anything; null: loaded
  // when the search page is written.
  const SearchScript* script = nullptr;
};

// Writes the page of `kind` from the rows of `source` to `output_path`;
// `total_page_count` is what the counting walk found. The page replaces the
// previous one only once complete; a failure is told in a message and the
// previous page stays. A stop the user asks for while the page is written
// leaves the previous page too, without a message.
PageOutcome WritePage(const Host& host, const SiteSettings& settings, const PageSource& source,
                      int64_t total_page_count, PageKind kind, const std::string& output_path);

// Whether the file at `path` is one of the three pages this program writes:
// its title is one of theirs. False when it cannot be read.
bool IsGeneratedPage(FileSystem& fs, const std::string& path);

// Where the search script meta_r.txt is looked for, in order: beside the
// program, then, where ProgramInfo::share_beside_bin, in share/quorvo beside
// the program's folder (an installed program in PREFIX/bin finds
// PREFIX/share/quorvo).
std::vector<std::string> ScriptPlaces(const ProgramInfo& program);

// The search script: the non-blank lines of the first meta_r.txt found,
// joined by CR LF. False, with the message a person is shown (naming where it
// was looked for), when there is none. A script there that the machine's
// limits keep from being opened (too many open files) throws LimitReached.
bool LoadScript(FileSystem& fs, const ProgramInfo& program, std::string* script, Message* message);
SearchScript LoadScript(FileSystem& fs, const ProgramInfo& program);

// The lines the search page carries in its head; `all_page` is the all-pages
// page's file name. Inside the script elements, characters above 127 are
// written as "\u" escapes.
std::vector<std::string> SearchHeadInsert(const std::string& all_page);

}  // namespace quorvo

#endif  // QUORVO_PAGES_PAGE_STAGE_H_
