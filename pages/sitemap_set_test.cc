// The sitemap as a set of files: split within the format's limits, replaced
// as one, its stale parts removed, and the files of ours told from others.
#include <gtest/gtest.h>

#include "pages/feed.h"
#include "pages/sitemap.h"
#include "testing/memory_file_system.h"

namespace quorvo {
namespace {

// Spelled out in full, apart from the writer's constants, so that a change to the written head
// makes these tests fail.
constexpr const char* kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<!-- Plan du site fait par Quorvo -->\r\n"
    "<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">\r\n";
// An address list of ours as the version before the marker wrote it.
constexpr const char* kOldList =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">\r\n"
    "<url><loc>https://ex.fr/old.htm</loc><lastmod>2020-01-01</lastmod></url>\r\n"
    "<url><loc>https://ex.fr/x.htm</loc></url>\r\n"
    "</urlset>\r\n";
// This index has no marker either, so it is recognised line by line; unlike a page's line, an
// index entry must carry its date.
constexpr const char* kOldIndex =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
    "<sitemapindex xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">\r\n"
    "<sitemap><loc>https://ex.fr/plan1.xml</loc><lastmod>2020-01-01</lastmod></sitemap>\r\n"
    "</sitemapindex>\r\n";

// Gives each test a folder in memory, a table of three dated pages and one way to write their
// sitemap. The pages' addresses have different lengths, on which the byte counts in the tests
// rest.
class SitemapSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs_.AddDirectory("C:\\site");
    for (const char* path : {"C:\\site\\a.htm", "C:\\site\\b & c.htm", "C:\\site\\d\\e.htm"}) {
      const int32_t r = SortedInsert(table_, path, true);
      table_.row(r).modified = DateTime{2024, 3, 5, 10, 0, 0};
    }
    // The tests rely on rows 1 to 3 being a.htm, "b & c.htm" and d\e.htm in that order; another
    // order would move the cuts.
    rows_ = {1, 2, 3};
  }
  // The defaults are the real limits, so a test can lower one and leave the other out of play.
  bool Write(size_t limit = kSitemapLimit, uint64_t bytes = kSitemapBytes) {
    return WriteSitemap(fs_, "https://ex.fr/", "C:\\site\\", "plan.xml", table_, rows_, now_, &err_, limit, bytes);
  }
  // The names of the folder's files that hold `part`.
  std::vector<std::string> FilesWith(std::string_view part) {
    std::vector<DirEntry> entries;
    std::vector<std::string> warnings;
    std::string err;
    fs_.ListDirectory("C:\\site", &entries, &warnings, &err);
    std::vector<std::string> names;
    for (const DirEntry& e : entries) {
      if (e.name.find(part) != std::string::npos) names.push_back(e.name);
    }
    return names;
  }
  MemoryFileSystem fs_;
  PageTable table_;
  std::vector<int32_t> rows_;
  std::string err_;
  // One day after the pages' date, so an index entry's date can be told from a page's.
  const DateTime now_{2024, 3, 6, 15, 0, 0};
};

TEST_F(SitemapSetTest, TheFormatsLimitsAre50000AddressesAnd50MiB) {
  EXPECT_EQ(kSitemapLimit, 50000u);
  // 50 × 1024 × 1024 bytes.
  EXPECT_EQ(kSitemapBytes, 52428800u);
}

TEST_F(SitemapSetTest, APartEndsBeforeTheLineThatWouldPassTheByteLimit) {
  // The head, two addresses and the foot: 306 bytes as written.
  const std::string two = std::string(kHead) +
                          "<url><loc>https://ex.fr/a.htm</loc><lastmod>2024-03-05</lastmod></url>\r\n"
                          "<url><loc>https://ex.fr/b%20%26%20c.htm</loc><lastmod>2024-03-05</lastmod></url>\r\n"
                          "</urlset>\r\n";
  // Head and foot take 152 bytes, the line of a.htm 72 and that of "b & c.htm" 82, each with its
  // CR LF. This guards the sum that the limits below are built on.
  ASSERT_EQ(two.size(), 306u);
  // At exactly 306 the second address still fits; the third, 74 bytes more, opens plan2.xml.
  ASSERT_TRUE(Write(kSitemapLimit, 306)) << err_;
  EXPECT_EQ(fs_.Content("C:\\site\\plan1.xml"), two);
  EXPECT_NE(fs_.Content("C:\\site\\plan2.xml").find("d/e.htm"), std::string::npos);
  EXPECT_FALSE(fs_.Exists("C:\\site\\plan3.xml"));
  EXPECT_NE(fs_.Content("C:\\site\\plan.xml").find("<sitemapindex"), std::string::npos);

  // One byte less parts the first two pages: 152 + 72 + 82 passes 305. The second and third don't
  // fit together either, as 152 + 82 + 74 is 308, so each page gets a file.
  const SitemapSplit one_each = SplitSitemap("https://ex.fr/", "C:\\site\\", "plan.xml", table_, rows_, 50000, 305);
  EXPECT_EQ(one_each.names, (std::vector<std::string>{"plan1.xml", "plan2.xml", "plan3.xml", "plan.xml"}));
  EXPECT_EQ(one_each.ends, (std::vector<size_t>{1, 2, 3}));
  // With the default limits the 380 bytes stay in one file, and no index is named.
  const SitemapSplit whole = SplitSitemap("https://ex.fr/", "C:\\site\\", "plan.xml", table_, rows_);
  EXPECT_EQ(whole.names, (std::vector<std::string>{"plan.xml"}));
}

