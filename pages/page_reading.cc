#include "pages/page_reading.h"

#include <algorithm>
#include <memory>

#include "util/encoding.h"
#include "util/text.h"

namespace quorvo {

namespace {

// The bytes of a page as read so far, and more on demand: the reader's own
// buffer where it keeps one, else its lines gathered here, each followed by
// LF (which cuts them as their own ends did).
class PageBytes {
 public:
  explicit PageBytes(LineReader& page) : page_(page), held_(page.GivesBytes()) {}
  std::string_view bytes() const { return held_ ? page_.Bytes() : std::string_view(lines_); }
  // False at the end of what may be read, or on a read error.
  bool More() {
    if (held_) return page_.ReadMore();
    if (!page_.ReadLine(&line_)) return false;
    lines_ += line_;
    lines_ += '\n';
    return true;
  }

 private:
  LineReader& page_;
  const bool held_;
  std::string lines_, line_;
};

// The lines of the bytes from a place on, cut at CR LF, a lone LF or a lone
// CR as LineReader::ReadLine cuts them: each line is read to its end before
// it is given.
class LineCursor {
 public:
  LineCursor(PageBytes& page, size_t from) : page_(page), pos_(from) {}
  // The place [*begin, *end) of the next line; false at the end.
  bool Next(size_t* begin, size_t* end) {
    for (;;) {
      if (pos_ == page_.bytes().size() && !page_.More()) return false;
      if (!skip_lf_) break;
      skip_lf_ = false;
      if (page_.bytes()[pos_] != '\n') break;
      ++pos_;
    }
    *begin = pos_;
    for (size_t i = pos_;;) {
      const std::string_view bytes = page_.bytes();
      while (i < bytes.size() && bytes[i] != '\n' && bytes[i] != '\r') ++i;
      if (i < bytes.size()) {
        skip_lf_ = bytes[i] == '\r';
        *end = i;
        pos_ = i + 1;
        return true;
      }
      if (!page_.More()) {
        *end = pos_ = page_.bytes().size();
        return true;
      }
    }
  }

