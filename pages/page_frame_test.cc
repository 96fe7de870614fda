/*
 * Checks what the frame writes by making whole pages in a memory file system and reading them back
 * as lines. The fixture's Write runs the full sequence from Head to Closing with one fixed list
 * row; the tests vary the kind, the counts and the dress, then pick out parts with LinesAfter or
 * FooterCells. The percentage and the titles need no page and are tested on their own, the titles
 * with accents as Windows-1252 bytes or as the references a read gives.
 */
#include "pages/page_frame.h"

#include <gtest/gtest.h>

#include "testing/fixtures.h"
#include "util/encoding.h"

namespace quorvo {
namespace {

// The site addresses and the name thanked differ in their text, so the owner's test can look for
// each of them in a line.
const Credits kCredits{"https://maker.example",  "maker.example", "Auteur, a@maker.example", "Camille",
                       "https://script.example", "Auteur"};

class PageFrameTest : public ::testing::Test {
 protected:
  void SetUp() override { fs_.AddDirectory("C:\\site"); }
  std::vector<std::string> Lines() { return CrLfLines(fs_.Content("C:\\site\\p.htm")); }
  // The page goes to the same path each time, so Lines and FooterCells show the last one written.
  // The list is written whatever the kind.
  void Write(PageKind kind, const std::string& libre, int64_t total, int64_t indexed, FrameDress dress = {}) {
    std::string err;
    auto out = fs_.Create("C:\\site\\p.htm", &err);
    PageFrame frame(*out, kCredits, "quorvo v1.0.0", libre, dress);
    frame.Head("Titre", {"<insert>"});
    frame.ListStart();
    WriteListRow(*out, PageEntry{"rome", "voyages\\rome.htm", "voyages / ", "Rome", {2024, 3, 5, 10, 0, 0}});
    frame.ListEnd();
    frame.Closing(kind, {2024, 3, 5, 9, 7, 0}, total, indexed);
    // A failed ASSERT in a helper leaves the helper only; the test that called it goes on.
    ASSERT_TRUE(out->Close(&err));
  }
  // The cells of the footer's two rows, left to right.
  std::vector<std::string> FooterCells() {
    std::vector<std::string> cells;
    // The list table opens with another line, so its cells are not collected; the prefix "<TD"
    // passes over the row tags and what closes the page.
    for (const std::string& line : LinesAfter(Lines(), "<TABLE WIDTH=\"100%\">")) {
      if (line.rfind("<TD", 0) == 0) cells.push_back(line);
    }
    return cells;
  }
  MemoryFileSystem fs_;
};

std::string Cell(const std::string& utf8) {
  return Cp1252Literal("<TD ALIGN=\"LEFT\" WIDTH=\"33%\">" + utf8 + "</TD>");
}

// The whole page is compared with the end-to-end tests' expected pages; here,
// what the frame's arguments change.
TEST_F(PageFrameTest, HeadAndRowsCarryTheirArguments) {
  Write(PageKind::kRecent, "", 8, 1);
  std::vector<std::string> head = LinesAfter(Lines(), "<HEAD>");
  ASSERT_GE(head.size(), 4u);
  EXPECT_EQ(head[0], "<TITLE>Titre</TITLE>");
  EXPECT_EQ(head[1], "<insert>");  // what follows the title line
  EXPECT_EQ(head[3], "<meta name=\"GENERATOR\" CONTENT=\"quorvo v1.0.0; maker.example\">");
  std::vector<std::string> body = LinesAfter(Lines(), "<BODY BACKGROUND=\"images/domaine.gif\" BGCOLOR=\"#FFEEEE\">");
  ASSERT_GE(body.size(), 3u);
  EXPECT_EQ(body[0],
            "<FONT SIZE=\"1\"><A HREF=\"https://maker.example/Download/Internet/4.htm\">quorvo v1.0.0"
            "</A> by <A HREF=\"https://maker.example\">Kelvra</A></FONT><BR>");
  EXPECT_EQ(body[1], "<CENTER><H2><FONT COLOR=\"#009900\">Titre</FONT></H2></CENTER>");
  EXPECT_EQ(body[2], "");  // an empty optional text still gives its line
  std::vector<std::string> row = LinesAfter(Lines(), "<TR>");
  row = LinesAfter(row, "<TR>");  // the first is the header row
  ASSERT_GE(row.size(), 3u);
  EXPECT_EQ(row[0], "<TD><A HREF=\"voyages\\rome.htm\">rome</A></TD>");
  EXPECT_EQ(row[1], "<TD>voyages / Rome</TD>");
  // The row pads day and month, the update line does not: the same day reads 05.03.24 here and
  // 5.3.24 there.
  EXPECT_EQ(row[2], "<TD>05.03.24</TD>");
  EXPECT_EQ(LinesAfter(Lines(), "</TABLE></CENTER><BR><BR>").at(0),
            Cp1252Literal("Mis à jour le 5.3.24 à 9:07 / Le site comptabilise un nombre total de 8 pages !"));
  EXPECT_EQ(Lines().back(), "</HTML>");
}

TEST_F(PageFrameTest, FooterCellsByKind) {
  const std::string kelvra = "<TD ALIGN=\"RIGHT\" WIDTH=\"33%\"><A HREF=\"https://maker.example\">Kelvra</A></TD>";
  const std::string back = Cell("<A HREF=\"Javascript:history.go(-1)\">Retour à la page précédente</A>");
  const std::string index = "<TD ALIGN=\"RIGHT\" WIDTH=\"33%\"><A HREF=\"index.html\">Index principal</A></TD>";
  const std::string thanks = Cell("Merci à Camille pour son aide.");
  const std::string script = Cell(
      "Le code source Javascript est diffusé librement par "
      "<A HREF=\"https://script.example\">Orlimo</A>");
  // Six cells, three a row. 1 of 8 is 12.5 %, which rounds to the even 12; the kinds that show no
  // share have an empty middle cell above and the count below.
  struct Case {
    PageKind kind;
    std::vector<std::string> cells;
  } cases[] = {
      {PageKind::kRecent,
       {thanks, Cell("1 pages indexées !"), kelvra, back, Cell("12 % de pages mises à jour !"), index}},
      {PageKind::kAll, {thanks, Cell(""), kelvra, back, Cell("1 pages indexées !"), index}},
      {PageKind::kSearch, {script, Cell(""), kelvra, back, Cell("1 pages indexées !"), index}},
  };
  for (const Case& c : cases) {
    Write(c.kind, "<CENTER>libre</CENTER>", 8, 1);
    EXPECT_EQ(FooterCells(), c.cells) << TraitsOf(c.kind).title;
  }
}

TEST(UpdatedPercentageTest, RoundsHalfToEven) {
  // Ties go to the even side: 12.5 down to 12, 37.5 up to 38, 0.5 to 0, 2.5 to 2. 1 of 6 is no
  // tie, and a total of 0 must give 0 without dividing.
  struct Case {
    int64_t indexed, total, percent;
  } cases[] = {{1, 8, 12}, {3, 8, 38}, {1, 200, 0}, {1, 6, 17}, {3, 120, 2}, {120, 120, 100}, {5, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(UpdatedPercentage(c.indexed, c.total), c.percent) << c.indexed << "/" << c.total;
  }
}

// The owner's pages (ACTUEL=1): the dress follows the site, and nothing
// names the maker but the generator meta.
TEST_F(PageFrameTest, TheOwnersPagesNameNoMakerAndLeadToTheHomePageThere) {
  SiteSettings s;
  s.ACTUEL = "1";
  struct Case {
    const char* name;
    std::vector<const char*> files;
    const char* background;
    const char* home;
  } cases[] = {
      {"bare site", {}, "", ""},
      {"index.htm", {"C:\\site\\index.htm"}, "", "index.htm"},
      {"both homes", {"C:\\site\\index.htm", "C:\\site\\index.html"}, "", "index.html"},
      {"background", {"C:\\site\\images\\domaine.gif"}, "images/domaine.gif", ""},
  };
  // A new file system for each case, or the files of the one before would decide its dress. Only
  // existence counts, so empty files do.
  for (const Case& c : cases) {
    MemoryFileSystem fs;
    for (const char* file : c.files) fs.AddFile(file, "");
    const FrameDress dress = DressOf(fs, s, "C:\\site\\");
    EXPECT_TRUE(dress.owner) << c.name;
    EXPECT_EQ(dress.background, c.background) << c.name;
    EXPECT_EQ(dress.home, c.home) << c.name;
  }
  // The search page is the one whose first cell would otherwise credit the script's author. The
  // dress is given by hand, so this checks the frame apart from DressOf.
  Write(PageKind::kSearch, "", 8, 1, FrameDress{true, "", "index.htm"});
  const std::vector<std::string> lines = Lines();
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find("maker.example"), std::string::npos) << line;
    EXPECT_EQ(line.find("script.example"), std::string::npos) << line;
    EXPECT_EQ(line.find("Camille"), std::string::npos) << line;
    EXPECT_EQ(line.find("BACKGROUND"), std::string::npos) << line;
  }
  EXPECT_NE(std::find(lines.begin(), lines.end(), "<meta name=\"generator\" content=\"quorvo v1.0.0\">"), lines.end());
  EXPECT_EQ(FooterCells().back(), "<TD ALIGN=\"RIGHT\" WIDTH=\"33%\"><A HREF=\"index.htm\">Index principal</A></TD>");
  EXPECT_EQ(DressOf(fs_, SiteSettings{}, "C:\\site\\").home, "index.html");  // without the switch, as always
}

// The titles: the site's name first when it has one; every form read back
// is known as one of this program's pages.
TEST(PageTitleTest, TheSitesNameHeadsTheTitleAndIsKnownBack) {
  SiteSettings s;
  EXPECT_EQ(PageTitle(s, PageKind::kAll), "Velmora - Index");
  // With no name the title keeps its leading blank; it is trimmed only behind a name.
  EXPECT_EQ(PageTitle(s, PageKind::kSearch), " - Moteur de recherche -");
  s.NOM = "Caf\xE9 & Cie";
  EXPECT_EQ(PageTitle(s, PageKind::kAll), "Caf\xE9 &amp; Cie \x97 Velmora - Index");
  s.ACTUEL = "1";
  EXPECT_EQ(PageTitle(s, PageKind::kAll), "Caf\xE9 &amp; Cie \x97 Toutes les pages");
  EXPECT_EQ(PageTitle(s, PageKind::kSearch), "Caf\xE9 &amp; Cie \x97 Moteur de recherche");
  EXPECT_EQ(FeedTitle(s), "Caf\xE9 & Cie \x97 Nouvelles pages");
  EXPECT_EQ(FeedTitle(SiteSettings{}), Cp1252Literal("Nouvelles pages (ou modifiées)"));
  for (const char* title : {"Velmora - Index", "- Moteur de recherche -", "Toutes les pages",
                            "Caf&#233; &amp; Cie &#8212; Nouvelles pages (ou modifi&#233;es)",
                            "Club &#8212; Moteur de recherche"}) {
    EXPECT_TRUE(IsPageTitle(title)) << title;
  }
  // Near misses, among them the tail of a title without its start, a dash with no name before it,
  // and a title that goes on after its known words.
  for (const char* title : {"Index", "&#8212; Toutes les pages", "Mes pages", "Toutes les pages du club"}) {
    EXPECT_FALSE(IsPageTitle(title)) << title;
  }
}

}  // namespace
}  // namespace quorvo
