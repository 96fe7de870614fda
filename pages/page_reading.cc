#include "pages/page_reading.h"

#include <memory>

#include "util/encoding.h"
#include "util/text.h"

namespace quorvo {

DateTime ReferenceDay(const DateTime& now) {
  int dow = DayOfWeek(now);
  DateTime day = now;
  if (dow == 0) day = AddDays(now, -1);
  if (dow == 1) day = AddDays(now, -2);
  return StartOfDay(day);
}

DateTime WindowStart(const DateTime& reference_day, int days) {
  return AddDays(StartOfDay(reference_day), -days);
}

bool RowListed(const PageRow& row, const DateTime& window_start) {
  std::string_view name = FileNamePart(row.path);
  if (name.size() >= 4 + 9 && StartsWithUpper(name.substr(0, name.size() - 4), "COPIE DE ")) {
    return false;
  }
  return row.modified && *row.modified > window_start;
}

std::string ReadTitle(LineReader& page) {
  std::string title;
  std::string line;
  bool inside = false;
  while (page.ReadLine(&line)) {
    std::string_view text = line;
    size_t at = FindUpper(line, "<TITLE>");
    if (at != std::string_view::npos) {
      text = text.substr(at + 7);
      inside = true;
    }
    if (!inside) continue;
    size_t lt = text.find('<');
    title += ' ';
    if (lt != std::string_view::npos) {
      title += TrimBlanks(text.substr(0, lt));
      break;
    }
    title += TrimBlanks(text);
  }
  return std::string(TrimBlanks(title));
}

std::string ReadKeywords(LineReader& page) {
  static constexpr std::string_view kMeta = "<META NAME=\"KEYWORDS\" CONTENT=";
  std::string result;
  std::string line;
  bool inside = false;
  while (page.ReadLine(&line)) {
    std::string_view text = line;
    size_t at = FindUpper(line, kMeta);
    if (at != std::string_view::npos) {
      // The character after the match, the content's opening quote, is dropped.
      size_t from = at + kMeta.size() + 1;
      text = from <= text.size() ? text.substr(from) : std::string_view();
      inside = true;
    }
    if (!inside) continue;
    size_t gt = text.find('>');
    result += ' ';
    if (gt != std::string_view::npos) {
      // The text before ">" less its last character, the closing quote.
      result += TrimBlanks(text.substr(0, gt == 0 ? 0 : gt - 1));
      break;
    }
    result += TrimBlanks(text);
  }
  return std::string(TrimBlanks(result));
}

PageEntry MakeEntry(const PageRow& row, std::string_view repertoire, std::string title) {
  PageEntry e;
  std::string_view name = FileNamePart(row.path);
  e.display_name = std::string(name.substr(0, name.size() >= 4 ? name.size() - 4 : 0));
  e.relative_link = row.path.size() > repertoire.size() ? row.path.substr(repertoire.size()) : "";
  std::string_view base = repertoire;
  if (!base.empty() && (base.back() == '\\' || base.back() == '/')) base.remove_suffix(1);
  std::string_view dir = DirectoryPart(row.path);
  if (dir != base) {
    e.subdirectory_label = std::string(dir.substr(PathPrefix(dir).size())) + " / ";
  }
  e.title = std::move(title);
  e.modified = row.modified.value_or(DateTime{});
  return e;
}

namespace {

std::unique_ptr<LineReader> OpenPage(FileSystem& fs, WindowSystem& ui, const std::string& path) {
  std::string err;
  std::unique_ptr<LineReader> page = fs.OpenForReading(path, &err);
  if (!page) ui.Warn(Cp1252Literal("Page illisible, listée sans titre : ") + err);
  return page;
}

// What a reader gave, converted from UTF-8; empty, with a warning, when the
// page could not be read.
bool Finish(WindowSystem& ui, const LineReader& page, const std::string& path, std::string* text) {
  if (page.failed()) {
    ui.Warn(Cp1252Literal("Page illisible, listée sans titre : ") + ShownPath(path));
    text->clear();
    return false;
  }
  *text = TitleToCp1252(*text);
  return true;
}

}  // namespace

std::string PageTitle(FileSystem& fs, WindowSystem& ui, const std::string& path) {
  std::unique_ptr<LineReader> page = OpenPage(fs, ui, path);
  if (!page) return {};
  std::string title = ReadTitle(*page);
  Finish(ui, *page, path, &title);
  return title;
}

TitleAndKeywords PageTitleAndKeywords(FileSystem& fs, WindowSystem& ui, const std::string& path) {
  TitleAndKeywords out;
  std::unique_ptr<LineReader> page = OpenPage(fs, ui, path);
  if (!page) return out;
  out.title = ReadTitle(*page);
  if (!Finish(ui, *page, path, &out.title)) return out;
  page->Rewind();
  out.keywords = ReadKeywords(*page);
  Finish(ui, *page, path, &out.keywords);
  return out;
}

}  // namespace quorvo