 private:
  PageBytes& page_;
  size_t pos_;
  bool skip_lf_ = false;  // the last line ended with CR: a following LF belongs to it
};

// The text after the first `marker` (any letter case) and `skip` characters
// more, up to the next `end` less the `cut` characters before it; pieces of
// several lines trimmed and joined by one blank, the whole trimmed. A marker
// met again before the end moves the start of that line's piece. Reads no
// further than the line with the end.
std::string ReadMarkedText(PageBytes& page, std::string_view marker, size_t skip, char end, size_t cut) {
  // Before the first marker no line matters: the first line that holds a
  // marker holds the first one of the bytes, and its piece starts there.
  size_t at = 0;
  for (size_t from = 0;;) {
    const std::string_view bytes = page.bytes();
    const size_t found = FindUpper(bytes.substr(from), marker);
    if (found != std::string_view::npos) {
      at = from + found;
      break;
    }
    // A marker the end of what was read cuts is looked for again.
    if (bytes.size() >= marker.size()) from = bytes.size() - marker.size() + 1;
    if (!page.More()) return std::string();
  }
  std::string result;
  bool inside = false;
  LineCursor lines(page, at);
  size_t begin = 0, line_end = 0;
  while (lines.Next(&begin, &line_end)) {
    std::string_view text = page.bytes().substr(begin, line_end - begin);
    const size_t marked = FindUpper(text, marker);
    if (marked != std::string_view::npos) {
      const size_t from = marked + marker.size() + skip;
      text = from <= text.size() ? text.substr(from) : std::string_view();
      inside = true;
    }
    if (!inside) continue;
    const size_t stop = text.find(end);
    result += ' ';
    if (stop != std::string_view::npos) {
      std::string_view last = text.substr(0, stop);
      // A tag closed the XHTML way, "/>": the "/" and the blanks before it
      // go before the `cut` characters do.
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

std::string ReadTitle(PageBytes& page) { return ReadMarkedText(page, "<TITLE>", 0, '<', 0); }

std::string ReadKeywords(PageBytes& page) {
  // The character after the marker, the content's opening quote, and the one
  // before ">", its closing quote, are dropped.
  return ReadMarkedText(page, "<META NAME=\"KEYWORDS\" CONTENT=", 1, '>', 1);
}

}  // namespace

std::string ReadTitle(LineReader& page) {
  PageBytes bytes(page);
  return ReadTitle(bytes);
}

std::string ReadKeywords(LineReader& page) {
  PageBytes bytes(page);
  return ReadKeywords(bytes);
}

namespace {

// A file or folder name as HTML text: "&" written "&amp;", so that a name
// such as "&#46;&#46;" reads as it is and never turns into another path.
std::string NameText(std::string_view name) { return ReplaceEach(name, '&', "&amp;"); }

// The length of a character reference to a control character at the start
// of `text` ("&#10;", "&#x0D;", "&#0009", "&NewLine;", "&Tab;"), or 0.
size_t ControlReferenceLength(std::string_view text) {
  for (std::string_view named : {"&NewLine;", "&Tab;"}) {
    if (text.substr(0, named.size()) == named) return named.size();
  }
  if (text.size() < 3 || text[0] != '&' || text[1] != '#') return 0;
  const bool hex = text[2] == 'x' || text[2] == 'X';
  size_t i = hex ? 3 : 2, start = i;
  unsigned long value = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    int digit = c >= '0' && c <= '9' ? c - '0' : -1;
    if (hex && digit < 0 && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) digit = (c | 0x20) - 'a' + 10;
    if (digit < 0) break;
    if (value <= 0xFFFF) value = value * (hex ? 16 : 10) + static_cast<unsigned long>(digit);
  }
  if (i == start || !(value < 0x20 || value == 0x7F)) return 0;
  return i < text.size() && text[i] == ';' ? i + 1 : i;
}

}  // namespace

std::string BlankControlReferences(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // What lies between two "&" goes as it is, in one piece.
  for (size_t i = 0; i < text.size();) {
    const size_t amp = std::min(text.find('&', i), text.size());
    out.append(text.substr(i, amp - i));
    if (amp == text.size()) break;
    const size_t length = ControlReferenceLength(text.substr(amp));
    if (length > 0) {
      out.push_back(' ');
      i = amp + length;
    } else {
      out.push_back('&');
      i = amp + 1;
    }
  }
  return out;
}

PageEntry MakeEntry(const PageRow& row, std::string_view repertoire, std::string title) {
  PageEntry e;
  std::string_view name = FileNamePart(row.path);
  // A name's four last characters are ".htm"; an .html page (listed on a
  // site kept today) loses its ".html".
  const size_t extension = EndsWithUpper(name, ".HTML") ? 5 : 4;
  e.display_name = NameText(name.substr(0, name.size() >= extension ? name.size() - extension : 0));
  e.relative_link = NameText(row.path.size() > repertoire.size() ? std::string_view(row.path).substr(repertoire.size())
                                                                 : std::string_view());
  std::string_view base = repertoire;
  if (!base.empty() && (base.back() == '\\' || base.back() == '/')) base.remove_suffix(1);
  std::string_view dir = DirectoryPart(row.path);
  if (dir != base) {
    e.subdirectory_label = NameText(dir.substr(PathPrefix(dir).size())) + " / ";
  }
  e.title = std::move(title);
  e.modified = row.modified.value_or(DateTime{});
  return e;
}

namespace {

// `folder`, when given, holds open the folder of the file `path.substr(name_at)`.
std::unique_ptr<LineReader> OpenPage(FileSystem& fs, WindowSystem& ui, const std::string& path, std::string* limit,
                                     const FileSystem::Folder* folder = nullptr, size_t name_at = 0) {
  std::string err;
  bool limited = false;
  std::unique_ptr<LineReader> page =
      folder == nullptr ? fs.OpenForReading(path, &err, &limited)
                        : fs.OpenInFolder(folder, std::string_view(path).substr(0, name_at),
                                          std::string_view(path).substr(name_at), true, &err, &limited);
  if (page) return page;
  if (limited) {
    *limit = err;
  } else {
    ui.Warn(Cp1252Literal("Page illisible, listée sans titre : ") + err);
  }
  return page;
}

// The text cut to its first `count` bytes; a character reference the cut
// falls inside ("&#1285" of "&#128512;", "&eac" of "&eacute;") goes whole.
std::string_view CutText(std::string_view text, size_t count) {
  if (text.size() <= count) return text;
  const std::string_view kept = text.substr(0, count);
  const size_t amp = kept.rfind('&');
  if (amp == std::string_view::npos) return kept;
  const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  const auto is_hex = [&](char c) { return is_digit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); };
  const auto is_alnum = [&](char c) { return is_digit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z'); };
  size_t end = amp + 1;
  const auto run = [&](auto is_part) {
    const size_t start = end;
    while (end < text.size() && is_part(text[end])) ++end;
    return end > start;
  };
  bool reference;
  if (end < text.size() && text[end] == '#') {
    ++end;
    const bool hex = end < text.size() && (text[end] | 0x20) == 'x';
    if (hex) ++end;
    reference = hex ? run(is_hex) : run(is_digit);  // its ";" may be missing
    if (reference && end < text.size() && text[end] == ';') ++end;
  } else {
    reference = run(is_alnum) && end < text.size() && text[end] == ';';
    ++end;
  }
  return reference && end > count ? kept.substr(0, amp) : kept;
}

// What a reader gave, converted from UTF-8, each reference to a control
// character a blank (a line break would split the search page's record),
// cut to kPageTextChars bytes, each byte 0x81 made the character it is
// (util/encoding.h); empty, with a warning, when the page could not be read.
bool Finish(WindowSystem& ui, const LineReader& page, const std::string& path, std::string* text, std::string* limit) {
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

}  // namespace

std::string PageTextAsRead(std::string_view found) {
  std::string text(TrimBlanks(BlankControlReferences(found)));
  // A cut may leave a blank at the end, or the start of a reference that
  // now names a control character ("&#1" of "&#123;").
  if (text.size() > kPageTextChars) text = PageTextAsRead(CutText(text, kPageTextChars));
  return text;
}

bool CouldBeRead(std::string_view title, std::string_view keywords) {
  // Within one line, the readers give what lies between a text's start and
  // its end as it is, to the rules of PageTextAsRead; each byte 0x81 of the
  // page is then its character's wide form.
  const auto read_back = [](std::string_view text, char end) {
    if (!MarksOnlyItself(text)) return false;
    std::string found;
    for (size_t at = 0; at < text.size(); ++at) {
      found.push_back(text[at]);
      if (text[at] == kWideMark) at += kWideLength - 1;
    }
    const char stops[] = {'\r', '\n', end};
    return found.find_first_of(std::string_view(stops, 3)) == std::string::npos && PageTextAsRead(found) == found;
  };
  return read_back(title, '<') && read_back(keywords, '>');
}

TitleAndKeywords PageTitleAndKeywords(FileSystem& fs, WindowSystem& ui, const std::string& path) {
  return PageTitleAndKeywords(fs, ui, path, nullptr, 0);
}

TitleAndKeywords PageTitleAndKeywords(FileSystem& fs, WindowSystem& ui, const std::string& path,
                                      const FileSystem::Folder* folder, size_t name_at) {
  TitleAndKeywords out;
  out.unreadable = true;
  std::unique_ptr<LineReader> page = OpenPage(fs, ui, path, &out.limit, folder, name_at);
  if (!page) return out;
  page->LimitTo(kPageReadBytes);
  // Both texts from the same bytes: the keywords looked for from the start
  // of what the title's reading read.
  PageBytes bytes(*page);
  out.title = ReadTitle(bytes);
  if (!Finish(ui, *page, path, &out.title, &out.limit)) return out;
  out.keywords = ReadKeywords(bytes);
  if (!Finish(ui, *page, path, &out.keywords, &out.limit)) {
    out.title.clear();
    return out;
  }
  out.unreadable = false;
  return out;
}

}  // namespace quorvo
