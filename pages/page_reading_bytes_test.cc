// The title and keywords read from the page's bytes in one buffer are the
// texts the plain reading line by line gives (testing/line_page_reading.h),
// warnings and unreadable pages alike, however the disk hands the bytes
// over and wherever a read fails.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "pages/page_reading.h"
#include "testing/line_page_reading.h"
#include "testing/lines_only_file_system.h"
#include "testing/memory_file_system.h"
#include "testing/recording_window_system.h"

namespace quorvo {
namespace {

// Feeds the same page, with the same read size and point of failure, to the buffered reading and
// to the line-by-line one, and fails where their results part. Three of the tests, over handmade
// pages, random pages and pages about the read limit, go through Differences, which has ReadWith
// do each reading on a file system of its own. The fourth takes a file system whose readers hand
// over lines alone, with ReadWith giving only the expected side. The last compares no texts: it
// counts the reads and bytes that one call takes.
const char kPath[] = "C:\\site\\p.htm";

// How a disk hands a page over: bytes a read (0: all it can), and where a
// read fails (SIZE_MAX: never).
struct Disk {
  // Smaller than a marker, it splits "<title>" over several reads, so the search has to find a
  // marker whose start came with an earlier read.
  size_t read_size = 0;
  // ReadWith and Differences arrange a failure only when this is not SIZE_MAX, so a Disk made from
  // a read size alone reads without one.
  size_t fail_at = SIZE_MAX;
};

// The warnings are kept beside the texts because an unreadable page gives empty texts, just as a
// page without title or keywords does.
struct Read {
  TitleAndKeywords texts;
  std::vector<std::string> warnings;
};

// A template, so that it takes a lambda as well as a plain function; both are called with the file
// system, the window system and the path.
template <typename Reading>
Read ReadWith(const std::string& page, const Disk& disk, Reading reading) {
  // New for each reading: a file system or a warning list shared by both would let the first
  // reading show in the second one's result.
  MemoryFileSystem fs;
  RecordingWindowSystem ui;
  fs.AddFile(kPath, page);
  fs.set_read_size(disk.read_size);
  if (disk.fail_at != SIZE_MAX) fs.FailReadAfter(kPath, disk.fail_at);
  Read read{reading(fs, ui, kPath), {}};
  // Taken after the reading has run, since the list holds what was warned of up to now.
  read.warnings = ui.Texts(RecordingWindowSystem::Event::kWarning);
  return read;
}

// What differs between the two readings of `page`, empty when nothing does.
std::string Differences(const std::string& page, const Disk& disk) {
  // The lambda picks the overload without a folder: PageTitleAndKeywords has two, and its bare
  // name would not tell the template which one is meant.
  const Read bytes = ReadWith(page, disk, [](FileSystem& fs, WindowSystem& ui, const std::string& path) {
    return PageTitleAndKeywords(fs, ui, path);
  });
  const Read lines = ReadWith(page, disk, line_reading::TitleAndKeywordsByLines);
  std::string out;
  // Adds to the result instead of stopping, so one failure names each part that differs. The
  // parameters are generic because strings, flags and lists of warnings all pass through here.
  const auto compare = [&](const char* what, const auto& got, const auto& want) {
    if (!(got == want)) out += std::string(what) + " differs; ";
  };
  compare("title", bytes.texts.title, lines.texts.title);
  compare("keywords", bytes.texts.keywords, lines.texts.keywords);
  compare("unreadable", bytes.texts.unreadable, lines.texts.unreadable);
  compare("limit", bytes.texts.limit, lines.texts.limit);
  compare("warnings", bytes.warnings, lines.warnings);
  // The readers of one text, on a page just opened.
  MemoryFileSystem fs;
  // A second round, without PageTitleAndKeywords around the readers: no LimitTo is set, and the
  // texts are compared as found, before conversion and cutting. After a failed read this also
  // compares the part gathered so far, which PageTitleAndKeywords would have emptied.
  fs.AddFile(kPath, page);
  fs.set_read_size(disk.read_size);
  if (disk.fail_at != SIZE_MAX) fs.FailReadAfter(kPath, disk.fail_at);
  std::string err;
  // Each call gets a reader opened for it, as the readers expect a page at its start; the
  // temporary reader lives until the whole compare statement ends.
  compare("ReadTitle", ReadTitle(*fs.OpenForReading(kPath, &err)),
          line_reading::Title(*fs.OpenForReading(kPath, &err)));
  compare("ReadKeywords", ReadKeywords(*fs.OpenForReading(kPath, &err)),
          line_reading::Keywords(*fs.OpenForReading(kPath, &err)));
  return out;
}

// Lower case, so it is found only by a search that ignores case. It ends with the opening quote,
// the one character ReadKeywords skips after its marker. Being a std::string, it can be joined to
// literals with +.
const std::string kMeta = "<meta name=\"keywords\" content=\"";

TEST(PageReadingBytesTest, TrickyPagesReadAsByLines) {
  // Blanks that push a mark to a chosen distance from the limit: mib.substr(7) leaves 7 bytes, so
  // "<title>" just fits and its text falls outside; substr(4) cuts the marker after 4 bytes;
  // substr(8) lets in the "T" of "Tard".
  const std::string mib(kPageReadBytes, ' ');
  struct Case {
    const char* name;
    std::string page;
  } cases[] = {
      {"empty", ""},
      {"one line", "<title>Mon site</title>" + kMeta + "plan, site\">"},
      {"title over lines, CR alone", "<TITLE>\rMon\r\rsite\r</TITLE>\r"},
      {"CR LF, LF, CR mixed", "<html>\r\n<title>a\n b\r\n\rc</title>\n\r<META NAME=\"KEYWORDS\" CONTENT=\"k\r\nl\">"},
      {"line ends right after the markers", "<title>\r\n" + kMeta + "\r\nx\">\r\n"},
      {"marker at the very end", "<title>"},
      {"keywords marker at the very end", "<title>t</title>" + kMeta},
      {"marker cut before its last byte", "<title"},
      {"a later title on the same line", "<title>A<title>B</title>"},
      {"a later title on another line", "<title>A\r\nx <TITLE>B</title>"},
      {"a title after the first one ends", "<title>A</title>\r\n<title>B</title>"},
      {"letter cases", "<TiTlE>t</tItLe><MeTa NaMe=\"KeYwOrDs\" CoNtEnT=\"k\">"},
      {"attributes the other way round", "<title>t</title><meta content=\"k\" name=\"keywords\">"},
      {"attribute blanks", "<title>t</title><meta  name=\"keywords\"  content=\"k\">"},
      {"single quotes", "<title>t</title><meta name=\"keywords\" content='a, b'>"},
      {"XHTML end over lines", "<title>t</title>" + kMeta + "a\r\n b\" \t/>"},
      {"XHTML slash only", "<title>t</title>" + kMeta + "/>"},
      {"slash at the start", "<title>t</title>" + kMeta + "\"/ />"},
      {"no end anywhere", "<title> a \r\n b \r\n" + kMeta + "c\r\nd"},
      {"tabs and blanks", "<title> \t a \t </title>" + kMeta + " \t k \t\">"},
      {"byte 0x81",
       "<title>a\x81"
       "00FFFE\x81</title>" +
           kMeta +
           "\x81"
           "01F600\">"},
      {"UTF-8", "<title>\xC3\xA9t\xC3\xA9 \xE2\x82\xAC</title>" + kMeta + "\xC3\xA9\">"},
      {"Windows-1252", "<title>\xE9t\xE9 \x80</title>" + kMeta + "\xE9\">"},
      {"references", "<title>a&#10;b&Tab;c&#13&eacute;&#128512;</title>" + kMeta + "&NewLine;&#x0D;k\">"},
      {"NUL bytes", std::string("<title>a\0b</title>", 15) + kMeta + std::string("\0\">", 3)},
      {"long texts cut",
       "<title>" + std::string(5000, 'a') + "&#233;</title>" + kMeta + std::string(4093, 'k') + "&#123;\">"},
      {"a long line before", std::string(200000, 'x') + "<title>t</title>"},
      {"a title over a long line", "<title>" + std::string(70000, 'x') + "\r\n" + std::string(70000, 'y')},
      {"title cut by the first MiB", mib.substr(7) + "<title>Tard</title>"},
      {"marker across the first MiB", mib.substr(4) + "<title>Tard</title>"},
      {"title starting at the first MiB's end", mib.substr(8) + "<title>Tard</title>"},
      {"keywords across the first MiB", "<title>t</title>" + mib.substr(30) + kMeta + "k\">"},
      {"CR LF across the first MiB", "<title>" + mib.substr(8) + "\r\nx</title>"},
      {"a title that never ends", "<title>x" + std::string(3 * kPageReadBytes, '\0')},
  };
  for (const Case& c : cases) {
    // Pages over 100000 bytes skip the read sizes 1 and 3: at one byte a read, 1 MiB would take
    // over a million reads for each reading. They still get 0 and 4097, each with and without a
    // failure.
    const bool big = c.page.size() > 100000;
    std::vector<Disk> disks;
    for (const size_t read_size : {size_t{0}, size_t{1}, size_t{3}, size_t{4097}}) {
      if (big && read_size > 0 && read_size < 4097) continue;
      disks.push_back({read_size});
      // A read that fails: at the start, in the title, at the end of the
      // page and just after it.
      for (const size_t at : {size_t{0}, size_t{9}, c.page.size() / 2, c.page.size(), c.page.size() + 1}) {
        // Offset 9 is two bytes into the title where the page opens with the seven characters of
        // "<title>". With the disk that never fails this makes six disks for each read size, so 24
        // for a small page and 12 for a big one.
        disks.push_back({read_size, at});
      }
    }
    for (const Disk& disk : disks) {
      // EXPECT lets the remaining disks and cases run, so one run shows which read sizes and
      // failure points are affected.
      EXPECT_EQ(Differences(c.page, disk), "")
          << c.name << ", read size " << disk.read_size << ", failing after " << disk.fail_at;
    }
  }
}

// A page made of pieces of HTML, drawn by `random`.
std::string RandomPage(std::mt19937& random) {
  // clang-format off
  static const std::vector<std::string> pieces = {
      "<title>", "<TITLE>", "<Title>", "</title>", "</TITLE>", "<title lang=fr>", "<titl",
      "<meta name=\"keywords\" content=\"", "<META NAME=\"KEYWORDS\" CONTENT=\"", "<Meta Name=\"Keywords\" Content='",
      "<meta content=\"x\" name=\"keywords\">", "<meta name=\"description\" content=\"d\">",
      "\">", "\" />", "/>", "'>", ">", "<", "<b>", "</b>", "\r", "\n", "\r\n", "\n\r", "\r\r", " ", "  ", "\t",
      "Mon", "site", "voyage", "Rome", "a, b", "\x81", "\x81" "00FFFE", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
      "\xC3", "\xE9", "\x80", "&#10;", "&#x0D;", "&Tab;", "&NewLine;", "&eacute;", "&#233;", "&#128512;", "&amp;", "&",
      "&#", std::string(1, '\0'), "<html><head>", "</head><body>",
  };
  // clang-format on
  std::string page;
  // May be 0, which gives an empty page.
  const size_t count = std::uniform_int_distribution<size_t>(0, 40)(random);
  for (size_t i = 0; i < count; ++i) {
    const unsigned kind = std::uniform_int_distribution<unsigned>(0, 99)(random);
    // About 3 draws in 100 give a run of 1000 to 6000 characters; inside a title or keywords, one
    // longer than kPageTextChars (4096) brings the cut into play.
    if (kind < 3) {
      page += std::string(std::uniform_int_distribution<size_t>(1000, 6000)(random), 'x');  // a long run
    } else {
      page += pieces[std::uniform_int_distribution<size_t>(0, pieces.size() - 1)(random)];
    }
  }
  return page;
}

TEST(PageReadingBytesTest, RandomPagesReadAsByLines) {
  // The fixed seed gives the same pages on each run with the same standard library, so the page
  // number in a failure message finds the page again. Another library may draw differently.
  std::mt19937 random(20261231);
  // 0 stands twice, so two draws in nine read all they can. The sizes 1, 2 and 3 cut markers, line
  // ends and UTF-8 sequences between reads.
  const size_t read_sizes[] = {0, 0, 1, 2, 3, 7, 64, 4096, 16385};
  for (int i = 0; i < 4000; ++i) {
    const std::string page = RandomPage(random);
    Disk disk{read_sizes[std::uniform_int_distribution<size_t>(0, std::size(read_sizes) - 1)(random)]};
    // One page in four fails, at a place from its first byte to one past its end.
    if (std::uniform_int_distribution<int>(0, 3)(random) == 0) {
      disk.fail_at = std::uniform_int_distribution<size_t>(0, page.size() + 1)(random);
    }
    // ASSERT stops at the first page that differs. PrintToString escapes the control and non-ASCII
    // bytes, and only the first 300 bytes are shown.
    ASSERT_EQ(Differences(page, disk), "") << "page " << i << " (read size " << disk.read_size << ", failing after "
                                           << disk.fail_at << "): " << testing::PrintToString(page.substr(0, 300));
  }
}

// Pages whose marks fall about the end of the first MiB.
TEST(PageReadingBytesTest, RandomPagesAboutTheFirstMebibyteReadAsByLines) {
  std::mt19937 random(7);
  for (int i = 0; i < 40; ++i) {
    // The random part starts 0 to 60 bytes before the limit, so the 30 characters of the keywords
    // marker may lie before it, across it or beyond it.
    const size_t before = kPageReadBytes - std::uniform_int_distribution<size_t>(0, 60)(random);
    // Blanks make one very long line before the marks, line feeds about a million empty ones.
    const std::string page = std::string(before, i % 2 == 0 ? ' ' : '\n') + RandomPage(random) + RandomPage(random);
    // Filler turns with i % 2 and read size with i % 3, so the pairs all occur: pages 0 and 3 read
    // all they can after blanks and line feeds, pages 2 and 1 read 65543 bytes at a time after the
    // same two.
    const Disk disk{i % 3 == 0 ? size_t{0} : size_t{65536 + 7}};
    ASSERT_EQ(Differences(page, disk), "") << "page " << i << " with " << before << " bytes before";
  }
}

// A reader of lines alone (one that keeps no buffer of its own) gives the
// same texts: its lines are gathered.
TEST(PageReadingBytesTest, AReaderOfLinesAloneGivesTheSameTexts) {
  std::mt19937 random(44);
  for (int i = 0; i < 500; ++i) {
    const std::string page = RandomPage(random);
    LinesOnlyFileSystem fs;
    RecordingWindowSystem ui;
    fs.AddFile(kPath, page);
    // Every fourth page fails halfway, to cover a read error while lines are being gathered.
    const size_t fail_at = i % 4 == 0 ? page.size() / 2 : SIZE_MAX;
    if (fail_at != SIZE_MAX) fs.FailReadAfter(kPath, fail_at);
    const TitleAndKeywords got = PageTitleAndKeywords(fs, ui, kPath);
    std::string err;
    // Guards the test itself: if this reader gave its bytes, PageBytes would use them and the
    // gathering of lines would go untested.
    ASSERT_FALSE(fs.OpenForReading(kPath, &err)->GivesBytes());
    const Read want = ReadWith(page, Disk{0, fail_at}, line_reading::TitleAndKeywordsByLines);
    ASSERT_EQ(got.title, want.texts.title) << testing::PrintToString(page);
    ASSERT_EQ(got.keywords, want.texts.keywords) << testing::PrintToString(page);
    ASSERT_EQ(ui.Texts(RecordingWindowSystem::Event::kWarning), want.warnings) << testing::PrintToString(page);
  }
}

// Each byte of a page is read once, in as few reads as its size allows, and
// no more than its first MiB.
TEST(PageReadingBytesTest, APageIsReadOnceAndNoFurtherThanNeeded) {
  struct Case {
    const char* name;
    std::string page;
    // The counts for one whole call. Reading the keywords from the start again must add nothing:
    // 6050 bytes stay 6050. The 20050-byte page takes 16384 and then 3666. Seven reads for 1 MiB
    // mean that the reads grow, as steps of 16 KiB would take 64.
    size_t reads, bytes;
  } cases[] = {
      {"small, with keywords", "<title>t</title>" + kMeta + "k\">" + std::string(6000, 'x'), 1, 6050},
      {"small, without keywords", "<title>t</title>" + std::string(6000, 'x'), 1, 6016},
      {"empty", "", 1, 0},
      // Reads of 16 KiB, then of what the buffer's room allows; the line
      // where a text ends is read to its end.
      {"keywords early in a large page", "<title>t</title>" + kMeta + "k\">\r\n" + std::string(100000, 'x'), 1, 16384},
      {"a text that ends on a long line", "<title>t</title>" + kMeta + "k\">" + std::string(20000, 'x'), 2, 20050},
      {"a large page without keywords: its first MiB", "<title>t</title>" + std::string(3 * kPageReadBytes, 'x'), 7,
       kPageReadBytes},
  };
  for (const Case& c : cases) {
    // New for each case, so the counters hold this page's reads alone.
    MemoryFileSystem fs;
    RecordingWindowSystem ui;
    fs.AddFile(kPath, c.page);
    // The texts are not looked at here; the call is made for what it adds to the counters.
    PageTitleAndKeywords(fs, ui, kPath);
    EXPECT_EQ(fs.reads(), c.reads) << c.name;
    EXPECT_EQ(fs.bytes_read(), c.bytes) << c.name;
  }
}

}  // namespace
}  // namespace quorvo
