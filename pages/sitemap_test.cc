/*
 * Checks how page paths and typed site addresses become URLs, how a sitemap is divided into files,
 * and what WriteSitemap leaves on disk. The first three tests pass literal inputs to plain
 * functions. The fixture tests write through an in-memory file system over three small pages, so
 * whole files can be compared byte for byte and a failing rename can be staged.
 */
#include "pages/sitemap.h"

#include <gtest/gtest.h>

#include "testing/memory_file_system.h"
#include "util/encoding.h"

namespace quorvo {
namespace {

TEST(SitemapTest, AnAddressIsEachPartPercentEncodedFromUtf8) {
  struct Case {
    const char* path;  // Windows-1252, under C:\site\ (here in UTF-8, converted)
    const char* address;
  } cases[] = {
      {"C:\\site\\index.htm", "https://ex.fr/index.htm"},
      {"C:\\site\\voyages\\Rome 2024.htm", "https://ex.fr/voyages/Rome%202024.htm"},
      {"C:\\site\\recettes\\crêpes & gaufres.htm", "https://ex.fr/recettes/cr%C3%AApes%20%26%20gaufres.htm"},
      {"C:\\site\\a~b_c-d.e.htm", "https://ex.fr/a~b_c-d.e.htm"},
      {"C:\\site\\50%+#?.htm", "https://ex.fr/50%25%2B%23%3F.htm"},
  };
  // Cp1252Literal first turns the UTF-8 of the source into system text, so ê arrives as one byte;
  // the expected %C3%AA shows that the address is escaped from UTF-8.
  for (const Case& c : cases) {
    EXPECT_EQ(PageAddress("https://ex.fr/", "C:\\site\\", Cp1252Literal(c.path)), c.address) << c.path;
  }
  // A name outside Windows-1252, as the walk holds it.
  const std::string osaka = *SystemTextFromUtf8("C:\\site\\\xC5\x8Csaka.htm");
  EXPECT_EQ(PageAddress("https://ex.fr/site/", "C:\\site\\", osaka), "https://ex.fr/site/%C5%8Csaka.htm");
  EXPECT_EQ(XmlEscaped("a&b<c>'\""), "a&amp;b&lt;c&gt;&apos;&quot;");
}

// The site's address as typed (system text: Windows-1252, wide characters
// beyond it) becomes plain ASCII: the path percent-encoded from UTF-8, the
// host's labels outside ASCII in their xn-- form.
TEST(SitemapTest, ThePublicAddressIsAscii) {
  struct Case {
    const char* name;
    // The literals are cut after \x81 because a hex escape in C++ takes in each hex digit that
    // follows it.
    std::string typed;
    const char* address;
  } cases[] = {
      {"ascii kept", " https://www.Exemple.fr/site ", "https://www.Exemple.fr/site/"},
      {"accented path", "https://exemple.fr/\xE9t\xE9/", "https://exemple.fr/%C3%A9t%C3%A9/"},
      {"path beyond Windows-1252",
       "https://exemple.fr/\x81"
       "000141\xF3" "d\x81"
       "00017A/\x81"
       "0065E5\x81"
       "00672C",
       "https://exemple.fr/%C5%81%C3%B3d%C5%BA/%E6%97%A5%E6%9C%AC/"},
      {"escapes kept as typed", "https://exemple.fr/a%20b/", "https://exemple.fr/a%20b/"},
      {"accented host with a port", "http://\xC9t\xE9.exemple.fr:8080/", "http://xn--t-9fab.exemple.fr:8080/"},
      {"host beyond Windows-1252",
       "https://\x81"
       "000141\xF3" "d\x81"
       "00017A.pl/",
       "https://xn--d-uga0v4h.pl/"},
      {"Japanese host",
       "https://\x81"
       "0065E5\x81"
       "00672C.jp/",
       "https://xn--wgv71a.jp/"},
      {"a host label without a form", "https://a\xA0" "b.fr/", "https://a%C2%A0b.fr/"},
  };
  for (const Case& c : cases) EXPECT_EQ(PublicAddress(c.typed), c.address) << c.name;
}

TEST(SitemapTest, PastTheLimitNumberedFilesAndTheirIndex) {
  EXPECT_EQ(SitemapFileNames("sitemap.xml", 0), (std::vector<std::string>{"sitemap.xml"}));
  // Search engines take 50,000 addresses a file.
  EXPECT_EQ(SitemapFileNames("sitemap.xml", 50000), (std::vector<std::string>{"sitemap.xml"}));
  // One address over the limit gives two numbered files, and the plain name, listed last, is left
  // for the index over them.
  EXPECT_EQ(SitemapFileNames("sitemap.xml", 50001),
            (std::vector<std::string>{"sitemap1.xml", "sitemap2.xml", "sitemap.xml"}));
  // Five addresses at two a file need three files (2 + 2 + 1). Without an extension the number
  // goes at the end.
  EXPECT_EQ(SitemapFileNames("plan", 5, 2), (std::vector<std::string>{"plan1", "plan2", "plan3", "plan"}));
  // Four at two fill exactly two files, with no empty third; the number goes before the last dot.
  EXPECT_EQ(SitemapFileNames("a.b.xml", 4, 2), (std::vector<std::string>{"a.b1.xml", "a.b2.xml", "a.b.xml"}));
}

class WriteSitemapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs_.AddDirectory("C:\\site");
    for (const char* path : {"C:\\site\\a.htm", "C:\\site\\b & c.htm", "C:\\site\\d\\e.htm"}) {
      // The paths are inserted in ascending order, and rows_ below takes their rows to be 1, 2 and
      // 3.
      const int32_t r = SortedInsert(table_, path, true);
      // Dated the day before now_, so each lastmod shows its source: the page's own date for a
      // page, the time of the run for an entry of the index.
      table_.row(r).modified = DateTime{2024, 3, 5, 10, 0, 0};
    }
    rows_ = {1, 2, 3};
  }
  MemoryFileSystem fs_;
  PageTable table_;
  std::vector<int32_t> rows_;
  const DateTime now_{2024, 3, 6, 15, 0, 0};
};

