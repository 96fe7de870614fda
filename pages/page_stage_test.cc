/*
 * Checks the pages WritePage produces, run on a file system in memory and with a window system
 * that records what the user is told. A test adds pages with Page, which puts a file and its row
 * in place, then calls Write, which builds the table from the rows, runs WritePage and leaves the
 * result in outcome_. The written file is read back as lines and compared at fixed distances from
 * a known line. What was opened, created or told is read from fs_ and ui_, so files and failures
 * must be set up before Write. ScriptPlaces is tested apart, without the fixture.
 */
#include "pages/page_stage.h"

#include <gtest/gtest.h>

#include "pages/search_record.h"
#include "testing/fixtures.h"
#include "util/encoding.h"
#include "util/text.h"

namespace quorvo {
namespace {

// The line after which the search page's records come, one a line.
const std::string kRecordsStart = "<input type=\"hidden\" name=\"list\" value=\"";

// State carries over from one Write to the next in the same test: the rows, the settings and the
// files stay, while outcome_ is replaced. Tests that write several pages in turn rely on this.
class PageStageTest : public HostTest {
 protected:
  void SetUp() override { fs_.AddDirectory("C:\\site"); }
  // Adds a page and its row.
  void Page(const std::string& rel, const std::string& content, DateTime modified) {
    fs_.AddFile("C:\\site\\" + rel, content, modified);
    rows_.push_back(PageRow{"C:\\site\\" + rel, modified});
  }
  // The lines of a written page, which is plain ASCII.
  std::vector<std::string> Lines(const std::string& path) {
    const std::string content = fs_.Content(path);
    // Read as unsigned char, a byte such as 0xE9 is 233; as a signed char it would be negative and
    // pass the test below. The first such byte ends the loop, so a page gives one failure, not one
    // for each byte.
    for (unsigned char c : content) {
      if (c > 127) {
        ADD_FAILURE() << path << " holds the byte " << int(c);
        break;
      }
    }
    return CrLfLines(content);
  }
  void Write(PageKind kind, const std::string& name) {
    PageTable table;
    table.Assign(rows_);
    std::vector<int32_t> all(static_cast<size_t>(table.size()));
    // Row numbers of the table start at 1, so three rows give {1, 2, 3}, in the ascending order
    // PageSource asks for.
    for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int32_t>(i + 1);
    // Made anew for each call, so nothing read by an earlier Write is held: a second page written
    // in the same test opens the listed pages again and tells their warnings again.
    PageTexts texts(fs_, ui_);
    // The total is 8 however many rows a test adds, so a percentage on a page is a share of 8.
    outcome_ = WritePage(host_, settings_, PageSource{table, all, texts}, 8, kind, "C:\\site\\" + name);
  }

