#include "pages/page_stage.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "pages/date_window.h"
#include "pages/feed.h"
#include "pages/page_reading.h"
#include "pages/search_record.h"
#include "pages/sitemap.h"
#include "platform/files.h"
#include "platform/progress.h"
#include "settings/outputs.h"
#include "util/credits.h"
#include "util/encoding.h"
#include "util/text.h"

namespace quorvo {
namespace {

// The pages are plain ASCII, so that they read right whatever charset a web
// server announces: each line is written with references for the characters
// above 127 (AppendHtmlAscii), but for the shipped script, which is copied as
// it is. Lines made ahead, on any thread: written later, in order, as they
// would have been one by one.
class LineBlock : public LineWriter {
 public:
  void WriteLine(std::string_view line) override {
    AppendHtmlAscii(&text_, line);
    ends_.push_back(text_.size());
  }
  bool Close(std::string*) override { return true; }
  void WriteTo(LineWriter& out) const {
    size_t from = 0;
    for (const size_t end : ends_) {
      out.WriteLine(std::string_view(text_).substr(from, end - from));
      from = end;
    }
  }

 private:
  std::string text_;
  std::vector<size_t> ends_;
};

class AsciiPageWriter : public LineWriter {
 public:
  explicit AsciiPageWriter(LineWriter& out) : out_(out) {}
  void WriteLine(std::string_view line) override {
    line_.clear();
    AppendHtmlAscii(&line_, line);
    out_.WriteLine(line_);
  }
  void WriteVerbatim(std::string_view line) { out_.WriteLine(line); }
  void WriteBlock(const LineBlock& block) { block.WriteTo(out_); }
  // The file is closed by whoever opened it.
  bool Close(std::string*) override { return true; }

 private:
  LineWriter& out_;
  std::string line_;
};

// The rows of a page, with the texts of those whose texts are not held as
// read (pages/page_texts.h): read now, each in its turn, with its warnings.
struct ListedRows {
  std::vector<int32_t> rows;
  bool stopped = false;                        // the user asked the run to stop: the rows are not all there
  std::map<int32_t, TitleAndKeywords> unheld;  // by row

