// How a page stage reads its rows: the title and keywords of a page, and the
// link, name and label a listed page gets.
#ifndef QUORVO_PAGES_PAGE_READING_H_
#define QUORVO_PAGES_PAGE_READING_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/window_system.h"
#include "util/date_time.h"
#include "walk/page_table.h"

namespace quorvo {

// The text of the first <TITLE> (any letter case) up to the next "<", pieces
// of several lines joined by one blank; a later <TITLE> starts over. Reads no
// further than the end of the line where the title ends. Trimmed of blanks.
// Of a page just opened: from its first byte where the reader gives its
// bytes (LineReader::GivesBytes), with no copy of its lines.
std::string ReadTitle(LineReader& page);

// The content of the keywords meta, pieces of several lines trimmed and joined
// by one blank; empty when the page has none. Of a page just opened, as
// ReadTitle.
std::string ReadKeywords(LineReader& page);

// The text with each character reference to a control character ("&#10;",
// "&#x0D;", "&#009;", "&NewLine;", "&Tab;"...) made one blank.
std::string BlankControlReferences(std::string_view text);

struct PageEntry {
  std::string display_name;        // the file name less its extension
  std::string relative_link;       // the path less the base directory
  std::string subdirectory_label;  // empty, or the folder's name and " / "
  std::string title;
  DateTime modified;
};

// The entry of a listed row under the base directory `repertoire`; the names
// in it are HTML text ("&" written "&amp;").
PageEntry MakeEntry(const PageRow& row, std::string_view repertoire, std::string title);

// How much of a page is read: its first MiB. A title or keywords meta that
// starts later is not seen.
inline constexpr uint64_t kPageReadBytes = 1024 * 1024;
// How long a title or a keywords text may be, in characters; the rest is cut.
inline constexpr size_t kPageTextChars = 4096;

struct TitleAndKeywords {
  std::string title;
  std::string keywords;
  bool unreadable = false;  // the page could not be opened or read (the texts are empty)
  // When it could not because of a limit of the process or the machine (too
  // many open files, no memory), why: nothing was told then, as the page
  // may be read once other files are closed.
  std::string limit;
};
// What a read makes of the text it found for a title or keywords, once in
// Windows-1252: each reference to a control character a blank (a line break
// would split the search page's record), trimmed of blanks, cut to
// kPageTextChars (what the cut leaves read again so: reading what a read
// gives gives it back).
std::string PageTextAsRead(std::string_view found);

// Whether `title` and `keywords` are texts that PageTitleAndKeywords can give:
// a page holding each on one line, between its start and its end, reads it
// back unchanged (so without a line break, the title without "<" and the
// keywords without ">", where they end, no mark but the wide form of U+0081,
// and PageTextAsRead keeps each as it is). Texts from elsewhere that claim to
// be a page's are trusted only when this holds.
bool CouldBeRead(std::string_view title, std::string_view keywords);

// Opens the page and reads its title, then its keywords again from the
// page's start, with one opening of the page and no more than its first
// kPageReadBytes, each byte read once (a page whose size the reader knows,
// shorter than a read, is read in one); the lines cut at CR LF, a lone LF or a
// lone CR, however long; UTF-8 texts are converted to Windows-1252 and cut to
// kPageTextChars, never inside a character reference; each byte 0x81 of the
// page becomes the wide form of U+0081, so that nothing a page holds is ever
// taken for a wide character. A page that cannot be opened or read gives empty texts and
// a warning, but for a limit of the process or the machine (`limit`).
TitleAndKeywords PageTitleAndKeywords(FileSystem& fs, WindowSystem& ui, const std::string& path);
// The same, `path` being the file `path.substr(name_at)` of the folder that
// `folder` holds open (FileSystem::OpenInFolder), which a listing told is a
// file.
TitleAndKeywords PageTitleAndKeywords(FileSystem& fs, WindowSystem& ui, const std::string& path,
                                      const FileSystem::Folder* folder, size_t name_at);

}  // namespace quorvo

#endif  // QUORVO_PAGES_PAGE_READING_H_