  // The values are given by position, so a field inserted or moved in SiteSettings shifts those
  // after it.
  SiteSettings settings_{"search.htm", "all.htm", "recent.htm", "C:\\site\\", "1", "0", "1", "1", "cgi-bin", "", "0"};
  std::vector<PageRow> rows_;
  PageOutcome outcome_;
};

TEST_F(PageStageTest, RecentPageListsTheWindowAndOpensNothingElse) {
  Page("new.htm", "<title>Neuf</title>", {2024, 3, 5, 8, 0, 0});
  // One second apart, this row and the next mark the edge of the window: 00:00:01 on 2 March is
  // listed, 00:00:00 is not.
  Page("voyages\\rome.htm", "<title>Rome</title>", {2024, 3, 2, 0, 0, 1});
  Page("old.htm", "<title>Vieux</title>", {2024, 3, 2, 0, 0, 0});
  // Its date is inside the window, yet it is neither listed nor opened: the row is left out by its
  // name, before its title could be known.
  Page("Copie de new.htm", "<title>Copie</title>", {2024, 3, 5});
  fs_.AddFile("C:\\site\\recent.htm", "previous");
  Write(PageKind::kRecent, "recent.htm");
  EXPECT_EQ(outcome_.indexed, 2);
  EXPECT_TRUE(outcome_.written);
  // The exact list also shows that rows left out cost no opening, and that the previous recent.htm
  // is not read.
  EXPECT_EQ(fs_.opened(), (std::vector<std::string>{"C:\\site\\new.htm", "C:\\site\\voyages\\rome.htm"}));
  std::vector<std::string> l = Lines("C:\\site\\recent.htm");
  EXPECT_EQ(LinesAfter(l, "<HEAD>").at(0), "<TITLE>Nouvelles pages (ou modifi&#233;es)</TITLE>");
  EXPECT_EQ(LinesAfter(l, "<TD><A HREF=\"new.htm\">new</A></TD>").at(0), "<TD>Neuf</TD>");
  EXPECT_EQ(LinesAfter(l, "<TD><A HREF=\"voyages\\rome.htm\">rome</A></TD>").at(0), "<TD>voyages / Rome</TD>");
  std::vector<std::string> bottom = LinesAfter(LinesAfter(l, "<TABLE WIDTH=\"100%\">"), "<TR>");
  ASSERT_GE(bottom.size(), 2u);
  EXPECT_EQ(bottom[1], "<TD ALIGN=\"LEFT\" WIDTH=\"33%\">2 pages index&#233;es !</TD>");
  bottom = LinesAfter(bottom, "<TR>");
  ASSERT_GE(bottom.size(), 2u);
  // 2 pages listed out of the total of 8 given by Write: 25 %.
  EXPECT_EQ(bottom[1], "<TD ALIGN=\"LEFT\" WIDTH=\"33%\">25 % de pages mises &#224; jour !</TD>");
  // The page went through a dot-named file that no longer exists.
  EXPECT_EQ(fs_.created(), (std::vector<std::string>{"C:\\site\\.recent.htm.000001.tmp"}));
  EXPECT_FALSE(fs_.Exists("C:\\site\\.recent.htm.000001.tmp"));
}

TEST_F(PageStageTest, TheThreePagesAreKnownByTheirTitles) {
  Page("plan.htm", "<html><title>Plan du site</title>", {2024, 3, 5});
  for (const PageKindTraits& kind : kPageKinds) {
    Write(kind.kind, "page.htm");
    // Each kind goes to the same file. Without this check, a failed write would leave the page of
    // the kind before, and the next line would pass on it.
    ASSERT_TRUE(outcome_.written);
    EXPECT_TRUE(IsGeneratedPage(fs_, "C:\\site\\page.htm")) << kind.title;
  }
  EXPECT_FALSE(IsGeneratedPage(fs_, "C:\\site\\plan.htm"));
  EXPECT_FALSE(IsGeneratedPage(fs_, "C:\\site\\missing.htm"));
  // Written for a site of today with its name, they are known too...
  settings_.ACTUEL = "1";
  settings_.NOM = "Mon club";
  for (const PageKindTraits& kind : kPageKinds) {
    Write(kind.kind, "page.htm");
    ASSERT_TRUE(outcome_.written);
    EXPECT_TRUE(IsGeneratedPage(fs_, "C:\\site\\page.htm")) << kind.today_title;
  }
  // ...but a hand-made page that merely has such a title, without the
  // program's generator meta, is the owner's.
  for (const char* title : {"Toutes les pages", "Moteur de recherche", "Mon club &#8212; Toutes les pages",
                            "Mon club &#8212; Nouvelles pages (ou modifi&#233;es)"}) {
    // A generator meta is present but names another program, so neither the title nor the mere
    // presence of that meta is enough.
    fs_.AddFile("C:\\site\\mine.htm", std::string("<HTML><HEAD><TITLE>") + title +
                                          "</TITLE>\r\n<meta name=\"generator\" content=\"Bluefish 2.2\">"
                                          "</HEAD><BODY>Ma liste</BODY></HTML>\r\n");
    EXPECT_FALSE(IsGeneratedPage(fs_, "C:\\site\\mine.htm")) << title;
  }
}

TEST_F(PageStageTest, AllPagesWindowIs300Days) {
  // 300 days on from 11 May 2023, counting 29 February 2024, is 6 March 2024. The time of day does
  // not bring the row below in: its last second of 10 May is still too early.
  Page("a.htm", "<title>A</title>", {2023, 5, 11, 12, 0, 0});  // 300 days before the reference day
  Page("b.htm", "<title>B</title>", {2023, 5, 10, 23, 59, 59});
  Write(PageKind::kAll, "all.htm");
  EXPECT_EQ(outcome_.indexed, 1);
  EXPECT_EQ(LinesAfter(Lines("C:\\site\\all.htm"), "<HEAD>").at(0), "<TITLE>Velmora - Index</TITLE>");
}

TEST_F(PageStageTest, UnwritablePageKeepsThePreviousOneAndSaysSo) {
  Page("a.htm", "", {2024, 3, 5});
  fs_.AddFile("C:\\site\\recent.htm", "previous");
  // The write fails once the temporary file exists, so keeping the previous page is not enough:
  // the temporary file must be removed as well.
  fs_.FailOn(MemoryFileSystem::Op::kWrite, "C:\\site\\.recent.htm.000001.tmp");
  Write(PageKind::kRecent, "recent.htm");
  EXPECT_EQ(fs_.Content("C:\\site\\recent.htm"), "previous");
  EXPECT_FALSE(fs_.Exists("C:\\site\\.recent.htm.000001.tmp"));
  EXPECT_FALSE(outcome_.written);
  auto messages = ui_.Texts(RecordingWindowSystem::Event::kMessage);
  ASSERT_EQ(messages.size(), 1u);
  // rfind from position 0 gives 0 just when the message begins with this text; what follows the
  // blank line is left open.
  EXPECT_EQ(
      messages[0].rfind(
          Cp1252Literal("Je ne peux pas écrire le fichier: ") + ShownPath("C:\\site\\recent.htm") + "\r\n\r\n", 0),
      0u);
}

TEST_F(PageStageTest, AFolderThatRefusesNewFilesKeepsThePreviousPage) {
  Page("a.htm", "", {2024, 3, 5});
  fs_.AddFile("C:\\site\\all.htm", "previous");
  // Here the temporary file cannot even be created, a failure met before any line is written.
  fs_.FailOn(MemoryFileSystem::Op::kCreate, "C:\\site\\.all.htm.000001.tmp");
  Write(PageKind::kAll, "all.htm");
  EXPECT_EQ(fs_.Content("C:\\site\\all.htm"), "previous");
  EXPECT_FALSE(outcome_.written);
  EXPECT_EQ(ui_.Texts(RecordingWindowSystem::Event::kMessage).size(), 1u);
}

TEST_F(PageStageTest, APageGoneSinceTheWalkIsListedWithoutTitle) {
  Page("a.htm", "<title>A</title>", {2024, 3, 5});
  Page("b.htm", "<title>B</title>", {2024, 3, 5});
  fs_.FailOn(MemoryFileSystem::Op::kRead, "C:\\site\\a.htm");
  Write(PageKind::kSearch, "search.htm");
  std::vector<std::string> records = LinesAfter(Lines("C:\\site\\search.htm"), kRecordsStart);
  ASSERT_GE(records.size(), 2u);
  // A record is address, "~", title, "|", keywords, "*". The unreadable page keeps its place with
  // both texts empty; b.htm, which has no keywords meta, gets its title as keywords.
  EXPECT_EQ(records[0], "a.htm~|*");
  EXPECT_EQ(records[1], "b.htm~B|B*");
  auto warnings = ui_.Texts(RecordingWindowSystem::Event::kWarning);
  // No meta_r.txt was added, so the missing script is told too, but as a message, which this count
  // of warnings leaves out.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("a.htm"), std::string::npos);
  EXPECT_TRUE(outcome_.written);
}

TEST_F(PageStageTest, LongListsKeepTheTableOrderAndEachPageOnce) {
  // Many blocks of rows, made on several threads: each page once, in order,
  // with its own title; a page that cannot be read is told once.
  constexpr int kPages = 2000;
  // Adding 10000 keeps the numbers at five digits, p10000.htm to p11999.htm, so the order of the
  // names is the order of the numbers and the first six characters are the name without its
  // extension.
  auto name = [](int i) { return "p" + std::to_string(10000 + i) + ".htm"; };
  for (int i = 0; i < kPages; ++i)
    Page(name(i), "<title>" + Cp1252Literal("Été ") + std::to_string(i) + "</title>", {2024, 3, 5});
  fs_.FailOn(MemoryFileSystem::Op::kRead, "C:\\site\\" + name(700));
  for (const auto& [kind, file] : {std::pair{PageKind::kAll, "all.htm"}, std::pair{PageKind::kSearch, "search.htm"}}) {
    Write(kind, file);
    EXPECT_EQ(outcome_.indexed, kPages) << file;
    std::vector<std::string> l = Lines(std::string("C:\\site\\") + file);
    std::vector<std::string> expected;
    std::vector<std::string> found;
    for (int i = 0; i < kPages; ++i) {
      const std::string title = i == 700 ? "" : "&#201;t&#233; " + std::to_string(i);
      if (kind == PageKind::kAll) {
        expected.push_back("<TD><A HREF=\"" + name(i) + "\">" + name(i).substr(0, 6) + "</A></TD>");
        expected.push_back("<TD>" + title + "</TD>");
      } else {
        const std::string keywords = i == 700 ? "" : "&#201;t&#233; " + std::to_string(i);
        expected.push_back(name(i) + "~" + title + "|" + keywords + "*");
      }
    }
    for (size_t at = 0; at < l.size(); ++at) {
      if (kind == PageKind::kAll && l[at].starts_with("<TD><A HREF=\"p")) {
        found.push_back(l[at]);
        // The title cell is the line after its link, so both are taken together and a title under
        // the wrong link shows.
        found.push_back(at + 1 < l.size() ? l[at + 1] : "");
      }
      if (kind == PageKind::kSearch && l[at].starts_with("p1")) found.push_back(l[at]);
    }
    // Comparing whole lists catches a row missing, repeated or out of place, which the count in
    // outcome_ alone would not.
    EXPECT_EQ(found, expected) << file;
    EXPECT_EQ(ui_.Texts(RecordingWindowSystem::Event::kWarning).size(), 1u) << file;
    // Cleared so that the next page's count starts from zero: page 700 is read again for it and
    // warned about again.
    ui_ = RecordingWindowSystem();
  }
}

TEST_F(PageStageTest, EngineRecords) {
  PageEntry sub{"plan", "sub\\plan.htm", "sub / ", "Plan du site", {}};
  EXPECT_EQ(EngineRecord(sub, "plan site"), "sub\\plan.htm~sub / Plan du site|plan site*");
  PageEntry top{"plan", "plan.htm", "", "Le \"plan\"", {}};
  // The records sit inside a value attribute opened by a double quote, so a bare quote in a title
  // or keyword would end the list early.
  EXPECT_EQ(EngineRecord(top, "a \"b\""), "plan.htm~Le &quot;plan&quot;|a &quot;b&quot;*");
}

TEST_F(PageStageTest, SearchPageRecordsAndScript) {
  fs_.AddFile("C:\\prog\\meta_r.txt", "\r\nvar a;\r\n   \r\nvar b;\r\n\r\n");
  // With no keywords meta the words come from the title, and the lone slash is dropped: "A / B"
  // gives "A B".
  Page("a.htm", "<title>A / B</title>", {2024, 3, 5});
  Page("k.htm", "<title>K</title>\r\n<META NAME=\"KEYWORDS\" CONTENT=\"x,, y\">", {2024, 3, 5});
  Page("sub\\u.htm", "<title>\xC3\xA9t\xC3\xA9</title><meta name=\"keywords\" content=\"\xC3\xA9, b\">", {2024, 3, 5});
  // Too old for the search page, hence three records below and not four.
  Page("old.htm", "<title>Old</title>", {2022, 7, 15, 0, 0, 0});
  Write(PageKind::kSearch, "search.htm");
  std::vector<std::string> l = Lines("C:\\site\\search.htm");
  EXPECT_EQ(LinesAfter(l, "<HEAD>").at(0), "<TITLE> - Moteur de recherche -</TITLE>");
  // The head's scripts follow the title; inside them, references would show
  // as they are: escapes.
  const std::vector<std::string> insert = SearchHeadInsert("all.htm");
  std::vector<std::string> head = LinesAfter(l, "<TITLE> - Moteur de recherche -</TITLE>");
  ASSERT_GE(head.size(), insert.size());
  EXPECT_EQ(std::vector<std::string>(head.begin(), head.begin() + static_cast<std::ptrdiff_t>(insert.size())), insert);
  EXPECT_EQ(insert[8], "    if  (navigator.javaEnabled() || document.getElementById)");
  // A script does not decode character references, so the accented letter must appear as an escape
  // here, where the title uses "&#233;" forms.
  EXPECT_NE(insert[13].find("ne poss\\u00e8de pas"), std::string::npos) << insert[13];
  EXPECT_EQ(insert[19], "    <META HTTP-EQUIV=\"Refresh\" CONTENT=\"1; URL =all.htm\">");
  EXPECT_EQ(LinesAfter(l, "<form name=\"database\">").at(0), kRecordsStart);
  std::vector<std::string> records = LinesAfter(l, kRecordsStart);
  // Three records, the three lines that close the form, two script lines and the date line make
  // the nine read below.
  ASSERT_GE(records.size(), 9u);
  EXPECT_EQ(records[0], "a.htm~A / B|A B*");
  EXPECT_EQ(records[1], "k.htm~K|x y*");
  EXPECT_EQ(records[2], "sub\\u.htm~sub / &#233;t&#233;|&#233; b*");
  EXPECT_EQ(records[3], "\">");
  EXPECT_EQ(records[4], "</FORM>");
  EXPECT_EQ(records[5], "</CENTER>");
  EXPECT_EQ(records[6], "var a;");  // the script, blank lines left out
  EXPECT_EQ(records[7], "var b;");
  EXPECT_EQ(records[8].rfind("Mis &#224; jour le ", 0), 0u);
  EXPECT_EQ(outcome_.indexed, 3);
  EXPECT_TRUE(ui_.Texts(RecordingWindowSystem::Event::kMessage).empty());
}

TEST_F(PageStageTest, NamesAndTextsThatHoldTheRecordSeparators) {
  fs_.AddFile("C:\\prog\\meta_r.txt", "script();");
  Page("a~b.htm", "<title>H\xF4tels | Rome *** 50%</title>", {2024, 3, 5});
  // The name really contains "%7E". Its percent sign becomes %25, giving x%257E, which decodes
  // back to x%7E and not to "x~".
  Page("x%7E.htm", "<title>K</title><meta name=\"keywords\" content=\"a|b, c~d\">", {2024, 3, 5});
  Page("   \\inner.htm", "<title>Blancs</title>", {2024, 3, 5});
  // The name holds the byte 0x81 and then six hexadecimal digits: 00014C is 332, hence "&#332;"
  // below. The literal is split because "\x81" would otherwise take the digits after it as part of
  // the escape.
  Page(
      "\x81"
      "00014Csaka.htm",
      "<title>Osaka</title>", {2024, 3, 5});
  Write(PageKind::kSearch, "search.htm");
  std::vector<std::string> records = LinesAfter(Lines("C:\\site\\search.htm"), kRecordsStart);
  ASSERT_GE(records.size(), 4u);
  // The folder is three blanks and is followed by " / ", which makes four blanks before the slash.
  EXPECT_EQ(records[0], "   \\inner.htm~    / Blancs|Blancs*");
  EXPECT_EQ(records[1], "a%7Eb.htm~H&#244;tels %7C Rome %2A%2A%2A 50%25|H&#244;tels %7C Rome %2A%2A%2A 50%25*");
  EXPECT_EQ(records[2], "x%257E.htm~K|a%7Cb c%7Ed*");
  EXPECT_EQ(records[3], "&#332;saka.htm~Osaka|Osaka*");
  // In a list row, blanks at either end of the address would be trimmed by
  // the browser, leaving the site: they are written %20.
  Write(PageKind::kAll, "all.htm");
  const std::string all = fs_.Content("C:\\site\\all.htm");
  EXPECT_NE(all.find("<A HREF=\"%20%20%20\\inner.htm\">inner</A>"), std::string::npos);
  EXPECT_NE(all.find("<A HREF=\"&#332;saka.htm\">&#332;saka</A>"), std::string::npos);
}

TEST_F(PageStageTest, TheShippedScriptIsCopiedAsItIs) {
  fs_.AddFile("C:\\prog\\meta_r.txt", "var e = '\xE9';\r\n");
  Write(PageKind::kSearch, "search.htm");
  // Searched in the raw content, since Lines would report the byte 0xE9 as a failure. The script's
  // bytes are not turned into references as page texts are.
  EXPECT_NE(fs_.Content("C:\\site\\search.htm").find("\r\nvar e = '\xE9';\r\n"), std::string::npos);
}

TEST_F(PageStageTest, SearchPageWithoutScriptIsStillWritten) {
  Write(PageKind::kSearch, "search.htm");
  std::vector<std::string> l = Lines("C:\\site\\search.htm");
  std::vector<std::string> records = LinesAfter(l, kRecordsStart);
  ASSERT_GE(records.size(), 4u);
  // With no rows the list closes at once, so the value attribute is empty.
  EXPECT_EQ(records[0], "\">");
  EXPECT_EQ(LinesAfter(records, "</CENTER>").at(0), "");  // the empty script line
  EXPECT_EQ(l.back(), "</HTML>");
  auto messages = ui_.Texts(RecordingWindowSystem::Event::kMessage);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(
      messages[0],
      Cp1252Literal("Le script du moteur de recherche (meta_r.txt), installé avec le programme, est introuvable ; "
                    "la page de recherche garde sa version précédente. Je l'ai cherché dans :\r\n  ") +
          ShownPath("C:\\prog\\meta_r.txt") + "\r\n  " + ShownPath("C:\\share\\quorvo\\meta_r.txt") + "\r\n" +
          ReinstallAdvice());
  EXPECT_TRUE(outcome_.written);
}

TEST(ScriptPlacesTest, BesideTheProgramAndWhereAUnixInstallationPutsIt) {
  ProgramInfo unix_like;
  unix_like.directory = "/usr/bin";
  // The second place replaces the last folder of the program's path: /usr/bin gives /usr, then
  // share\quorvo. The parts are joined by a backslash even after a path written with slashes.
  EXPECT_EQ(ScriptPlaces(unix_like),
            (std::vector<std::string>{"/usr/bin\\meta_r.txt", "/usr\\share\\quorvo\\meta_r.txt"}));
  ProgramInfo windows = unix_like;
  windows.directory = "C:\\Program Files\\Quorvo";
  windows.share_beside_bin = false;  // no share folder to name there
  EXPECT_EQ(ScriptPlaces(windows), (std::vector<std::string>{"C:\\Program Files\\Quorvo\\meta_r.txt"}));
}

}  // namespace
}  // namespace quorvo
