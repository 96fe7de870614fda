#include "pages/page_stage.h"

#include <memory>

#include "pages/page_frame.h"
#include "pages/page_reading.h"
#include "util/encoding.h"
#include "util/files.h"
#include "util/program_title.h"
#include "util/text.h"

namespace quorvo {
namespace {

struct StageValues {
  std::string title;
  int days;
  FooterKind footer;
};

StageValues ValuesOf(PageKind kind) {
  switch (kind) {
    case PageKind::kRecent:
      return {Ansi("Nouvelles pages (ou modifiées)"), 4, FooterKind::kRecent};
    case PageKind::kAll:
      return {"Velmora - Index", 300, FooterKind::kAll};
    case PageKind::kSearch:
      break;
  }
  return {" - Moteur de recherche -", 600, FooterKind::kSearch};
}

std::string EscapeQuotes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '"') {
      out += "&quot;";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// The search content: notice, form with one record per listed row, script.
void WriteSearchContent(const Host& host, RunState& state, LineWriter& out,
                        const DateTime& window_start) {
  const SiteSettings& s = state.settings;
  out.WriteLine(Ansi("<CENTER><FONT SIZE=\"2\">Ce moteur ne fonctionne qu'avec les versions 4 et + "
                     "de Netscape et Internet Explorer, pour les autres consultez le fichier <A HREF=\"") +
                s.ALL + "\">complet</A></CENTER><BR>");
  out.WriteLine("<form name=\"database\">");
  out.WriteLine("<input type=\"hidden\" name=\"list\" value=\"");
  for (int32_t r = 1; r <= state.table.size(); ++r) {
    const PageRow& row = state.table.row(r);
    if (!RowListed(row, window_start)) continue;
    ++state.indexed_page_count;
    TitleAndKeywords page = PageTitleAndKeywords(host.fs, host.ui, row.path);
    std::string keywords = ReplaceAll(page.keywords, ", ", " ");
    if (keywords.empty()) keywords = ReplaceAll(page.title, " / ", " ");
    out.WriteLine(EngineRecord(MakeEntry(row, s.REPERTOIRE, std::move(page.title)), keywords));
  }
  out.WriteLine("\">");
  out.WriteLine("</FORM>");
  out.WriteLine("</CENTER>");
  out.WriteLine(LoadScript(host));
}

}  // namespace

const std::string& PageFileName(const SiteSettings& settings, PageKind kind) {
  switch (kind) {
    case PageKind::kRecent:
      return settings.NEWS;
    case PageKind::kAll:
      return settings.ALL;
    case PageKind::kSearch:
      break;
  }
  return settings.SEARCH;
}

std::string EngineRecord(const PageEntry& entry, std::string_view keywords) {
  return entry.relative_link + "~" + entry.subdirectory_label + EscapeQuotes(entry.title) + "|" +
         EscapeQuotes(keywords) + "*";
}

std::vector<std::string> SearchHeadInsert(const std::string& all_page) {
  const std::string go_all = "        window.location.href=\"" + all_page + "\";";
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
      Ansi("        alert(\"Votre navigateur ne possède pas les applications Javascript en mode actif ! "
           "Dommage, car vous ne pourrez pas utiliser le moteur...\")"),
      go_all,
      "    }",
      "    // -->",
      "  </script>",
      "  <NOSCRIPT>",
      "    <META HTTP-EQUIV=\"Refresh\" CONTENT=\"1; URL =" + all_page + "\">",
      "  </NOSCRIPT>",
  };
}

std::string LoadScript(const Host& host) {
  const std::string path = host.program.directory + "\\meta_r.txt";
  std::string err;
  std::unique_ptr<LineReader> in;
  if (FileExists(host.fs, path)) in = host.fs.OpenForReading(path, &err);
  if (!in) {
    host.ui.ShowMessage(Ansi("Je ne trouve pas le fichier: ") + path + LineBreaks(2) +
                        Ansi("Si vous l'avez effacé par erreur: créez un nouveau site et copiez "
                             "le fichier manquant dans le répertoire actuel..."));
    return {};
  }
  std::string script;
  std::string line;
  bool first = true;
  while (in->ReadLine(&line)) {
    if (TrimBlanks(line).empty()) continue;
    if (!first) script += LineBreaks();
    script += line;
    first = false;
  }
  return script;
}

void WritePage(const Host& host, RunState& state, PageKind kind, const std::string& output_path) {
  const StageValues values = ValuesOf(kind);
  const SiteSettings& s = state.settings;
  const DateTime window_start = WindowStart(ReferenceDay(host.clock.Now()), values.days);
  const std::string temp_path =
      std::string(DirectoryPart(output_path)) + "\\." + std::string(FileNamePart(output_path)) + ".tmp";

  std::string err;
  auto fail = [&](const std::string& why) {
    host.ui.ShowMessage(Ansi("Je ne peux pas écrire le fichier: ") + output_path + LineBreaks(2) + why);
    state.exit_status = kPageNotWritten;
  };
  std::unique_ptr<LineWriter> out = host.fs.Create(temp_path, &err);
  if (!out) return fail(err);

  PageFrame frame(*out, BuildCredits(), ApplicationTitle(host.program), s.LIBRE);
  frame.Head(values.title, kind == PageKind::kSearch ? SearchHeadInsert(s.ALL) : std::vector<std::string>{});
  if (kind == PageKind::kSearch) {
    WriteSearchContent(host, state, *out, window_start);
  } else {
    frame.ListStart();
    for (int32_t r = 1; r <= state.table.size(); ++r) {
      const PageRow& row = state.table.row(r);
      if (!RowListed(row, window_start)) continue;
      ++state.indexed_page_count;
      if (kind == PageKind::kRecent) host.ui.Yield();
      frame.ListRow(MakeEntry(row, s.REPERTOIRE, PageTitle(host.fs, host.ui, row.path)));
    }
    frame.ListEnd();
  }
  frame.Closing(values.footer, host.clock.Now(), state.total_page_count, state.indexed_page_count,
                UpdatedPercentage(state.indexed_page_count, state.total_page_count));

  if (!out->Close(&err) || !host.fs.Rename(temp_path, output_path, &err)) {
    std::string ignored;
    host.fs.RemoveFile(temp_path, &ignored);
    fail(err);
  }
}

}  // namespace quorvo