  TitleAndKeywords TextsOf(const PageSource& source, int32_t r) const {
    TitleAndKeywords held;
    if (!source.texts.Held(source.pages.row(r), &held)) held = unheld.at(r);
    return held;
  }
};

// The rows of `source` a page whose window starts at `window_start` lists,
// their texts read when need be; `yield_per_row` yields to the window system
// after each. The count of the rows read goes to the status line; a stop the
// user asks for ends the listing at the row it comes.
ListedRows ListRows(const Host& host, const PageSource& source, const DateTime& window_start, bool yield_per_row) {
  ListedRows listed;
  // The pages whose texts are still to be read (none when the run read them
  // ahead): their count on the status line.
  int64_t unheld = 0;
  for (const int32_t r : source.rows) {
    const PageRow& row = source.pages.row(r);
    unheld += RowListed(row, window_start) && !source.texts.Held(row) ? 1 : 0;
  }
  std::optional<ProgressLine> progress;
  if (unheld > 0) progress.emplace(host.clock, host.ui, Cp1252Literal("Lecture des titres"), unheld);
  int64_t read = 0;
  for (const int32_t r : source.rows) {
    const PageRow& row = source.pages.row(r);
    if (!RowListed(row, window_start)) continue;
    if (host.ui.StopRequested()) {
      listed.stopped = true;
      return listed;
    }
    listed.rows.push_back(r);
    if (yield_per_row) host.ui.Yield();
    if (!source.texts.Held(row)) {
      progress->Show(read++);
      listed.unheld.emplace(r, source.texts.Of(row));
    }
  }
  if (progress) progress->Show(unheld);
  return listed;
}

// Writes the lines `lines` makes for each listed row (its index in `rows`),
// in order: the lines of a block of rows made on the run's threads, as many
// at once as there are cores, a batch of blocks at a time. Each call of
// `lines` writes its own block.
void WriteRows(const Host& host, const PageMakers& makers, size_t rows,
               const std::function<void(size_t, LineWriter&)>& lines, AsciiPageWriter& out) {
  constexpr size_t kBlockRows = 256;
  constexpr size_t kBatchBlocks = 32;
  for (size_t from = 0; from < rows; from += kBlockRows * kBatchBlocks) {
    const size_t count = std::min(kBlockRows * kBatchBlocks, rows - from);
    std::vector<LineBlock> blocks((count + kBlockRows - 1) / kBlockRows);
    const auto make = [&](size_t b) {
      const size_t first = from + b * kBlockRows;
      for (size_t i = first; i < std::min(first + kBlockRows, from + count); ++i) lines(i, blocks[b]);
    };
    if (makers.threads != nullptr) {
      makers.threads->ForEach(blocks.size(), makers.width, make);
    } else {
      for (size_t b = 0; b < blocks.size(); ++b) make(b);
    }
    for (const LineBlock& block : blocks) out.WriteBlock(block);
    host.ui.Yield();
  }
}

// The search content: notice, form with one record per listed row, script.
// Returns the number of records.
int64_t WriteSearchContent(const Host& host, const SiteSettings& s, const PageSource& source,
                           const DateTime& window_start, AsciiPageWriter& out, bool* complete) {
  out.WriteLine(Cp1252Literal("<CENTER><FONT SIZE=\"2\">Ce moteur ne fonctionne qu'avec les versions 4 et + "
                              "de Netscape et Internet Explorer, pour les autres consultez le fichier <A HREF=\"") +
                s.ALL + "\">complet</A></CENTER><BR>");
  out.WriteLine("<form name=\"database\">");
  out.WriteLine("<input type=\"hidden\" name=\"list\" value=\"");
  const ListedRows listed = ListRows(host, source, window_start, false);
  if (listed.stopped) return 0;
  WriteRows(
      host, source.makers, listed.rows.size(),
      [&](size_t i, LineWriter& block) {
        const int32_t r = listed.rows[i];
        block.WriteLine(SearchRecord(source.pages.row(r), s.REPERTOIRE, listed.TextsOf(source, r)));
      },
      out);
  out.WriteLine("\">");
  out.WriteLine("</FORM>");
  out.WriteLine("</CENTER>");
  // The text index's folder, for the script, when the run writes one.
  if (s.TEXTE == "1") {
    out.WriteLine("<div id=\"qv-texte\" data-folder=\"" + HtmlAsciiFromCp1252(TextIndexFolderName(s.SEARCH)) +
                  "/\" hidden></div>");
  }
  const SearchScript script = source.script != nullptr ? *source.script : LoadScript(host.fs, host.program);
  *complete = script.found;
  if (!*complete) host.ui.ShowMessage(script.message.text);
  out.WriteVerbatim(script.text);
  return static_cast<int64_t>(listed.rows.size());
}

// The list table of the recent and all pages. Returns the number of rows.
int64_t WriteList(const Host& host, const SiteSettings& s, const PageSource& source, PageKind kind,
                  const DateTime& window_start, PageFrame& frame, AsciiPageWriter& out) {
  frame.ListStart();
  const ListedRows listed = ListRows(host, source, window_start, TraitsOf(kind).yields_per_row);
  if (listed.stopped) return 0;
  WriteRows(
      host, source.makers, listed.rows.size(),
      [&](size_t i, LineWriter& block) {
        const int32_t r = listed.rows[i];
        WriteListRow(block, MakeEntry(source.pages.row(r), s.REPERTOIRE, listed.TextsOf(source, r).title));
      },
      out);
  frame.ListEnd();
  return static_cast<int64_t>(listed.rows.size());
}

}  // namespace

std::vector<std::string> SearchHeadInsert(const std::string& all_page) {
  const std::string go_all = "        window.location.href=\"" + ScriptAsciiFromCp1252(all_page) + "\";";
  return {
      "  <script language=\"JavaScript\">",
      "    <!--",
      "    if (navigator.appVersion<\"4\")",
      go_all,
      "    // -->",
      "  </script>",
      "  <script language=\"JavaScript1.1\">",
      "    <!--",
      // Scripts run in every browser that knows getElementById; the Java test
      // alone fails in all current ones.
      "    if  (navigator.javaEnabled() || document.getElementById)",
      "    {",
      "    }",
      "    else",
      "    {",
      ScriptAsciiFromCp1252(
          Cp1252Literal("        alert(\"Votre navigateur ne possède pas les applications Javascript en mode actif ! "
                        "Dommage, car vous ne pourrez pas utiliser le moteur...\")")),
      go_all,
      "    }",
      "    // -->",
      "  </script>",
      "  <NOSCRIPT>",
      "    <META HTTP-EQUIV=\"Refresh\" CONTENT=\"1; URL =" + all_page + "\">",
      "  </NOSCRIPT>",
  };
}

bool IsGeneratedPage(FileSystem& fs, const std::string& path) {
  std::string err;
  std::unique_ptr<LineReader> page = fs.OpenForReading(path, &err);
  if (!page) return false;
  page->LimitTo(kPageReadBytes);
  const std::string title = ReadTitle(*page);
  // As the frame writes it: in ASCII, read back trimmed.
  if (IsFirstPageTitle(title)) return true;
  if (!IsPageTitle(title)) return false;
  // The other titles ("Toutes les pages", a site's name before one) a
  // page of the owner's may have as well: the generator meta this program
  // writes in the head tells its own.
  page->Rewind();
  std::string line;
  while (page->ReadLine(&line)) {
    if (FindUpper(line, "<META NAME=\"GENERATOR\" CONTENT=\"QUORVO") != std::string::npos) return true;
    if (FindUpper(line, "</HEAD>") != std::string::npos) return false;
  }
  return false;
}

std::vector<std::string> ScriptPlaces(const ProgramInfo& program) {
  if (!program.share_beside_bin) return {program.directory + "\\meta_r.txt"};
  std::string prefix = program.directory;
  const size_t sep = prefix.find_last_of("/\\");
  prefix = sep == std::string::npos ? "." : prefix.substr(0, sep);
  return {program.directory + "\\meta_r.txt", prefix + "\\share\\quorvo\\meta_r.txt"};
}

bool LoadScript(FileSystem& fs, const ProgramInfo& program, std::string* script, Message* message) {
  const std::vector<std::string> places = ScriptPlaces(program);
  std::string err;
  std::unique_ptr<LineReader> in;
  for (const std::string& path : places) {
    bool limited = false;
    if (FileExists(fs, path)) in = fs.OpenForReading(path, &err, &limited);
    if (limited) throw LimitReached(err);
    if (in) break;
  }
  if (!in) {
    // The script is installed with the program: putting it back is
    // reinstalling; the search page keeps its working version meanwhile.
    message->text = Cp1252Literal(
                        "Le script du moteur de recherche (meta_r.txt), installé avec le programme, est introuvable ; "
                        "la page de recherche garde sa version précédente. Je l'ai cherché dans :") +
                    LineBreaks();
    for (const std::string& place : places) message->text += "  " + ShownPath(place) + LineBreaks();
    message->text += ReinstallAdvice();
    return false;
  }
  script->clear();
  std::string line;
  bool first = true;
  while (in->ReadLine(&line)) {
    if (TrimBlanks(line).empty()) continue;
    if (!first) *script += LineBreaks();
    *script += line;
    first = false;
  }
  return true;
}

SearchScript LoadScript(FileSystem& fs, const ProgramInfo& program) {
  SearchScript script;
  script.found = LoadScript(fs, program, &script.text, &script.message);
  return script;
}

namespace {

// A phone's width for the page, and for the list pages the least styling
// that makes them readable there: on a narrow screen the rows stacked, text
// of 16 px, links 44 px tall. A wider screen shows them as without it.
constexpr std::string_view kViewport = "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">";
constexpr std::string_view kPhoneStyle[] = {
    "<style>",
    "@media (max-width: 40em) {",
    "  body { font-size: 16px; margin: 0 8px; overflow-wrap: anywhere; }",
    "  font[size] { font-size: 16px; }",
    "  table, tbody, tr, td { display: block; width: auto !important; }",
    "  th { display: none; }",
    "  tr { padding: 4px 0; border-bottom: 1px solid #ddd; }",
    "  a { display: inline-block; min-height: 44px; line-height: 44px; }",
    "}",
    "</style>",
};

// What a page carries in its head after its title: the search page its
// script's lines, the recent page the feed's name when there is one, and
// the phone's lines when the settings ask for them.
std::vector<std::string> HeadInsert(const SiteSettings& s, PageKind kind) {
  std::vector<std::string> lines;
  if (kind == PageKind::kSearch) lines = SearchHeadInsert(s.ALL);
  if (kind == PageKind::kRecent && !s.FLUX.empty()) {
    lines.push_back(FeedLink(PageAddress("", "", s.FLUX), FeedTitle(s)));
  }
  if (ReadsAsOne(s.MOBILE)) {
    lines.emplace_back(kViewport);
    if (kind != PageKind::kSearch) lines.insert(lines.end(), std::begin(kPhoneStyle), std::end(kPhoneStyle));
  }
  return lines;
}

}  // namespace

PageOutcome WritePage(const Host& host, const SiteSettings& s, const PageSource& source, int64_t total_page_count,
                      PageKind kind, const std::string& output_path) {
  const PageKindTraits& traits = TraitsOf(kind);
  const DateTime window_start = WindowStart(ReferenceDay(host.clock.Now()), ListedDays(s, kind));
  const FrameDress dress = DressOf(host.fs, s, s.REPERTOIRE);
  PageOutcome outcome;
  std::string err;
  outcome.written = ReplaceFile(
      host.fs, output_path,
      [&](LineWriter& file) {
        AsciiPageWriter out(file);
        PageFrame frame(out, BuildCredits(), ApplicationTitle(host.program), s.LIBRE, dress);
        frame.Head(PageTitle(s, kind), HeadInsert(s, kind));
        outcome.indexed = traits.lists_rows ? WriteList(host, s, source, kind, window_start, frame, out)
                                            : WriteSearchContent(host, s, source, window_start, out, &outcome.complete);
        frame.Closing(kind, host.clock.Now(), total_page_count, outcome.indexed);
        host.ui.Yield();
        outcome.stopped = host.ui.StopRequested();
        return !outcome.stopped;
      },
      &err);
  if (!outcome.written && !outcome.stopped) {
    host.ui.ShowMessage(Cp1252Literal("Je ne peux pas écrire le fichier: ") + ShownPath(output_path) + LineBreaks(2) +
                        err);
  }
  return outcome;
}

}  // namespace quorvo
