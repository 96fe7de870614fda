#include "pages/frame_parts.h"

#include <gtest/gtest.h>

#include "testing/memory_file_system.h"
#include "testing/recording_window_system.h"
#include "walk/walk.h"

namespace quorvo {
namespace {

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
  for (int32_t serial : FindFrameParts(fs, record.pages, "C:\\site\\")) {
    for (int32_t r = 1; r <= record.pages.size(); ++r) {
      if (record.pages.row(r).serial == serial) parts.insert(record.pages.row(r).path);
    }
  }
  EXPECT_EQ(parts, (std::set<std::string>{"C:\\site\\menu.htm", "C:\\site\\pied.htm"}));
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
  for (int32_t serial : FindFrameParts(fs, record.pages, "C:\\site\\")) {
    for (int32_t r = 1; r <= record.pages.size(); ++r) {
      if (record.pages.row(r).serial == serial) parts.insert(record.pages.row(r).path);
    }
  }
  EXPECT_EQ(parts, (std::set<std::string>{"C:\\site\\menu.htm"}));
}

}  // namespace
}  // namespace quorvo