TEST_F(WriteSitemapTest, OneFileUnderTheLimit) {
  std::string err;
  ASSERT_TRUE(WriteSitemap(fs_, "https://ex.fr/", "C:\\site\\", "sitemap.xml", table_, rows_, now_, &err)) << err;
  EXPECT_EQ(fs_.Content("C:\\site\\sitemap.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
            "<!-- Plan du site fait par Quorvo -->\r\n"
            "<urlset xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">\r\n"
            "<url><loc>https://ex.fr/a.htm</loc><lastmod>2024-03-05</lastmod></url>\r\n"
            "<url><loc>https://ex.fr/b%20%26%20c.htm</loc><lastmod>2024-03-05</lastmod></url>\r\n"
            "<url><loc>https://ex.fr/d/e.htm</loc><lastmod>2024-03-05</lastmod></url>\r\n"
            "</urlset>\r\n");
}

TEST_F(WriteSitemapTest, AnIndexOverNumberedFilesPastTheLimit) {
  std::string err;
  // With two addresses a file, plan1 takes a.htm and "b & c.htm", and plan2 takes d/e.htm.
  ASSERT_TRUE(WriteSitemap(fs_, "https://ex.fr/", "C:\\site\\", "plan.xml", table_, rows_, now_, &err, 2)) << err;
  EXPECT_EQ(fs_.Content("C:\\site\\plan.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
            "<!-- Plan du site fait par Quorvo -->\r\n"
            "<sitemapindex xmlns=\"http://www.sitemaps.org/schemas/sitemap/0.9\">\r\n"
            "<sitemap><loc>https://ex.fr/plan1.xml</loc><lastmod>2024-03-06</lastmod></sitemap>\r\n"
            "<sitemap><loc>https://ex.fr/plan2.xml</loc><lastmod>2024-03-06</lastmod></sitemap>\r\n"
            "</sitemapindex>\r\n");
  EXPECT_NE(fs_.Content("C:\\site\\plan1.xml").find("b%20%26%20c.htm"), std::string::npos);
  EXPECT_EQ(fs_.Content("C:\\site\\plan1.xml").find("d/e.htm"), std::string::npos);
  EXPECT_NE(fs_.Content("C:\\site\\plan2.xml").find("https://ex.fr/d/e.htm"), std::string::npos);
}

TEST_F(WriteSitemapTest, AFailedWriteKeepsThePreviousFile) {
  fs_.AddFile("C:\\site\\sitemap.xml", "old");
  // Only the rename onto the final name fails, so the test shows that the old content stays until
  // that step succeeds.
  fs_.FailOn(MemoryFileSystem::Op::kRename, "C:\\site\\sitemap.xml");
  std::string err;
  EXPECT_FALSE(WriteSitemap(fs_, "https://ex.fr/", "C:\\site\\", "sitemap.xml", table_, rows_, now_, &err));
  EXPECT_NE(err.find("sitemap.xml"), std::string::npos) << err;
  EXPECT_EQ(fs_.Content("C:\\site\\sitemap.xml"), "old");
}

}  // namespace
}  // namespace quorvo
