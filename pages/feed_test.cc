/*
 * Checks the feed as the bytes WriteFeed leaves in a memory file system, along with the date
 * format and the head link. One test compares a whole file, line ends included; the others look at
 * single lines. EntryLine supports the table of texts at the end: it writes a feed of one entry
 * and cuts out one element's line. Each file system is local to its test or helper call, so no
 * feed carries over between them.
 */
#include "pages/feed.h"

#include <gtest/gtest.h>

#include "testing/memory_file_system.h"
#include "util/encoding.h"

namespace quorvo {
namespace {

TEST(FeedTest, DatesCarryTheirOffset) {
  // Single digits are padded to two, and 60 minutes become one hour and no minutes.
  EXPECT_EQ(Rfc3339(DateTime{2024, 3, 5, 9, 7, 3}, 60), "2024-03-05T09:07:03+01:00");
  EXPECT_EQ(Rfc3339(DateTime{2024, 7, 1, 23, 0, 0}, -270), "2024-07-01T23:00:00-04:30");
  // A zero offset is written in figures with a plus sign, not as "Z".
  EXPECT_EQ(Rfc3339(DateTime{2024, 7, 1, 0, 0, 0}, 0), "2024-07-01T00:00:00+00:00");
}

// The feed's title is text (the site's name as the owner typed it): its
// markup and ampersands reach a feed reader as characters, never as HTML.
TEST(FeedTest, TheFeedsTitleIsShownAsTyped) {
  MemoryFileSystem fs;
  fs.AddDirectory("C:\\site");
  std::string err;
  ASSERT_TRUE(WriteFeed(fs, "C:\\site\\flux.xml", "https://ex.fr/", "https://ex.fr/flux.xml",
                        "<script>alert(1)</script> & Cie \x97 Nouvelles pages", {}, DateTime{2024, 3, 6, 0, 0, 0}, 60,
                        &err))
      << err;
  // The two layers show here: "<" becomes "&lt;" as HTML, then "&amp;lt;" as XML, and a reader
  // undoing both gets "<" back. The byte 0x97 is the em dash of Windows-1252, three bytes in
  // UTF-8.
  EXPECT_NE(fs.Content("C:\\site\\flux.xml")
                .find("<title type=\"html\">&amp;lt;script&amp;gt;alert(1)&amp;lt;/script&amp;gt; &amp;amp; Cie "
                      "\xE2\x80\x94 Nouvelles pages</title>\r\n"),
            std::string::npos)
      << fs.Content("C:\\site\\flux.xml");
}

TEST(FeedTest, TheFeedGivesEachPageWithItsTextsAsHtml) {
  MemoryFileSystem fs;
  fs.AddDirectory("C:\\site");
  // Newest first, as WriteFeed expects. The second entry has no keywords, so no summary line may
  // appear for it, and it leaves title_is_name false, so its title goes out as HTML.
  const std::vector<FeedEntry> entries = {
      {"https://ex.fr/cr%C3%AApes.htm", Cp1252Literal("Crêpes &amp; galettes <b>"), "sucre, beurre",
       DateTime{2024, 3, 5, 10, 0, 0}, 60},
      {"https://ex.fr/a.htm", "a.htm", "", DateTime{2024, 3, 1, 8, 0, 0}, 60},
  };
  std::string err;
  ASSERT_TRUE(WriteFeed(fs, "C:\\site\\flux.xml", "https://ex.fr/", "https://ex.fr/flux.xml",
                        Cp1252Literal("Nouvelles pages (ou modifiées)"), entries, DateTime{2024, 3, 6, 0, 0, 0}, 60,
                        &err))
      << err;
  // The title already holds "&amp;" as HTML, so its ampersand is escaped once more, to
  // "&amp;amp;". The literal is split after \xA9 because the "e" that follows is a hexadecimal
  // digit and would be taken into the escape.
  EXPECT_EQ(fs.Content("C:\\site\\flux.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
            "<feed xmlns=\"http://www.w3.org/2005/Atom\">\r\n"
            "<generator>Quorvo</generator>\r\n"
            "<title type=\"html\">Nouvelles pages (ou modifi\xC3\xA9"
            "es)</title>\r\n"
            "<id>https://ex.fr/flux.xml</id>\r\n"
            "<link rel=\"self\" href=\"https://ex.fr/flux.xml\"/>\r\n"
            "<link href=\"https://ex.fr/\"/>\r\n"
            "<updated>2024-03-05T10:00:00+01:00</updated>\r\n"
            "<author><name>https://ex.fr/</name></author>\r\n"
            "<entry>\r\n"
            "<title type=\"html\">Cr\xC3\xAApes &amp;amp; galettes &lt;b&gt;</title>\r\n"
            "<link href=\"https://ex.fr/cr%C3%AApes.htm\"/>\r\n"
            "<id>https://ex.fr/cr%C3%AApes.htm</id>\r\n"
            "<updated>2024-03-05T10:00:00+01:00</updated>\r\n"
            "<summary type=\"html\">sucre, beurre</summary>\r\n"
            "</entry>\r\n"
            "<entry>\r\n"
            "<title type=\"html\">a.htm</title>\r\n"
            "<link href=\"https://ex.fr/a.htm\"/>\r\n"
            "<id>https://ex.fr/a.htm</id>\r\n"
            "<updated>2024-03-01T08:00:00+01:00</updated>\r\n"
            "</entry>\r\n"
            "</feed>\r\n");
  // Without pages, the run's date.
  ASSERT_TRUE(WriteFeed(fs, "C:\\site\\flux.xml", "https://ex.fr/", "https://ex.fr/flux.xml", "t", {},
                        DateTime{2024, 3, 6, 0, 0, 0}, 60, &err));
  // The second write went to the same path, so this also reads the replaced content.
  EXPECT_NE(fs.Content("C:\\site\\flux.xml").find("<updated>2024-03-06T00:00:00+01:00</updated>"), std::string::npos);
  // The title stands in a double-quoted attribute, where a bare quote would end it early.
  EXPECT_EQ(FeedLink("nouveaut%C3%A9s.xml", "A & \"B\""),
            "<link rel=\"alternate\" type=\"application/atom+xml\" title=\"A &amp; &quot;B&quot;\" "
            "href=\"nouveaut%C3%A9s.xml\">");
}

// The line of the one entry's `tag` in the feed of `entry`.
std::string EntryLine(const FeedEntry& entry, std::string_view tag) {
  MemoryFileSystem fs;
  fs.AddDirectory("C:\\site");
  std::string err;
  // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function returning a
  // string cannot do.
  EXPECT_TRUE(WriteFeed(fs, "C:\\site\\flux.xml", "https://ex.fr/", "https://ex.fr/flux.xml", "t", {entry},
                        DateTime{2024, 3, 6, 0, 0, 0}, 60, &err));
  const std::string feed = fs.Content("C:\\site\\flux.xml");
  const size_t entry_at = feed.find("<entry>");
  // The search starts at the entry because the feed's head has a title line of its own. The tag is
  // left without ">" since an attribute follows it.
  const size_t at = feed.find("<" + std::string(tag), entry_at);
  // An element that was not written gives an empty string, which the cases without keywords expect
  // for their summary.
  if (entry_at == std::string::npos || at == std::string::npos) return "";
  return feed.substr(at, feed.find("\r\n", at) - at);
}

TEST(FeedTest, TextsReachTheReaderAsThePageShowsThem) {
  // The cases expect the byte 0x81 and the six hexadecimal digits after it to be read together as
  // one character. In the forged title, 0x81 with "000081" gives one U+FFFD and the following
  // "00FFFE" stays plain text; in the last case, 0x81 with "00FFFE" gives U+FFFD itself. The tab
  // there is kept, since XML allows it. The literals are split so that those digits do not join
  // the \x81 escape.
  struct Case {
    const char* name;
    std::string title, keywords;
    bool title_is_name;
    const char* title_line;
    const char* summary_line;
  } cases[] = {
      {"keywords' markup is text", "t", "tarte, <img src=x.png>, <b, fin &eacute;", false, "<title type=\"html\">t</title>",
       "<summary type=\"html\">tarte, &amp;lt;img src=x.png&amp;gt;, &amp;lt;b, fin &amp;eacute;</summary>"},
      {"a file name is text", "notes&copy.htm", "", true, "<title type=\"text\">notes&amp;copy.htm</title>", ""},
      {"a forged mark is the byte it was",
       "a\x81"
       "000081"
       "00FFFE",
       "\x81"
       "000081"
       "01F600",
       false, "<title type=\"html\">a\xEF\xBF\xBD"
              "00FFFE</title>",
       "<summary type=\"html\">\xEF\xBF\xBD"
       "01F600</summary>"},
      {"characters XML forbids or discourages",
       "a\x01\tb\x7F\x81"
       "00FFFE\x81"
       "00FFFF",
       "", true, "<title type=\"text\">a\xEF\xBF\xBD\tb\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD</title>", ""},
  };
  for (const Case& c : cases) {
    FeedEntry entry{"https://ex.fr/a.htm", c.title, c.keywords, DateTime{2024, 3, 5, 10, 0, 0}, 60, c.title_is_name};
    // Both lines are compared for every case, so an unexpected summary fails as well as a wrong
    // title.
    EXPECT_EQ(EntryLine(entry, "title"), c.title_line) << c.name;
    EXPECT_EQ(EntryLine(entry, "summary"), c.summary_line) << c.name;
  }
}

}  // namespace
}  // namespace quorvo