TEST_F(SitemapSetTest, AFailedPartKeepsTheWholeOldSetAndLeavesNoNewFile) {
  fs_.AddFile("C:\\site\\plan1.xml", kOldList);
  fs_.AddFile("C:\\site\\plan2.xml", kOldList);
  fs_.AddFile("C:\\site\\plan.xml", kOldIndex);
  // The disk is full while part 2 is written.
  fs_.FailOn(MemoryFileSystem::Op::kWrite, "C:\\site\\.plan2.xml.000001.tmp");
  // Two addresses per file make two parts, so part 1 is already written whole under its temporary
  // name when part 2 fails, and it has to be dropped.
  EXPECT_FALSE(Write(2));
  EXPECT_NE(err_.find("plan2.xml"), std::string::npos) << err_;
  // No rename has begun at that point, so even part 1 keeps its old content.
  for (const char* part : {"C:\\site\\plan1.xml", "C:\\site\\plan2.xml"}) EXPECT_EQ(fs_.Content(part), kOldList);
  EXPECT_EQ(fs_.Content("C:\\site\\plan.xml"), kOldIndex);
  EXPECT_EQ(FilesWith(".tmp"), std::vector<std::string>{});
}

TEST_F(SitemapSetTest, TheIndexIsRenamedLastAndAFailedRenameKeepsIt) {
  fs_.AddFile("C:\\site\\plan.xml", kOldIndex);
  // The rename is matched by its target. Both parts are in place by the time it fails, since the
  // index is committed last.
  fs_.FailOn(MemoryFileSystem::Op::kRename, "C:\\site\\plan.xml");
  EXPECT_FALSE(Write(2));
  EXPECT_EQ(fs_.Content("C:\\site\\plan.xml"), kOldIndex);
  // The index's own temporary file must be gone too, although the writer drops only the
  // replacements after the one that failed.
  EXPECT_EQ(FilesWith(".tmp"), std::vector<std::string>{});
}

TEST_F(SitemapSetTest, PartsOfOursTheNewSetDoesNotNameAreRemoved) {
  for (const char* part : {"C:\\site\\plan1.xml", "C:\\site\\plan2.xml", "C:\\site\\plan3.xml"}) {
    fs_.AddFile(part, kOldList);
  }
  // Fits the pattern of the numbered parts, but its first line is not the declaration, so it must
  // outlive both writes below.
  fs_.AddFile("C:\\site\\plan4.xml", "<urlset>the owner's</urlset>");
  fs_.AddFile("C:\\site\\plan.xml", kOldIndex);
  ASSERT_TRUE(Write(2)) << err_;  // two parts now
  EXPECT_TRUE(fs_.Exists("C:\\site\\plan1.xml"));
  EXPECT_TRUE(fs_.Exists("C:\\site\\plan2.xml"));
  EXPECT_FALSE(fs_.Exists("C:\\site\\plan3.xml"));
  EXPECT_EQ(fs_.Content("C:\\site\\plan4.xml"), "<urlset>the owner's</urlset>");
  // plan1.xml and plan2.xml now hold the marker from the write before, so this cleanup recognises
  // them by it, where plan3.xml was recognised by its lines.
  ASSERT_TRUE(Write()) << err_;  // one file: no part left of ours
  EXPECT_EQ(FilesWith("plan"), (std::vector<std::string>{"plan.xml", "plan4.xml"}));
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  EXPECT_EQ(fs_.Content("C:\\site\\plan.xml").rfind(kHead, 0), 0u);
}

