// The plain reading of a page's title and keywords, line by line: each line
// copied out of the reader, the marker looked for in it, the keywords read
// again after a rewind. Tests hold the byte reading of pages/page_reading.h
// to it.
#ifndef QUORVO_TESTING_LINE_PAGE_READING_H_
#define QUORVO_TESTING_LINE_PAGE_READING_H_

#include <memory>
#include <string>
#include <string_view>

#include "pages/page_reading.h"
#include "platform/file_system.h"
#include "platform/window_system.h"
#include "util/encoding.h"
#include "util/text.h"

namespace quorvo {
namespace line_reading {

// The text after the first `marker` (any letter case) and `skip` characters
// more, up to the next `end` less the `cut` characters before it; pieces of
// several lines trimmed and joined by one blank, the whole trimmed; a marker
// met again moves the start of its line's piece.
inline std::string MarkedText(LineReader& page, std::string_view marker, size_t skip, char end, size_t cut) {
  std::string result;
  std::string line;
  bool inside = false;
  while (page.ReadLine(&line)) {
    std::string_view text = line;
    const size_t at = FindUpper(line, marker);
    if (at != std::string_view::npos) {
      const size_t from = at + marker.size() + skip;
      text = from <= text.size() ? text.substr(from) : std::string_view();
      inside = true;
    }
    if (!inside) continue;
    const size_t stop = text.find(end);
    result += ' ';
    if (stop != std::string_view::npos) {
      std::string_view last = text.substr(0, stop);
      if (end == '>') {
        std::string_view closed = TrimBlanks(last);
        if (!closed.empty() && closed.back() == '/') {
          last = last.substr(0, last.find_last_not_of(" \t", last.rfind('/') - 1) + 1);
        }
      }
      result += TrimBlanks(last.substr(0, last.size() >= cut ? last.size() - cut : 0));
      break;
    }
    result += TrimBlanks(text);
  }
  return std::string(TrimBlanks(result));
}

inline std::string Title(LineReader& page) { return MarkedText(page, "<TITLE>", 0, '<', 0); }
inline std::string Keywords(LineReader& page) {
  return MarkedText(page, "<META NAME=\"KEYWORDS\" CONTENT=", 1, '>', 1);
}

inline bool Finish(WindowSystem& ui, const LineReader& page, const std::string& path, std::string* text,
                   std::string* limit) {
  if (page.failed()) {
    if (page.limited()) {
      *limit = ShownPath(path) + Cp1252Literal(" : lecture impossible faute de ressources");
    } else {
      ui.Warn(Cp1252Literal("Page illisible, listée sans titre : ") + ShownPath(path));
    }
    text->clear();
    return false;
  }
  *text = SystemTextFromCp1252(PageTextAsRead(TitleToCp1252(*text)));
  return true;
}

// What PageTitleAndKeywords gives, read line by line.
inline TitleAndKeywords TitleAndKeywordsByLines(FileSystem& fs, WindowSystem& ui, const std::string& path) {
  TitleAndKeywords out;
  out.unreadable = true;
  std::string err;
  bool limited = false;
  std::unique_ptr<LineReader> page = fs.OpenForReading(path, &err, &limited);
  if (!page) {
    if (limited) {
      out.limit = err;
    } else {
      ui.Warn(Cp1252Literal("Page illisible, listée sans titre : ") + err);
    }
    return out;
  }
  page->LimitTo(kPageReadBytes);
  out.title = Title(*page);
  if (!Finish(ui, *page, path, &out.title, &out.limit)) return out;
  page->Rewind();
  out.keywords = Keywords(*page);
  if (!Finish(ui, *page, path, &out.keywords, &out.limit)) {
    out.title.clear();
    return out;
  }
  out.unreadable = false;
  return out;
}

}  // namespace line_reading
}  // namespace quorvo

#endif  // QUORVO_TESTING_LINE_PAGE_READING_H_
