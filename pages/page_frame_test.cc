#include "pages/page_frame.h"

#include <gtest/gtest.h>

#include "testing/fixtures.h"
#include "util/encoding.h"

namespace quorvo {
namespace {

const Credits kCredits{"https://maker.example", "maker.example", "Auteur, a@maker.example", "Camille",
                       "https://script.example", "Auteur"};

class PageFrameTest : public ::testing::Test {
 protected:
  void SetUp() override { fs_.AddDirectory("C:\\site"); }
  std::vector<std::string> Lines() { return CrLfLines(fs_.Content("C:\\site\\p.htm")); }
  void Write(PageKind kind, const std::string& libre, int64_t total, int64_t indexed) {
    std::string err;
    auto out = fs_.Create("C:\\site\\p.htm", &err);
    PageFrame frame(*out, kCredits, "quorvo v1.0.0", libre);
    frame.Head("Titre", {"<insert>"});
    frame.ListStart();
    frame.ListRow(PageEntry{"rome", "voyages\\rome.htm", "voyages / ", "Rome", {2024, 3, 5, 10, 0, 0}});
    frame.ListEnd();
    frame.Closing(kind, {2024, 3, 5, 9, 7, 0}, total, indexed, UpdatedPercentage(indexed, total));
    ASSERT_TRUE(out->Close(&err));
  }
  MemoryFileSystem fs_;
};

TEST_F(PageFrameTest, HeadListAndClosingLines) {
  Write(PageKind::kRecent, "", 8, 1);
  std::vector<std::string> l = Lines();
  ASSERT_EQ(l.size(), 14u + 1 + 4 + 5 + 1 + 15);
  EXPECT_EQ(l[2], "<TITLE>Titre</TITLE>");
  EXPECT_EQ(l[3], "<insert>");
  EXPECT_EQ(l[5], "<meta name=\"GENERATOR\" CONTENT=\"quorvo v1.0.0; maker.example\">");
  EXPECT_EQ(l[6], "<meta name=\"copyright\" content=\"Auteur, a@maker.example\">");
  EXPECT_EQ(l[11], "<FONT SIZE=\"1\"><A HREF=\"https://maker.example/Download/Internet/4.htm\">quorvo v1.0.0"
                   "</A> by <A HREF=\"https://maker.example\">Kelvra</A></FONT><BR>");
  EXPECT_EQ(l[12], "<CENTER><H2><FONT COLOR=\"#009900\">Titre</FONT></H2></CENTER>");
  EXPECT_EQ(l[13], "");  // an empty optional text still gives its line
  EXPECT_EQ(l[18], Cp1252Literal("<TH ALIGN=LEFT>Page</TH><TH ALIGN=LEFT>Titre</TH><TH>Modifié le</TH></TR>"));
  EXPECT_EQ(l[20], "<TD><A HREF=\"voyages\\rome.htm\">rome</A></TD>");
  EXPECT_EQ(l[21], "<TD>voyages / Rome</TD>");
  EXPECT_EQ(l[22], "<TD>05.03.24</TD>");
  EXPECT_EQ(l[25], Cp1252Literal("Mis à jour le 5.3.24 à 9:07 / Le site comptabilise un nombre total de 8 pages !"));
  EXPECT_EQ(l[28], Cp1252Literal("<TD ALIGN=\"LEFT\" WIDTH=\"33%\">Merci à Camille pour son aide.</TD>"));
  EXPECT_EQ(l[29], Cp1252Literal("<TD ALIGN=\"LEFT\" WIDTH=\"33%\">1 pages indexées !</TD>"));
  EXPECT_EQ(l[30], "<TD ALIGN=\"RIGHT\" WIDTH=\"33%\"><A HREF=\"https://maker.example\">Kelvra</A></TD>");
  EXPECT_EQ(l[34], Cp1252Literal("<TD ALIGN=\"LEFT\" WIDTH=\"33%\">12 % de pages mises à jour !</TD>"));
  EXPECT_EQ(l.back(), "</HTML>");
}

TEST_F(PageFrameTest, FooterCellsByKind) {
  const std::string empty = "<TD ALIGN=\"LEFT\" WIDTH=\"33%\"></TD>";
  const std::string indexed = Cp1252Literal("<TD ALIGN=\"LEFT\" WIDTH=\"33%\">3 pages indexées !</TD>");
  Write(PageKind::kAll, "<CENTER>libre</CENTER>", 10, 3);
  std::vector<std::string> l = Lines();
  EXPECT_EQ(l[13], "<CENTER>libre</CENTER>");
  EXPECT_EQ(l[29], empty);
  EXPECT_EQ(l[34], indexed);
  Write(PageKind::kSearch, "", 10, 3);
  l = Lines();
  EXPECT_EQ(l[28], Cp1252Literal("<TD ALIGN=\"LEFT\" WIDTH=\"33%\">Le code source Javascript est diffusé librement par "
                        "<A HREF=\"https://script.example\">Orlimo</A></TD>"));
  EXPECT_EQ(l[29], empty);
  EXPECT_EQ(l[34], indexed);
}

TEST(UpdatedPercentageTest, RoundsHalfToEven) {
  struct Case {
    int64_t indexed, total, percent;
  } cases[] = {{1, 8, 12}, {3, 8, 38}, {1, 200, 0}, {1, 6, 17}, {3, 120, 2}, {120, 120, 100}, {5, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(UpdatedPercentage(c.indexed, c.total), c.percent) << c.indexed << "/" << c.total;
  }
}

}  // namespace
}  // namespace quorvo
