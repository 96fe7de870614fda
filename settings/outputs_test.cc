/*
 * Checks the table of files a run may write and the rules on names that rest on it. The settings
 * come from Named, and the checks work on names alone, with no file system behind them. The first
 * two tests fix the table's order and the pattern of the numbered parts. The third sends whole
 * sets of names through CheckPageNames and compares the message and the field at fault. The last
 * takes one settings object through adding, finding and dropping consents, so the order of its
 * steps matters.
 */
#include "settings/outputs.h"

#include <gtest/gtest.h>

#include "util/encoding.h"

namespace quorvo {
namespace {

// Sets the five names only; the table sizes expected below count no text index.
SiteSettings Named(const char* news, const char* all, const char* search, const char* feed, const char* sitemap) {
  SiteSettings s;
  s.NEWS = news;
  s.ALL = all;
  s.SEARCH = search;
  s.FLUX = feed;
  s.PLAN = sitemap;
  return s;
}

TEST(RunOutputsTest, TheThreePagesThenTheFeedThenTheSitemapAndItsParts) {
  const std::vector<OutputFile> outputs =
      RunOutputs(Named("recent.htm", "all.htm", "search.htm", "flux.xml", "plan.xml"));
  // An ASSERT, because the loop below indexes the six rows of `expected` with the size of
  // `outputs`: a longer table would read past the end.
  ASSERT_EQ(outputs.size(), 6u);
  const struct {
    const char* name;
    OutputKind kind;
    PageNameField field;
  } expected[] = {
      {"recent.htm", OutputKind::kPage, PageNameField::kNews},
      {"all.htm", OutputKind::kPage, PageNameField::kAll},
      {"search.htm", OutputKind::kPage, PageNameField::kSearch},
      {"flux.xml", OutputKind::kFeed, PageNameField::kFeed},
      {"plan.xml", OutputKind::kSitemap, PageNameField::kSitemap},
      {"plan.xml", OutputKind::kSitemapPart, PageNameField::kSitemap},
  };
  for (size_t i = 0; i < outputs.size(); ++i) {
    // The last two rows share the name "plan.xml"; only the kind tells the sitemap from the
    // pattern of its parts.
    EXPECT_EQ(outputs[i].name, expected[i].name) << i;
    EXPECT_EQ(outputs[i].kind, expected[i].kind) << i;
    EXPECT_EQ(outputs[i].field, expected[i].field) << i;
  }
  // An empty PLAN takes away both the sitemap and its pattern, and an empty FLUX the feed: 6 - 2 -
  // 1 = 3.
  EXPECT_EQ(RunOutputs(Named("recent.htm", "all.htm", "search.htm", "", "")).size(), 3u);
}

TEST(RunOutputsTest, APartIsTheStemDigitsAndTheExtensionInAnyCase) {
  const OutputFile parts = SitemapParts("plan.xml");
  // A part needs digits straight after the stem and the extension straight after them.
  // "plan01.xml" is refused because numbers are written without a leading zero: part 1 is
  // "plan1.xml".
  const struct {
    const char* name;
    bool any_case;
    bool exact;
  } cases[] = {
      {"plan1.xml", true, true},       {"plan12.xml", true, true},   {"PLAN3.XML", true, false},
      {"plan.xml", false, false},      {"plan01.xml", false, false}, {"plan1a.xml", false, false},
      {"plan1.xml.bak", false, false}, {"xplan1.xml", false, false}, {"plan-1.xml", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(parts.Names(c.name), c.any_case) << c.name;
    // "PLAN3.XML" is the one row where the two answers differ: the exact match is what tells a
    // killed run's leftovers, so letter case counts there.
    EXPECT_EQ(parts.Names(c.name, false), c.exact) << c.name;
  }
  EXPECT_EQ(SitemapPartName("plan.xml", 2), "plan2.xml");
  // The last dot splits the name, so the number goes after "a.b"; a name without a dot takes it at
  // its end.
  EXPECT_EQ(SitemapPartName("a.b.xml", 1), "a.b1.xml");
  EXPECT_EQ(SitemapPartName("plan", 3), "plan3");
}

TEST(CheckOutputNamesTest, NoNameIsANumberedPartAndThePartsAreNeverHidden) {
  // The part of the message between the refused name and the sitemap's name, common to the four
  // rows where a name matches the pattern.
  const std::string part_of_plan = Cp1252Literal(" » est celui d'une partie numérotée du plan du site « ");
  const struct {
    const char* name;
    SiteSettings settings;
    PageNameField field;
    std::string message;  // empty: taken
  } cases[] = {
      {"the feed a part", Named("recent.htm", "all.htm", "search.htm", "plan1.xml", "plan.xml"), PageNameField::kFeed,
       Cp1252Literal("Le nom « plan1.xml") + part_of_plan +
           Cp1252Literal("plan.xml » (plan1.xml, plan2.xml...) : choisissez un autre nom.")},
      {"a page a part", Named("sitemap2.xml", "all.htm", "search.htm", "", "sitemap.xml"), PageNameField::kNews,
       Cp1252Literal("Le nom « sitemap2.xml") + part_of_plan +
           Cp1252Literal("sitemap.xml » (sitemap1.xml, sitemap2.xml...) : choisissez un autre nom.")},
      {"an .htm part", Named("recent.htm", "plan1.htm", "search.htm", "", "plan.htm"), PageNameField::kAll,
       Cp1252Literal("Le nom « plan1.htm") + part_of_plan +
           Cp1252Literal("plan.htm » (plan1.htm, plan2.htm...) : choisissez un autre nom.")},
      {"a part in another case", Named("recent.htm", "all.htm", "search.htm", "PLAN17.XML", "plan.xml"),
       PageNameField::kFeed,
       Cp1252Literal("Le nom « PLAN17.XML") + part_of_plan +
           Cp1252Literal("plan.xml » (plan1.xml, plan2.xml...) : choisissez un autre nom.")},
      {"hidden parts", Named("recent.htm", "all.htm", "search.htm", "", ".xml"), PageNameField::kSitemap,
       Cp1252Literal("Le nom du plan du site « .xml » ne convient pas : il ne peut pas commencer par un point, ses "
                     "parties numérotées seraient des fichiers cachés.")},
      {"a name with digits of its own", Named("recent.htm", "all.htm", "search.htm", "plan.xml", "plan1.xml"),
       PageNameField::kNews, ""},
      {"no sitemap", Named("recent.htm", "all.htm", "search.htm", "plan1.xml", ""), PageNameField::kNews, ""},
  };
  for (const auto& c : cases) {
    Message message;
    PageNameField field = PageNameField::kNews;
    // The last two rows but one and the last are taken: the parts of "plan1.xml" are plan11.xml,
    // plan12.xml and so on, which "plan.xml" does not match, and without a sitemap "plan1.xml" is
    // a name like another.
    EXPECT_EQ(CheckPageNames(c.settings, &message, &field), c.message.empty()) << c.name;
    EXPECT_EQ(message.text, c.message) << c.name;
    // The field of a row that is taken is only a filler, so it is compared for refusals alone.
    if (!c.message.empty()) {
      EXPECT_EQ(field, c.field) << c.name;
    }
  }
}

TEST(ConsentsTest, TheNamesTheOwnerLetReplaceStayWhileTheSettingsNameThem) {
  SiteSettings s = Named("recent.htm", "all.htm", "search.htm", "robots.txt", "sitemap.xml");
  AddConsent(&s, "robots.txt");
  AddConsent(&s, "ROBOTS.TXT");  // there already
  AddConsent(&s, "sitemap3.xml");
  // The first spelling stays, and the second adds nothing since letter case is ignored.
  EXPECT_EQ(s.REMPLACER, "robots.txt|sitemap3.xml");
  EXPECT_TRUE(Consented(s, "Robots.txt"));
  EXPECT_FALSE(Consented(s, "sitemap.xml"));
  // robots.txt stops being an output here and loses its consent. recent.htm is still the NEWS page
  // but goes too, while sitemap3.xml stays as a part of sitemap.xml.
  s.FLUX = "flux.xml";
  AddConsent(&s, "recent.htm");
  KeepCurrentConsents(&s);
  EXPECT_EQ(s.REMPLACER, "sitemap3.xml");
  EXPECT_EQ(NotReplacedText("robots.txt"),
            Cp1252Literal("Le fichier « robots.txt » existe déjà et n'a pas été écrit par Quorvo : non remplacé"));
}

}  // namespace
}  // namespace quorvo
