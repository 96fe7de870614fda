/*
 * Checks how the title and keywords are taken out of HTML pages held in memory, and how a page's
 * path becomes a list entry. The first tests call single steps on raw bytes: the two readers, the
 * blanking of control references, the forming of entries. The later ones go through
 * PageTitleAndKeywords, which opens a page once and returns both texts converted to Windows-1252,
 * trimmed and cut, with warnings recorded by a fake window system. CouldBeRead is then held to
 * those results: it must accept what a page gives and refuse what no read would return. No state
 * passes from one test to another.
 */
#include "pages/page_reading.h"

#include <gtest/gtest.h>

#include "testing/memory_file_system.h"
#include "testing/recording_window_system.h"
#include "util/encoding.h"
#include "util/text.h"

namespace quorvo {
namespace {

// Runs ReadTitle alone, so the result is not yet converted, blanked or cut. The reader is
// dereferenced without a check because the file has just been added; it lives until the full
// return expression ends, long enough for the read.
std::string Title(const std::string& page) {
  MemoryFileSystem fs;
  fs.AddFile("C:\\p.htm", page);
  std::string err;
  return ReadTitle(*fs.OpenForReading("C:\\p.htm", &err));
}

std::string Keywords(const std::string& page) {
  MemoryFileSystem fs;
  fs.AddFile("C:\\p.htm", page);
  std::string err;
  return ReadKeywords(*fs.OpenForReading("C:\\p.htm", &err));
}

// Each line is trimmed of blanks, then joined to the next by one blank, and the whole is trimmed
// again. "Mon", an empty line and "site" therefore give two blanks between the words, while " a "
// and " b " on two lines give "a b".
TEST(PageReadingTest, TitleReader) {
  struct Case {
    const char* name;
    std::string page;
    std::string title;
  } cases[] = {
      {"one line, lower case tag", "<html><title>Mon site</title>", "Mon site"},
      {"over lines", "<TITLE>\r\nMon\r\nsite\r\n</TITLE>", "Mon site"},
      {"empty line between", "<TITLE>\r\nMon\r\n\r\nsite</TITLE>", "Mon  site"},
      {"stops at the first <", "<TITLE>A<B>b</B></TITLE>", "A"},
      {"no title", "<HTML>\r\n<BODY>x</BODY>", ""},
      {"no closing", "<TITLE> a \r\n b ", "a b"},
      {"tabs stay", "<TITLE>\ta\t</TITLE>", "\ta\t"},
      {"attributes are not a tag", "<TITLE lang=fr>x</TITLE>", ""},
      {"a later <TITLE> restarts the line", "<TITLE>A\r\nnoise <TITLE>B</TITLE>", "A B"},
      {"references pass", "<TITLE>Caf&eacute;</TITLE>", "Caf&eacute;"},
  };
  for (const Case& c : cases) EXPECT_EQ(Title(c.page), c.title) << c.name;
}

// Keywords run to the '>' rather than to the closing quote, over as many lines as that takes, or
// to the end of the page if there is none. The quote and an XHTML slash after it are then dropped,
// but a slash before the quote belongs to the text: "a/b/" keeps both of its own.
TEST(PageReadingTest, KeywordReader) {
  struct Case {
    const char* name;
    std::string page;
    std::string keywords;
  } cases[] = {
      {"one line", "<meta name=\"keywords\" content=\"plan, site\">", "plan, site"},
      {"case kept", "<META NAME=\"KEYWORDS\" CONTENT=\"Rome, Été\">", "Rome, Été"},
      {"three lines", "<META NAME=\"keywords\" CONTENT=\" a,\r\n  b,  \r\n c \">", "a, b, c"},
      {"empty content", "<META NAME=\"keywords\" CONTENT=\"\">", ""},
      {"XHTML, empty", "<meta name=\"Keywords\" content=\"\" />", ""},
      {"XHTML", "<meta name=\"Keywords\" content=\"a, b\" />", "a, b"},
      {"XHTML, no blank", "<meta name=\"keywords\" content=\"a\"/>", "a"},
      {"XHTML, over two lines", "<meta name=\"keywords\" content=\"a,\r\nb\" />", "a, b"},
      {"a slash inside the content", "<meta name=\"keywords\" content=\"a/b/\">", "a/b/"},
      {"> alone on the next line", "<META NAME=\"keywords\" CONTENT=\"x\r\n>\r\n", "x"},
      {"no > at all", "<META NAME=\"keywords\" CONTENT=\"a\r\nb\r\nc", "a b c"},
      {"other spelling not found", "<META NAME=keywords CONTENT=\"a\">", ""},
      {"none", "<HTML></HTML>", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Keywords(c.page), c.keywords) << c.name;
}

// Each reference to a tab, CR or LF becomes one blank, so "&#13;&#10;" leaves two. Numeric forms
// count without their semicolon and with leading zeros; names are case-sensitive, which is why
// "&newline;" stays.
TEST(PageReadingTest, ControlReferencesBecomeBlanks) {
  struct Case {
    const char* name;
    const char* in;
    const char* out;
  } cases[] = {
      {"line ends", "un&#13;&#10;deux", "un  deux"},
      {"tab, hex, leading zeros", "a&#9;b&#x0A;c&#X0d;d&#0010;e", "a b c d e"},
      {"named", "a&NewLine;b&Tab;c", "a b c"},
      {"no semicolon", "a&#10b", "a b"},
      {"other references kept", "&#233;t&#233; &amp; &#x41; &#32; &#160; &newline;",
       "&#233;t&#233; &amp; &#x41; &#32; &#160; &newline;"},
      {"not a reference", "a&#;b &#x; &", "a&#;b &#x; &"},
  };
  for (const Case& c : cases) EXPECT_EQ(BlankControlReferences(c.in), c.out) << c.name;
}

TEST(PageReadingTest, EntryForming) {
  struct Case {
    const char* base;
    const char* path;
    const char* name;
    const char* link;
    // Only the innermost folder goes into the label: voyages\2024\rome.htm gives "2024 / ", though
    // the link keeps the whole path below the base. A page directly in the base has an empty
    // label.
    const char* label;
  } cases[] = {
      {"C:\\site\\", "C:\\site\\Photos.HTM", "Photos", "Photos.HTM", ""},
      {"C:\\site\\", "C:\\site\\voyages\\rome.htm", "rome", "voyages\\rome.htm", "voyages / "},
      {"C:\\site\\", "C:\\site\\voyages\\2024\\rome.htm", "rome", "voyages\\2024\\rome.htm", "2024 / "},
      {"D:\\", "D:\\x.htm", "x", "x.htm", ""},
      {"/srv/site\\", "/srv/site\\a\\b.htm", "b", "a\\b.htm", "a / "},
      // Names read as they are: no reference in a name ever becomes another path.
      {"C:\\site\\", "C:\\site\\&#46;&#46;\\x.htm", "x", "&amp;#46;&amp;#46;\\x.htm", "&amp;#46;&amp;#46; / "},
      {"C:\\site\\", "C:\\site\\&#92;&#92;host&#92;x.htm", "&amp;#92;&amp;#92;host&amp;#92;x",
       "&amp;#92;&amp;#92;host&amp;#92;x.htm", ""},
      {"C:\\site\\", "C:\\site\\r&d\\a&b.htm", "a&amp;b", "r&amp;d\\a&amp;b.htm", "r&amp;d / "},
  };
  for (const Case& c : cases) {
    // The base is cut off the front of the path as it stands, so it must end with its separator,
    // as the mixed "/srv/site\" does.
    PageEntry e = MakeEntry(PageRow{c.path, DateTime{2024, 3, 5}}, c.base, "T");
    EXPECT_EQ(e.display_name, c.name) << c.path;
    EXPECT_EQ(e.relative_link, c.link) << c.path;
    EXPECT_EQ(e.subdirectory_label, c.label) << c.path;
    EXPECT_EQ(e.title, "T");
  }
}

TEST(PageReadingTest, PageTextsConvertUtf8AndWarnOnUnreadablePages) {
  MemoryFileSystem fs;
  RecordingWindowSystem ui;
  fs.AddFile("C:\\u.htm", "<title>\xC3\xA9t\xC3\xA9</title><meta name=\"keywords\" content=\"\xC3\xA9t\xC3\xA9\">");
  fs.AddFile("C:\\w.htm", "<title>\xE9t\xE9</title>");
  TitleAndKeywords u = PageTitleAndKeywords(fs, ui, "C:\\u.htm");
  // The two UTF-8 bytes C3 A9 become the single Windows-1252 byte E9. The next page holds E9
  // itself, which is not valid UTF-8 there, and must come through unchanged.
  EXPECT_EQ(u.title, "\xE9t\xE9");
  EXPECT_EQ(u.keywords, "\xE9t\xE9");
  EXPECT_EQ(PageTitleAndKeywords(fs, ui, "C:\\w.htm").title, "\xE9t\xE9");
  TitleAndKeywords gone = PageTitleAndKeywords(fs, ui, "C:\\gone.htm");
  EXPECT_EQ(gone.title + gone.keywords, "");
  EXPECT_EQ(ui.Texts(RecordingWindowSystem::Event::kWarning).size(), 1u);
  // The failed attempt on gone.htm is counted with the two pages that exist.
  EXPECT_EQ(fs.opened().size(), 3u);  // each page opened once for both texts
}

// A read error in the middle of a page: the page is listed without a title
// and the user is told which page could not be read, whether the error
// comes before the title or between the title and the keywords.
TEST(PageReadingTest, AReadErrorPartwayWarnsAndListsThePageWithoutTitle) {
  const std::string page = "<html><head><title>Mon voyage</title>" + std::string(40000, ' ') +
                           "<meta name=\"keywords\" content=\"Rome\"></head></html>";
  // The title element ends at byte 37 and the meta tag starts at byte 40,037. A failure after 10
  // bytes therefore comes before the title, and one after 30,000 comes when the title has already
  // been passed; that title must still be discarded.
  for (const size_t fail_at : {size_t{10}, size_t{30000}}) {
    MemoryFileSystem fs;
    RecordingWindowSystem ui;
    fs.AddFile("C:\\site\\voyage.htm", page);
    fs.FailReadAfter("C:\\site\\voyage.htm", fail_at);
    const TitleAndKeywords read = PageTitleAndKeywords(fs, ui, "C:\\site\\voyage.htm");
    EXPECT_TRUE(read.unreadable) << fail_at;
    EXPECT_EQ(read.title, "") << fail_at;
    EXPECT_EQ(read.keywords, "") << fail_at;
    EXPECT_EQ(ui.Texts(RecordingWindowSystem::Event::kWarning),
              std::vector<std::string>{Cp1252Literal("Page illisible, listée sans titre : ") +
                                       ShownPath("C:\\site\\voyage.htm")})
        << fail_at;
  }
}

TEST(PageReadingTest, OnlyTheFirstMebibyteIsReadAndTextsAreCut) {
  MemoryFileSystem fs;
  RecordingWindowSystem ui;
  // A title that never ends (a sparse file of zeros after it), one that ends
  // late, and one that starts past the first MiB.
  fs.AddFile("C:\\zeros.htm", "<TITLE>x" + std::string(3 * 1024 * 1024, '\0'));
  fs.AddFile("C:\\long.htm", "<title>" + std::string(5000, 'a') + "</title><meta name=\"keywords\" content=\"" +
                                 std::string(5000, 'k') + "\">");
  // A title that starts within the first MiB (1,048,576 bytes) is read, one
  // that starts past it is not.
  fs.AddFile("C:\\late.htm", std::string(1048576, ' ') + "<title>Tard</title>");
  // The whole element ends at byte 1,000,019, inside the limit of 1,048,576. In late.htm the
  // blanks fill the limit exactly, so its tag starts on the first byte left unread.
  fs.AddFile("C:\\far.htm", std::string(1000000, ' ') + "<title>Loin</title>");
  TitleAndKeywords zeros = PageTitleAndKeywords(fs, ui, "C:\\zeros.htm");
  // Zero bytes count as text: the 'x' and 4,095 zeros make up the cut title.
  EXPECT_EQ(zeros.title.size(), 4096u);
  EXPECT_EQ(zeros.title[0], 'x');
  TitleAndKeywords long_texts = PageTitleAndKeywords(fs, ui, "C:\\long.htm");
  EXPECT_EQ(long_texts.title, std::string(4096, 'a'));
  EXPECT_EQ(long_texts.keywords, std::string(4096, 'k'));
  EXPECT_EQ(PageTitleAndKeywords(fs, ui, "C:\\late.htm").title, "");
  EXPECT_EQ(PageTitleAndKeywords(fs, ui, "C:\\far.htm").title, "Loin");
  // Reaching the read limit or cutting a text is no read error, so the user is told nothing.
  EXPECT_TRUE(ui.Texts(RecordingWindowSystem::Event::kWarning).empty());
}

// Texts from elsewhere (the titles cache) are taken for a page's only when a
// read gives them back unchanged.
TEST(PageReadingTest, OnlyTextsAReadGivesBackCouldBeRead) {
  struct Case {
    const char* name;
    std::string title;
    std::string keywords;
    bool could;
  } cases[] = {
      {"plain", "Mon site", "plan, site", true},
      {"tabs stay, even at the ends", "\ta\t", "\tk", true},
      {"other references", "&#233;t&#233; &amp; &#160;", "&#x41;", true},
      {"a '>' in a title, a '<' in keywords", "a>b", "a<b", true},
      {"4,096 characters", std::string(4096, 'x'), std::string(4096, 'k'), true},
      {"a reference to a line break in a title", "Vrai titre&#10;p2.htm~Faux\x85", "", false},
      {"a named one in keywords", "T", "a&NewLine;b", false},
      {"hex, no semicolon", "a&#x0D-b", "", false},
      {"a tab reference in keywords", "T", "a&#9;b", false},
      {"a blank at the start", " T", "", false},
      {"a blank at the end of keywords", "T", "k ", false},
      {"markup in a title", "<b>T", "", false},
      {"a '>' in keywords", "T", "a>b", false},
      {"a line break in a title", "a\nb", "", false},
      {"a CR in keywords", "T", "a\rb", false},
      {"a title of 4,097 characters", std::string(4097, 'x'), "", false},
      {"keywords of 4,097 characters", "T", std::string(4097, 'k'), false},
  };
  // The forbidden character differs between the two texts because their ends do: a title stops at
  // the first '<' and may hold '>', while keywords stop at '>' and may hold '<'.
  for (const Case& c : cases) EXPECT_EQ(CouldBeRead(c.title, c.keywords), c.could) << c.name;
}

// What a page gives, CouldBeRead takes back: cut texts too, whatever the cut
// leaves at their end.
TEST(PageReadingTest, WhatAPageGivesCouldBeRead) {
  struct Case {
    const char* name;
    // Serves as title and as keywords of the same page, so a case must hold neither '<' nor '>'.
    std::string title;  // as the page holds it
    // The order of steps shows in the numbers. References are blanked and trimmed before the cut,
    // or "&#10;" ahead of 4,096 letters would cost five of them. Trimming is needed again
    // afterwards: 4,095 letters and " b" cut at 4,096 end in a blank.
    std::string read;
  } cases[] = {
      {"control references", " a&#10;b&Tab;c&#13 ", "a b c"},
      {"UTF-8", "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC", "\xE9t\xE9 \x80"},
      {"a blank where the cut falls", std::string(4095, 'a') + " b", std::string(4095, 'a')},
      {"the cut leaves the start of a reference", std::string(4093, 'a') + "&#123;", std::string(4093, 'a')},
      {"references before the cut", "&#10;" + std::string(4096, 'a'), std::string(4096, 'a')},
  };
  for (const Case& c : cases) {
    MemoryFileSystem fs;
    RecordingWindowSystem ui;
    fs.AddFile("C:\\p.htm", "<title>" + c.title + "</title><meta name=\"keywords\" content=\"" + c.title + "\">");
    const TitleAndKeywords texts = PageTitleAndKeywords(fs, ui, "C:\\p.htm");
    EXPECT_EQ(texts.title, c.read) << c.name;
    EXPECT_EQ(texts.keywords, c.read) << c.name;
    EXPECT_TRUE(CouldBeRead(texts.title, texts.keywords)) << c.name;
  }
}

// The cut at kPageTextChars never leaves part of a character reference: a
// reference it falls inside goes whole; one it passes by stays.
TEST(PageReadingTest, TheCutNeverFallsInsideAReference) {
  const std::string a(kPageTextChars - 4, 'a');  // the cut comes 4 bytes after
  struct Case {
    const char* name;
    // With the cut 4 bytes after the letters, "&#128512;" would leave "&#12", so it goes whole,
    // even without its ';'. A name needs the ';' to count as a reference: "&eacute et" is plain
    // text and keeps "&eac".
    std::string title, read;
  } cases[] = {
      {"numeric", a + "&#128512;", a},
      {"numeric, cut after \"&#1285\"", std::string(kPageTextChars - 6, 'a') + "&#128512;",
       std::string(kPageTextChars - 6, 'a')},
      {"hex", a + "&#x1F600;", a},
      {"named", a + "&eacute;", a},
      {"numeric without its ';'", a + "&#128512 fin", a},
      {"ends just at the cut", std::string(kPageTextChars - 6, 'a') + "&#233;fin",
       std::string(kPageTextChars - 6, 'a') + "&#233;"},
      {"an '&' that is no reference", a + "& moi et toi", a + "& mo"},
      {"a name without ';' is no reference", a + "&eacute et", a + "&eac"},
      {"a reference before the cut", std::string(kPageTextChars - 7, 'a') + "&#233;bcd", std::string(kPageTextChars - 7, 'a') + "&#233;b"},
  };
  MemoryFileSystem fs;
  RecordingWindowSystem ui;
  for (const Case& c : cases) {
    // Every case adds the same path, so each must replace the page of the case before.
    fs.AddFile("C:\\p.htm", "<title>" + c.title + "</title>");
    EXPECT_EQ(PageTitleAndKeywords(fs, ui, "C:\\p.htm").title, c.read) << c.name;
  }
}

// A byte 0x81 of a Windows-1252 page is the character U+0081, never the mark
// of a wide character, whatever follows it; the pages show it as before.
TEST(PageReadingTest, AByte81OfAPageIsNeverAMark) {
  // A mark is the byte 0x81 followed by six hex digits, here those of U+0081 itself. The literal
  // is split because a hex escape would otherwise take the digits after it as its own.
  const std::string itself = "\x81" "000081";
  struct Case {
    const char* name;
    std::string page, title, keywords;
    // Digits that followed the byte in the page stay ordinary text: the forged 00FFFE is shown
    // after "&#129;" instead of being read as a character number.
    const char* shown;  // the title as the pages write it
  } cases[] = {
      {"a forged mark in the title", "<title>a\x81" "00FFFE</title>", "a" + itself + "00FFFE", "", "a&#129;00FFFE"},
      {"a forged mark in the keywords", "<title>t</title><meta name=\"keywords\" content=\"\x81" "01F600\">", "t",
       itself + "01F600", "t"},
      {"a lone byte", "<title>\x81 x\x81</title>", itself + " x" + itself, "", "&#129; x&#129;"},
      {"U+0081 in a UTF-8 page", "<title>\xC3\xA9\xC2\x81</title>", "\xE9&#129;", "", "&#233;&#129;"},
  };
  MemoryFileSystem fs;
  RecordingWindowSystem ui;
  for (const Case& c : cases) {
    fs.AddFile("C:\\p.htm", c.page);
    const TitleAndKeywords read = PageTitleAndKeywords(fs, ui, "C:\\p.htm");
    EXPECT_EQ(read.title, c.title) << c.name;
    EXPECT_EQ(read.keywords, c.keywords) << c.name;
    EXPECT_TRUE(CouldBeRead(read.title, read.keywords)) << c.name;
    EXPECT_EQ(HtmlAsciiFromCp1252(read.title), c.shown) << c.name;
  }
  // A page's own 0x81 comes back with 000081 behind it, so a byte followed by 00FFFE, or by
  // nothing, cannot be the result of a read.
  EXPECT_FALSE(CouldBeRead("a\x81" "00FFFE", ""));
  EXPECT_FALSE(CouldBeRead("a\x81", ""));
  std::string many;
  // The limit counts characters, not bytes: each mark is seven bytes but one character, so 4,096
  // of them, 28,672 bytes, still fit and a single "x" more does not.
  for (size_t i = 0; i < kPageTextChars; ++i) many += itself;
  EXPECT_TRUE(CouldBeRead(many, ""));
  EXPECT_FALSE(CouldBeRead(many + "x", ""));
}

}  // namespace
}  // namespace quorvo
