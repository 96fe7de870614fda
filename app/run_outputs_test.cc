// What a run writes beside its pages: only files of its own, never one the
// owner made, and nothing a killed run left.
#include <gtest/gtest.h>

#include "app/run.h"
#include "testing/fixtures.h"
#include "util/encoding.h"
#include "util/text.h"

namespace quorvo {
namespace {

class RunOwnFilesTest : public HostTest {
 protected:
  // A site of one page, with `options` after the settings' pages.
  void Site(const std::string& options) {
    fs_.AddFile("C:\\prog\\meta_r.txt", "script();");
    fs_.AddFile("C:\\prog\\quorvo.INI",
                "REPERTOIRE=C:\\site\\\r\nACTIF=0\r\nNEWS=recent.htm\r\nALL=all.htm\r\nSEARCH=search.htm\r\n"
                "ADRESSE=https://ex.fr/\r\n" +
                    options);
    fs_.AddFile("C:\\site\\a.htm", "<title>A</title>", {2024, 3, 5});
    fs_.set_write_time(clock_.Now());
  }
  std::vector<std::string> Messages() const { return ui_.Texts(RecordingWindowSystem::Event::kMessage); }
  std::string Summary() const { return ui_.Texts(RecordingWindowSystem::Event::kSummary).back(); }
  RunState state_;
};

TEST_F(RunOwnFilesTest, TheOwnersFilesAreNotReplacedAndTheRunFails) {
  Site("FLUX=index.html\r\nPLAN=robots.txt\r\n");
  fs_.AddFile("C:\\site\\index.html", "<html><title>Accueil</title></html>");
  fs_.AddFile("C:\\site\\robots.txt", "User-agent: *\r\n");
  EXPECT_EQ(StartUnattended(host_, state_), kPageFailed);
  EXPECT_EQ(fs_.Content("C:\\site\\index.html"), "<html><title>Accueil</title></html>");
  EXPECT_EQ(fs_.Content("C:\\site\\robots.txt"), "User-agent: *\r\n");
  EXPECT_EQ(Messages(),
            (std::vector<std::string>{
                Cp1252Literal("Le fichier « index.html » existe déjà et n'a pas été écrit par Quorvo : non remplacé") +
                    "\r\n" + ShownPath("C:\\site\\index.html"),
                Cp1252Literal("Le fichier « robots.txt » existe déjà et n'a pas été écrit par Quorvo : non remplacé") +
                    "\r\n" + ShownPath("C:\\site\\robots.txt")}));
  EXPECT_NE(Summary().find(Cp1252Literal("robots.txt : non remplacé, fichier qui n'est pas de Quorvo")),
            std::string::npos)
      << Summary();
  EXPECT_NE(fs_.Content("C:\\site\\recent.htm").find("a.htm"), std::string::npos);  // the pages are written
}

// A page of the owner's whose name the feed, the sitemap or its parts'
// pattern takes is still a page of the site: only files of ours are left
// out of the walks.
TEST_F(RunOwnFilesTest, TheOwnersPagesUnderTheOutputsNamesAreStillListed) {
  Site("FLUX=accueil.htm\r\nPLAN=carte.htm\r\n");
  fs_.AddFile("C:\\site\\accueil.htm", "<title>Accueil</title>", {2024, 3, 5});
  fs_.AddFile("C:\\site\\carte1.htm", "<title>Carte un</title>", {2024, 3, 5});
  fs_.AddFile("C:\\site\\CARTE2.HTM", "<title>Carte deux</title>", {2024, 3, 5});
  EXPECT_EQ(StartUnattended(host_, state_), kPageFailed);  // accueil.htm is not replaced
  for (const char* page : {"all.htm", "search.htm"}) {
    const std::string written = fs_.Content(std::string("C:\\site\\") + page);
    for (const char* title : {"Accueil", "Carte un", "Carte deux"}) {
      EXPECT_NE(written.find(title), std::string::npos) << page << " lacks " << title;
    }
  }
  const std::string sitemap = fs_.Content("C:\\site\\carte.htm");
  for (const char* address : {"https://ex.fr/accueil.htm", "https://ex.fr/carte1.htm", "https://ex.fr/CARTE2.HTM"}) {
    EXPECT_NE(sitemap.find(address), std::string::npos) << address;
  }
  // Once the sitemap is ours, the next run leaves it out, and lists the others still.
  state_ = RunState();
  EXPECT_EQ(StartUnattended(host_, state_), kPageFailed);
  EXPECT_EQ(fs_.Content("C:\\site\\all.htm").find("carte.htm"), std::string::npos);
  EXPECT_NE(fs_.Content("C:\\site\\all.htm").find("Carte un"), std::string::npos);
}

// The summary counts a page of the owner's under an output's name that the
// lists leave out for its name, as it counts any other; the sitemap the run
// wrote is not counted.
TEST_F(RunOwnFilesTest, TheSummaryCountsTheOwnersPagesUnderTheOutputsNamesThatAreNotListed) {
  Site("FLUX=allnews.htm\r\nPLAN=carte.html\r\n");
  fs_.AddFile("C:\\site\\allnews.htm", "<title>Nouvelles</title>", {2024, 3, 5});
  fs_.AddFile("C:\\site\\carte1.html", "<title>Carte un</title>", {2024, 3, 5});
  EXPECT_EQ(StartUnattended(host_, state_), kPageFailed);  // allnews.htm is not replaced
  EXPECT_NE(Summary().find(Cp1252Literal("\r\n  1 page .html non listée (ACTUEL=1 les liste)\r\n")), std::string::npos)
      << Summary();
  EXPECT_NE(Summary().find(Cp1252Literal("\r\n  1 page non listée pour son nom (")), std::string::npos) << Summary();
}

// The text index walks by the run's filter: a page of the owner's under the
// feed's name, which the feed did not replace, is indexed like any page;
// once the feed is ours, it is not.
TEST_F(RunOwnFilesTest, TheTextIndexTakesTheOwnersPageUnderTheFeedsName) {
  Site("FLUX=allnews.htm\r\nTEXTE=1\r\n");
  fs_.AddFile("C:\\site\\allnews.htm", "<title>Nouvelles</title><body>Zanzibar</body>", {2024, 3, 5});
  const auto indexed = [&](const std::string& text) {
    std::vector<DirEntry> entries;
    std::vector<std::string> warnings;
    std::string err;
    EXPECT_TRUE(fs_.ListDirectory("C:\\site\\search-texte", &entries, &warnings, &err)) << err;
    for (const DirEntry& e : entries) {
      if (fs_.Content("C:\\site\\search-texte\\" + e.name).find(text) != std::string::npos) return true;
    }
    return false;
  };
  EXPECT_EQ(StartUnattended(host_, state_), kPageFailed);  // allnews.htm is not replaced
  EXPECT_TRUE(indexed("allnews.htm"));
  EXPECT_TRUE(indexed("a.htm"));
  // Let replace, the feed is written there, and the index leaves it out.
  fs_.AddFile("C:\\prog\\quorvo.INI", fs_.Content("C:\\prog\\quorvo.INI") + "REMPLACER=allnews.htm\r\n");
  state_ = RunState();
  EXPECT_EQ(StartUnattended(host_, state_), kRunCompleted);
  EXPECT_FALSE(indexed("allnews.htm"));
  EXPECT_TRUE(indexed("a.htm"));
}

TEST_F(RunOwnFilesTest, AFileTheOwnerLetReplaceIsReplacedAndOursFromThen) {
  Site("FLUX=flux.xml\r\nPLAN=sitemap.xml\r\nREMPLACER=sitemap.xml\r\n");
  fs_.AddFile("C:\\site\\sitemap.xml", "<urlset>another program's</urlset>");
  fs_.AddFile("C:\\site\\flux.xml", "<feed>another program's</feed>");
  EXPECT_EQ(StartUnattended(host_, state_), kPageFailed);
  EXPECT_EQ(fs_.Content("C:\\site\\flux.xml"), "<feed>another program's</feed>");
  EXPECT_NE(fs_.Content("C:\\site\\sitemap.xml").find("https://ex.fr/a.htm"), std::string::npos);
  // Once written, both are the program's: replaced with no consent.
  fs_.AddFile("C:\\prog\\quorvo.INI",
              "REPERTOIRE=C:\\site\\\r\nACTIF=0\r\nNEWS=recent.htm\r\nALL=all.htm\r\nSEARCH=search.htm\r\n"
              "ADRESSE=https://ex.fr/\r\nPLAN=sitemap.xml\r\nFLUX=flux.xml\r\n");
  std::string err;
  ASSERT_TRUE(fs_.RemoveFile("C:\\site\\flux.xml", &err));
  state_ = RunState();
  EXPECT_EQ(StartUnattended(host_, state_), kRunCompleted) << ::testing::PrintToString(Messages());
  state_ = RunState();
  EXPECT_EQ(StartUnattended(host_, state_), kRunCompleted) << ::testing::PrintToString(Messages());
  EXPECT_NE(fs_.Content("C:\\site\\flux.xml").find("<generator version=\"1.0.0\">Quorvo</generator>"),
            std::string::npos);
}

// Past 50,000 addresses the sitemap takes numbered parts: one of them the
// owner's keeps the whole set as it was.
TEST_F(RunOwnFilesTest, ANumberedPartTheOwnerMadeKeepsTheWholeSitemap) {
  Site("PLAN=sitemap.xml\r\n");
  // With a.htm and the three pages, 50,001 addresses: two parts.
  for (int n = 0; n < 49997; ++n) fs_.AddFile("C:\\site\\p\\" + std::to_string(n) + ".htm", "", {2024, 3, 5});
  fs_.AddFile("C:\\site\\sitemap2.xml", "the owner's");
  EXPECT_EQ(StartUnattended(host_, state_), kPageFailed);
  EXPECT_EQ(
      Messages(),
      std::vector<std::string>{
          Cp1252Literal("Le fichier « sitemap2.xml » existe déjà et n'a pas été écrit par Quorvo : non remplacé") +
          "\r\n" + ShownPath("C:\\site\\sitemap2.xml")});
  EXPECT_EQ(fs_.Content("C:\\site\\sitemap2.xml"), "the owner's");
  EXPECT_FALSE(fs_.Exists("C:\\site\\sitemap1.xml"));
  EXPECT_FALSE(fs_.Exists("C:\\site\\sitemap.xml"));
  EXPECT_NE(Summary().find(Cp1252Literal("sitemap.xml : non écrit\r\n")), std::string::npos) << Summary();
  // Once the owner lets it go, the set is written whole.
  fs_.AddFile("C:\\prog\\quorvo.INI", fs_.Content("C:\\prog\\quorvo.INI") + "REMPLACER=sitemap2.xml\r\n");
  state_ = RunState();
  EXPECT_EQ(StartUnattended(host_, state_), kRunCompleted) << ::testing::PrintToString(Messages());
  EXPECT_NE(fs_.Content("C:\\site\\sitemap2.xml").find("<urlset"), std::string::npos);
  EXPECT_NE(fs_.Content("C:\\site\\sitemap.xml").find("sitemap2.xml</loc>"), std::string::npos);
}

TEST_F(RunOwnFilesTest, WhatAKilledRunLeftOfAnyOutputGoes) {
  Site("FLUX=flux.xml\r\nPLAN=plan.xml\r\n");
  const char* left[] = {"C:\\site\\.flux.xml.Ab12cd.tmp",  "C:\\site\\.plan.xml.000003.tmp",
                        "C:\\site\\.plan2.xml.x9Y8z7.tmp", "C:\\site\\.recent.htm.abcdef.tmp",
                        "C:\\site\\.all.htm.Zz0099.tmp",   "C:\\site\\.search.htm.q1w2e3.tmp"};
  const char* kept[] = {"C:\\site\\.autre.xml.abcdef.tmp", "C:\\site\\.plan.xml.bak",
                        "C:\\site\\.plan02.xml.abcdef.tmp", "C:\\site\\.FLUX.XML.abcdef.tmp"};
  for (const char* path : left) fs_.AddFile(path, "cut");
  for (const char* path : kept) fs_.AddFile(path, "the owner's");
  EXPECT_EQ(StartUnattended(host_, state_), kRunCompleted) << ::testing::PrintToString(Messages());
  for (const char* path : left) EXPECT_FALSE(fs_.Exists(path)) << path;
  for (const char* path : kept) EXPECT_TRUE(fs_.Exists(path)) << path;
}

TEST_F(RunOwnFilesTest, TheFeedAndTheSitemapAreNeverListedAsPages) {
  Site("FLUX=flux.htm\r\nPLAN=plan.htm\r\n");
  ASSERT_EQ(StartUnattended(host_, state_), kRunCompleted) << ::testing::PrintToString(Messages());
  state_ = RunState();
  ASSERT_EQ(StartUnattended(host_, state_), kRunCompleted) << ::testing::PrintToString(Messages());
  for (const char* page : {"C:\\site\\all.htm", "C:\\site\\search.htm"}) {
    const std::string content = fs_.Content(page);
    EXPECT_NE(content.find("a.htm"), std::string::npos) << page;
    EXPECT_EQ(content.find("flux.htm"), std::string::npos) << page;
    EXPECT_EQ(content.find("plan.htm"), std::string::npos) << page;
  }
  const std::string sitemap = fs_.Content("C:\\site\\plan.htm"), feed = fs_.Content("C:\\site\\flux.htm");
  EXPECT_NE(sitemap.find("<loc>https://ex.fr/a.htm</loc>"), std::string::npos);
  EXPECT_NE(feed.find("<id>https://ex.fr/a.htm</id>"), std::string::npos);
  for (const char* own : {"https://ex.fr/flux.htm<", "https://ex.fr/plan.htm<"}) {
    EXPECT_EQ(sitemap.find(own), std::string::npos) << own;
    EXPECT_EQ(feed.find(std::string("<entry>") + own), std::string::npos) << own;
  }
  EXPECT_EQ(feed.find("<id>https://ex.fr/plan.htm</id>"), std::string::npos);
  EXPECT_EQ(feed.find("<id>https://ex.fr/flux.htm</id>"), feed.rfind("<id>https://ex.fr/flux.htm</id>"));
}

}  // namespace
}  // namespace quorvo
