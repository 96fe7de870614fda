#include "pages/frame_parts.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "testing/lines_only_file_system.h"
#include "testing/memory_file_system.h"
#include "testing/recording_window_system.h"
#include "walk/walk.h"

namespace quorvo {
namespace {

// The frame parts of `record`'s site by path, each with the path of the page
// it leads to.
std::map<std::string, std::string> PartsOf(MemoryFileSystem& fs, const SiteRecord& record) {
  const auto path_of = [&](int32_t serial) {
    for (int32_t r = 1; r <= record.pages.size(); ++r) {
      if (record.pages.row(r).serial == serial) return record.pages.row(r).path;
    }
    return std::string("?");
  };
  std::map<std::string, std::string> parts;
  for (const auto& [part, framing] : FindFrameParts(fs, record.pages, "C:\\site\\")) {
    parts[path_of(part)] = path_of(framing);
  }
  return parts;
}

TEST(FramePartsTest, SourcesAndLinksInAnyCaseQuotedOrNot) {
  const NamedPages named = NamedIn(
      "<FRAMESET><FRAME SRC=\"menu.htm\" NAME=m><frame\nsrc='corps.htm'><IFRAME width=3 Src=pied.htm></IFRAME>"
      "<A NAME=\"x\">x</A><a href=\"a.htm#b\">a</a><AREA HREF = b.htm><img src=\"i.gif\">");
  EXPECT_EQ(named.frame_sources, (std::vector<std::string>{"menu.htm", "corps.htm", "pied.htm"}));
  EXPECT_EQ(named.links, (std::vector<std::string>{"a.htm#b", "b.htm"}));
}

TEST(FramePartsTest, ReferencesAsPagePaths) {
  struct Case {
    const char* page;
    const char* reference;
    const char* path;
  } cases[] = {
      {"C:\\site\\a.htm", "menu.htm", "C:\\site\\menu.htm"},
      {"C:\\site\\club\\a.htm", "menu.htm", "C:\\site\\club\\menu.htm"},
      {"C:\\site\\club\\a.htm", "../menu.htm?x=1#top", "C:\\site\\menu.htm"},
      {"C:\\site\\club\\a.htm", "./sous/b%20c.htm", "C:\\site\\club\\sous\\b c.htm"},
      {"C:\\site\\club\\a.htm", "/menu.htm", "C:\\site\\menu.htm"},
      {"C:\\site\\a.htm", "../dehors.htm", ""},
      {"C:\\site\\a.htm", "http://example.org/menu.htm", ""},
      {"C:\\site\\a.htm", "//example.org/menu.htm", ""},
      {"C:\\site\\a.htm", "mailto:x@example.org", ""},
      {"C:\\site\\a.htm", "#haut", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReferencedPath(c.page, "C:\\site\\", c.reference), c.path) << c.page << " " << c.reference;
  }
}

// A frame's source that no page links to is a part; one a page links to, a
// page of its own.
TEST(FramePartsTest, FrameSourcesNoPageLinksTo) {
  MemoryFileSystem fs;
  RecordingWindowSystem ui;
  fs.AddFile("C:\\site\\cadres.htm", "<FRAME SRC=\"menu.htm\">\r\n<FRAME SRC=\"corps.htm\">", {2024, 1, 1});
  fs.AddFile("C:\\site\\index.htm", "<A HREF=\"corps.htm\">corps</A>", {2024, 1, 1});
  fs.AddFile("C:\\site\\menu.htm", "<A HREF=\"index.htm\">accueil</A>", {2024, 1, 1});
  fs.AddFile("C:\\site\\corps.htm", "", {2024, 1, 1});
  fs.AddFile("C:\\site\\club\\page.htm", "<IFRAME\r\nSRC=\"../pied.htm\"></IFRAME>", {2024, 1, 1});
  fs.AddFile("C:\\site\\pied.htm", "", {2024, 1, 1});
  SiteRecord record;
  RecordSite(fs, ui, "C:\\site\\", &record);
  std::set<std::string> parts;
  for (const auto& [part, framing] : PartsOf(fs, record)) parts.insert(part);
  EXPECT_EQ(parts, (std::set<std::string>{"C:\\site\\menu.htm", "C:\\site\\pied.htm"}));
}

// Line ends are blanks between a tag's name and its attributes, whether
// the disk gives the page's bytes or its lines alone.
TEST(FramePartsTest, EveryLineEndSeparatesAttributesFromBytesOrLines) {
  struct Case {
    const char* name;
    std::string framing;
  } cases[] = {
      {"CR alone", "<FRAME\rSRC=menu.htm>\r<A\rHREF=x.htm>"},
      {"LF", "<FRAME\nSRC=menu.htm>\n<A\nHREF=x.htm>"},
      {"CR LF", "<FRAME\r\nSRC=menu.htm>\r\n<A\r\nHREF=x.htm>"},
      {"CR LF around the value", "<FRAME SRC=\r\nmenu.htm\r\n><A HREF\r=\rx.htm>"},
      {"LF CR", "<FRAME\n\rSRC=menu.htm><A\n\rHREF=x.htm>\n\r"},
  };
  for (const Case& c : cases) {
    for (const bool lines_only : {false, true}) {
      LinesOnlyFileSystem lines_fs;
      MemoryFileSystem bytes_fs;
      MemoryFileSystem& fs = lines_only ? lines_fs : bytes_fs;
      RecordingWindowSystem ui;
      fs.AddFile("C:\\site\\cadres.htm", c.framing, {2024, 1, 1});
      fs.AddFile("C:\\site\\menu.htm", "", {2024, 1, 1});
      fs.AddFile("C:\\site\\x.htm", "<FRAME SRC=\"menu.htm\">", {2024, 1, 1});
      fs.AddFile("C:\\site\\index.htm", "<A HREF=cadres.htm>", {2024, 1, 1});
      SiteRecord record;
      RecordSite(fs, ui, "C:\\site\\", &record);
      // menu.htm is a part; x.htm, linked to, is not.
      EXPECT_EQ(PartsOf(fs, record),
                (std::map<std::string, std::string>{{"C:\\site\\menu.htm", "C:\\site\\cadres.htm"}}))
          << c.name << (lines_only ? ", lines alone" : ", bytes");
    }
  }
}

// A page that names itself as a frame's source (an empty source, a fragment,
// its own name) is still a page of its own: only another page makes a part.
TEST(FramePartsTest, APageFramingItselfIsNoPart) {
  MemoryFileSystem fs;
  RecordingWindowSystem ui;
  fs.AddFile("C:\\site\\vide.htm", "<IFRAME SRC=\"\"></IFRAME>", {2024, 1, 1});
  fs.AddFile("C:\\site\\ancre.htm", "<IFRAME SRC=\"#haut\"></IFRAME>", {2024, 1, 1});
  fs.AddFile("C:\\site\\club\\soi.htm", "<FRAME SRC=\"soi.htm?x\">", {2024, 1, 1});
  fs.AddFile("C:\\site\\cadres.htm", "<FRAME SRC=\"menu.htm\">", {2024, 1, 1});
  fs.AddFile("C:\\site\\menu.htm", "<FRAME SRC=\"menu.htm\">", {2024, 1, 1});
  SiteRecord record;
  RecordSite(fs, ui, "C:\\site\\", &record);
  std::set<std::string> parts;
  for (const auto& [part, framing] : PartsOf(fs, record)) parts.insert(part);
  EXPECT_EQ(parts, (std::set<std::string>{"C:\\site\\menu.htm"}));
}

// Which pages are parts, and the page each leads to: pages framing only each
// other stay pages of their own; a part framing another makes it a part
// too, led to the page above both; of several framing pages, the first in
// the table's order.
TEST(FramePartsTest, PartsAreReachedFromPagesOfTheirOwn) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> pages;  // name, content
    std::map<std::string, std::string> parts;                // part, the page it leads to
  } cases[] = {
      {"a cycle alone", {{"a.htm", "<FRAME SRC=b.htm>"}, {"b.htm", "<FRAME SRC=a.htm>"}}, {}},
      {"a cycle of three",
       {{"a.htm", "<FRAME SRC=b.htm>"}, {"b.htm", "<FRAME SRC=c.htm>"}, {"c.htm", "<FRAME SRC=a.htm>"}},
       {}},
      {"a cycle framed from outside",
       {{"a.htm", "<FRAME SRC=b.htm>"}, {"b.htm", "<FRAME SRC=a.htm>"}, {"x.htm", "<FRAME SRC=a.htm>"}},
       {{"a.htm", "x.htm"}, {"b.htm", "x.htm"}}},
      {"a cycle one page links to",
       {{"a.htm", "<FRAME SRC=b.htm>"}, {"b.htm", "<FRAME SRC=a.htm>"}, {"x.htm", "<A HREF=a.htm>a</A>"}},
       {{"b.htm", "a.htm"}}},
      {"nested framesets",
       {{"haut.htm", "<FRAME SRC=logo.htm><FRAME SRC=menu.htm>"}, {"index.htm", "<FRAME SRC=haut.htm>"},
        {"logo.htm", ""}, {"menu.htm", ""}},
       {{"haut.htm", "index.htm"}, {"logo.htm", "index.htm"}, {"menu.htm", "index.htm"}}},
      {"two framing pages",
       {{"b.htm", "<FRAME SRC=menu.htm>"}, {"a.htm", "<IFRAME SRC=menu.htm>"}, {"menu.htm", ""}},
       {{"menu.htm", "a.htm"}}},
  };
  for (const Case& c : cases) {
    MemoryFileSystem fs;
    RecordingWindowSystem ui;
    for (const auto& [name, content] : c.pages) fs.AddFile(std::string("C:\\site\\") + name, content, {2024, 1, 1});
    SiteRecord record;
    RecordSite(fs, ui, "C:\\site\\", &record);
    std::map<std::string, std::string> expected;
    for (const auto& [part, framing] : c.parts) expected["C:\\site\\" + part] = "C:\\site\\" + framing;
    EXPECT_EQ(PartsOf(fs, record), expected) << c.name;
  }
}

}  // namespace
}  // namespace quorvo