// The refused cases fail at different checks: LF ends at the byte count, indented lines at the
// line forms, the cut file for want of a closing tag, the added comment because it follows that
// tag, and the last two at the declaration.
TEST(OwnFilesTest, TheSitemapFilesOfOursAreToldFromOthers) {
  const struct {
    const char* name;
    std::string content;
    bool ours;
  } cases[] = {
      {"with the marker", std::string(kHead) + "</urlset>\r\n", true},
      {"an index with the marker",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!-- Plan du site fait par Quorvo -->\r\n"
       "<sitemapindex xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">\r\n</sitemapindex>\r\n",
       true},
      {"an old list", kOldList, true},
      {"an old index", kOldIndex, true},
      {"an old list with LF ends",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">\n"
       "<url><loc>https://ex.fr/x.htm</loc></url>\n</urlset>\n",
       false},
      {"another writer's lines",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<urlset "
       "xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">\r\n"
       "  <url>\r\n    <loc>https://ex.fr/x.htm</loc>\r\n  </url>\r\n</urlset>\r\n",
       false},
      {"cut short",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<urlset "
       "xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">\r\n"
       "<url><loc>https://ex.fr/x.htm</loc></url>\r\n",
       false},
      {"something after the end", std::string(kOldList) + "<!-- x -->\r\n", false},
      {"a robots.txt", "User-agent: *\r\nDisallow:\r\n", false},
      {"empty", "", false},
  };
  for (const auto& c : cases) {
    // A new file system for each case, so that no content is left from the one before.
    MemoryFileSystem fs;
    fs.AddFile("C:\\site\\plan.xml", c.content);
    EXPECT_EQ(IsOwnSitemap(fs, "C:\\site\\plan.xml"), c.ours) << c.name;
  }
  // A missing file must give false as well, not an error.
  MemoryFileSystem none;
  EXPECT_FALSE(IsOwnSitemap(none, "C:\\site\\plan.xml"));
}

TEST(OwnFilesTest, TheFeedsOfOursAreToldFromOthers) {
  const std::string head =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<feed xmlns=\"http://www.w3.org/2005/Atom\">\r\n";
  // A feed without a generator line. The title is HTML inside XML, so its "&" is escaped twice.
  const std::string old_body =
      "<title type=\"html\">Nouvelles</title>\r\n<id>https://ex.fr/f.xml</id>\r\n"
      "<link rel=\"self\" href=\"https://ex.fr/f.xml\"/>\r\n<link href=\"https://ex.fr/\"/>\r\n"
      "<updated>2024-03-05T10:00:00+01:00</updated>\r\n<author><name>https://ex.fr/</name></author>\r\n"
      "<entry>\r\n<title type=\"html\">A &amp;amp; B</title>\r\n<link href=\"https://ex.fr/a.htm\"/>\r\n"
      "<id>https://ex.fr/a.htm</id>\r\n<updated>2024-03-05T10:00:00+01:00</updated>\r\n"
      "<summary type=\"html\">x</summary>\r\n</entry>\r\n</feed>\r\n";
  // The two generator cases stop right after that line and still count as ours, so the generator
  // decides without the closing tag. The old feed has none and must be complete: taking 9
  // characters off removes exactly "</feed>" and its CR LF.
  const struct {
    const char* name;
    std::string content;
    bool ours;
  } cases[] = {
      {"with its generator and version", head + "<generator version=\"1.0.0\">Quorvo</generator>\r\n", true},
      {"with its generator", head + "<generator>Quorvo</generator>\r\n", true},
      {"an old feed", head + old_body, true},
      {"an old feed cut short", head + old_body.substr(0, old_body.size() - 9), false},
      {"another program's", head + "<generator>Autre</generator>\r\n" + old_body, false},
      {"another writer's lines", head + "  <title>Blog</title>\r\n</feed>\r\n", false},
      {"LF ends", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<feed xmlns=\"http://www.w3.org/2005/Atom\">\n</feed>\n",
       false},
      {"a home page", "<html><title>Accueil</title></html>\r\n", false},
  };
  for (const auto& c : cases) {
    MemoryFileSystem fs;
    fs.AddFile("C:\\site\\flux.xml", c.content);
    EXPECT_EQ(IsOwnFeed(fs, "C:\\site\\flux.xml"), c.ours) << c.name;
  }
}

// Feeds real output of both writers to the recognisers, so that a change on one side alone is
// noticed; the tables above use fixed texts.
TEST(OwnFilesTest, WhatTheWritersWriteIsOurs) {
  MemoryFileSystem fs;
  fs.AddDirectory("C:\\site");
  std::string err;
  ASSERT_TRUE(WriteFeed(fs, "C:\\site\\flux.xml", "https://ex.fr/", "https://ex.fr/flux.xml", "T", {},
                        DateTime{2024, 3, 6, 15, 0, 0}, 60, &err, "1.0.0"));
  // The line ends on both sides show that the generator stands on a line of its own.
  EXPECT_NE(fs.Content("C:\\site\\flux.xml").find("\r\n<generator version=\"1.0.0\">Quorvo</generator>\r\n"),
            std::string::npos);
  EXPECT_TRUE(IsOwnFeed(fs, "C:\\site\\flux.xml"));
  PageTable table;
  // No rows at all: the split still gives one file, with head and foot, and its marker is enough
  // to recognise it.
  ASSERT_TRUE(
      WriteSitemap(fs, "https://ex.fr/", "C:\\site\\", "plan.xml", table, {}, DateTime{2024, 3, 6, 15, 0, 0}, &err));
  EXPECT_TRUE(IsOwnSitemap(fs, "C:\\site\\plan.xml"));
}

}  // namespace
}  // namespace quorvo
