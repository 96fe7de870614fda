#include "walk/walk.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "platform/real_file_system.h"
#include "testing/memory_file_system.h"
#include "testing/recording_window_system.h"
#include "util/text.h"

namespace quorvo {
namespace {

// A filter passing over the special folders said, and `excluded`.
WalkFilter Skipping(bool images, bool frame, bool java, bool sound, std::string excluded = "") {
  WalkFilter f;
  f.skip_images = images;
  f.skip_frame = frame;
  f.skip_java = java;
  f.skip_sound = sound;
  f.excluded = std::move(excluded);
  return f;
}

class WalkTest : public ::testing::Test {
 protected:
  std::vector<std::string> Run(const WalkFilter& filter, std::string_view root = "C:\\site\\") {
    PageTable table;
    Walk(fs_, ui_, root, filter, &table);
    std::vector<std::string> keys;
    for (int32_t r = 1; r <= table.size(); ++r) keys.push_back(table.row(r).path.substr(8));
    return keys;
  }
  MemoryFileSystem fs_;
  RecordingWindowSystem ui_;
};

TEST_F(WalkTest, FilesAndFoldersAsEachWalkTakesThem) {
  for (const char* page :
       {"page.htm",    "PAGE.HTM",      "page.html",     "index.htm",      "Index2.htm",       "homepage.htm",
        "search.htm",  "recent.htm",    "all.htm",       "Allemagne.htm",  "recently.htm",     ".hidden.htm",
        "notes.txt",   "test\\t.htm",   "Test\\t.htm",   "MonTest\\t.htm", "pagesTEST\\t.htm", "testing\\t.htm",
        ".git\\g.htm", "images\\i.htm", "Images\\i.htm", "cgi-bin\\c.htm", "CGI-BIN\\c.htm",   "a\\cgi-bin\\c.htm"}) {
    fs_.AddFile(std::string("C:\\site\\") + page, "", {2024, 1, 1});
  }
  EXPECT_EQ(Run(CountingFilter()),
            (std::vector<std::string>{"Allemagne.htm", "CGI-BIN\\c.htm", "Images\\i.htm", "Index2.htm", "PAGE.HTM",
                                      "a\\cgi-bin\\c.htm", "all.htm", "cgi-bin\\c.htm", "homepage.htm", "images\\i.htm",
                                      "index.htm", "page.htm", "page.html", "recent.htm", "recently.htm", "search.htm",
                                      "testing\\t.htm"}));
  // images skipped, cgi-bin excluded at any depth; case-different names walked.
  EXPECT_EQ(Run(Skipping(true, false, false, false, "cgi-bin")),
            (std::vector<std::string>{"CGI-BIN\\c.htm", "Images\\i.htm", "PAGE.HTM", "page.htm", "testing\\t.htm"}));
  // The test folders and the dot-names were never even listed.
  for (const std::string& listed : fs_.listed()) {
    EXPECT_FALSE(EndsWithUpper(listed, "TEST")) << listed;
    EXPECT_EQ(listed.find(".git"), std::string::npos) << listed;
  }
}

TEST_F(WalkTest, EditorMetadataIsHiddenLikeDotNames) {
  struct Case {
    const char* name;
    bool hidden;
  } cases[] = {{".git", true},       {"_vti_cnf", true}, {"_VTI_PVT", true}, {"_Vti_x.htm", true}, {"_vti_", true},
               {"a_vti_cnf", false}, {"vti_cnf", false}, {"_vti", false},    {"page.htm", false}};
  for (const Case& c : cases) EXPECT_EQ(IsHiddenName(c.name), c.hidden) << c.name;

  for (const char* page : {"a.htm", "_vti_cnf\\a.htm", "_VTI_PVT\\b.htm", "sub\\_vti_cnf\\c.htm", "_vti_page.htm",
                           "a_vti_cnf\\d.htm", "vti_cnf\\e.htm"}) {
    fs_.AddFile(std::string("C:\\site\\") + page, "", {2024, 1, 1});
  }
  const std::vector<std::string> visible{"a.htm", "a_vti_cnf\\d.htm", "vti_cnf\\e.htm"};
  EXPECT_EQ(Run(CountingFilter()), visible);
  EXPECT_EQ(Run(Skipping(false, false, false, false)), visible);
  for (const std::string& listed : fs_.listed()) {
    EXPECT_EQ(UpperCase(listed).find("\\_VTI_"), std::string::npos) << listed;
  }
}

TEST_F(WalkTest, TheRecordGivesWhatEachWalkWouldFind) {
  for (const char* page :
       {"a.htm", "b.html", "index.htm", "all.htm", "images\\i.htm", "images\\deep\\j.htm", "frame\\f.htm",
        "java\\x\\j.htm", "sound\\s.htm", "cgi-bin\\c.htm", "a\\cgi-bin\\c.htm", "a\\b\\c.htm", "a\\Images\\k.htm",
        "test\\t.htm", ".git\\g.htm", "_vti_cnf\\v.htm", "cgi-bin.htm", "docs\\readme.txt"}) {
    fs_.AddFile(std::string("C:\\site\\") + page, "", {2024, 1, 1});
  }
  fs_.AddDirectory("C:\\site\\empty");
  fs_.AddFile("C:\\site\\locked\\l.htm", "", {2024, 1, 1});
  fs_.FailOn(MemoryFileSystem::Op::kList, "C:\\site\\locked");
  for (const char* root : {"C:\\site\\", "C:\\site"}) {
    SiteRecord record;
    RecordSite(fs_, ui_, root, &record);
    const WalkFilter filters[] = {
        Skipping(true, true, true, true),
        Skipping(false, true, true, true),
        Skipping(false, false, true, true),
        Skipping(false, false, false, true),
        Skipping(false, false, false, false),
        Skipping(true, true, true, true, "cgi-bin"),
        Skipping(false, false, false, false, "cgi-bin"),
        Skipping(false, true, false, true, "cgi-bin"),
    };
    for (size_t i = 0; i < std::size(filters); ++i) {
      const WalkFilter& filter = filters[i];
      RecordingWindowSystem walked, replayed;
      PageTable table;
      Walk(fs_, walked, root, filter, &table);
      std::vector<std::string> from_disk, from_record;
      for (int32_t r = 1; r <= table.size(); ++r) from_disk.push_back(table.row(r).path);
      ShowRecordWalk(record, filter, replayed);
      for (int32_t r : RecordRows(record, filter)) from_record.push_back(record.pages.row(r).path);
      EXPECT_EQ(from_record, from_disk) << root << " " << i;
      EXPECT_EQ(replayed.Texts(RecordingWindowSystem::Event::kStatus),
                walked.Texts(RecordingWindowSystem::Event::kStatus))
          << root << " " << i;
    }
  }
}

// The feed, the sitemap and its parts are the run's own files in the base
// folder: no walk under the settings takes them, whatever their names.
TEST_F(WalkTest, TheRunsOwnFilesAreNotPages) {
  for (const char* page : {"a.htm", "nouveau.htm", "flux.htm", "plan.htm", "plan1.htm", "PLAN2.HTM", "plan01.htm",
                           "sub\\plan1.htm", "sub\\flux.htm"}) {
    fs_.AddFile(std::string("C:\\site\\") + page, "", {2024, 1, 1});
  }
  SiteSettings s;
  s.NEWS = "nouveau.htm";
  s.ALL = "tout.htm";
  s.SEARCH = "cherche.htm";
  s.FLUX = "flux.htm";
  s.PLAN = "plan.htm";
  s.IMAGES = s.JAVA = s.SOUND = "1";
  const WalkFilter filter = FilterOfSettings(s, "C:\\site\\");
  const std::vector<std::string> expected = {"a.htm", "nouveau.htm", "plan01.htm", "sub\\flux.htm", "sub\\plan1.htm"};
  for (const char* root : {"C:\\site\\", "C:\\site"}) {
    EXPECT_EQ(Run(filter, root), expected) << root;
    SiteRecord record;
    RecordSite(fs_, ui_, root, &record);
    std::vector<std::string> from_record;
    for (int32_t r : RecordRows(record, filter)) from_record.push_back(record.pages.row(r).path.substr(8));
    EXPECT_EQ(from_record, expected) << root;
  }
}

// What a watcher of the walk is told: each folder's pages as it is listed,
// then the row of each, which is where the table holds that page; with
// folders listed ahead too. And, of each page, whether a filtered walk takes
// it, as RecordRows says.
TEST_F(WalkTest, AWatcherIsToldEachFoldersPagesAndTheirRows) {
  // Folders whose keys put their pages among the base folder's, "d1" after
  // "d10", and names the filters leave out.
  for (const char* page : {"z.htm", "a.htm", "index.htm", "d1\\p.htm", "d10\\p.htm", "d10\\q.htm", "images\\i.htm",
                           "m\\n\\deep.htm", "mTEST\\t.htm", "flux.htm", "b.html"}) {
    fs_.AddFile(std::string("C:\\site\\") + page, "", {2024, 1, 1});
  }
  class Watcher : public WalkWatcher {
   public:
    void Listed(std::string_view dir, std::span<const PageRow> rows, size_t first) override {
      EXPECT_EQ(first, paths.size()) << dir;
      for (const PageRow& row : rows) {
        EXPECT_EQ(row.path.substr(0, dir.size()), dir);
        paths.push_back(row.path);
        dirs.emplace_back(dir);
      }
    }
    void Placed(std::span<const int32_t> row_of) override { rows.assign(row_of.begin(), row_of.end()); }
    std::vector<std::string> paths;
    std::vector<std::string> dirs;
    std::vector<int32_t> rows;
  };
  SiteSettings s;
  s.FLUX = "flux.htm";
  s.IMAGES = "0";
  WalkFilter today = FilterOfSettings(s, "C:\\site\\");
  today.today = true;
  const struct {
    const char* name;
    WalkFilter filter;
  } filters[] = {
      {"counting", CountingFilter()},
      {"the settings'", FilterOfSettings(s, "C:\\site\\")},
      {"every folder, one excluded", Skipping(false, false, false, false, "d10")},
      {"today's", today},
  };
  for (const int listers : {1, 8}) {
    fs_.set_concurrent_reads(listers);
    Threads threads(listers);
    Watcher watcher;
    SiteRecord record;
    RecordSite(fs_, ui_, "C:\\site\\", &record, 0, &threads, listers, &watcher);
    ASSERT_EQ(watcher.paths.size(), 10u) << listers;
    ASSERT_EQ(watcher.rows.size(), watcher.paths.size()) << listers;
    std::vector<int32_t> sorted = watcher.rows;
    std::sort(sorted.begin(), sorted.end());
    for (size_t k = 0; k < sorted.size(); ++k) EXPECT_EQ(sorted[k], static_cast<int32_t>(k) + 1) << listers;
    EXPECT_NE(sorted, watcher.rows) << "the walk's order is the key order: nothing moved";
    for (size_t k = 0; k < watcher.paths.size(); ++k) {
      EXPECT_EQ(record.pages.row(watcher.rows[k]).path, watcher.paths[k]) << listers;
    }
    for (const auto& f : filters) {
      const std::vector<int32_t> taken = RecordRows(record, f.filter);
      for (size_t k = 0; k < watcher.paths.size(); ++k) {
        const std::string& path = watcher.paths[k];
        const bool in_rows = std::find(taken.begin(), taken.end(), watcher.rows[k]) != taken.end();
        EXPECT_EQ(WalkTakes(f.filter, "C:\\site\\", watcher.dirs[k], path.substr(watcher.dirs[k].size())), in_rows)
            << f.name << " " << path;
      }
    }
  }
}

// A site kept today (ACTUEL=1): .html pages and every name, but in the base
// folder the run's own files and the home pages; the names the usual walk
// leaves out are counted, the run's own pages not among them.
TEST_F(WalkTest, TodaysSitesListEveryNameButTheRunsFilesAndTheHomePage) {
  for (const char* page : {"a.htm", "b.html", "index.htm", "INDEX.HTML", "indexjjt.htm", "allergies.htm", "all.htm",
                           "recent.htm", "flux.htm", "club\\index.htm", "club\\agenda.HTML", "club\\all.htm",
                           "images\\i.html", "notes.txt"}) {
    fs_.AddFile(std::string("C:\\site\\") + page, "", {2024, 1, 1});
  }
  SiteSettings s;
  s.NEWS = "recent.htm";
  s.ALL = "all.htm";
  s.SEARCH = "search.htm";
  s.FLUX = "flux.htm";
  s.IMAGES = "0";
  s.JAVA = s.SOUND = "1";
  SiteRecord record;
  RecordSite(fs_, ui_, "C:\\site\\", &record);
  struct Case {
    const char* actuel;
    std::vector<std::string> listed;
    int64_t html, prefixed;
  } cases[] = {
      {"", {"a.htm"}, 3, 5},
      {"0", {"a.htm"}, 3, 5},
      {"1",
       {"a.htm", "allergies.htm", "b.html", "club\\agenda.HTML", "club\\all.htm", "club\\index.htm", "indexjjt.htm"},
       0,
       0},
  };
  for (const Case& c : cases) {
    s.ACTUEL = c.actuel;
    const WalkFilter filter = FilterOfSettings(s, "C:\\site\\");
    EXPECT_EQ(Run(filter), c.listed) << "ACTUEL=" << c.actuel;
    std::vector<std::string> from_record;
    for (int32_t r : RecordRows(record, filter)) from_record.push_back(record.pages.row(r).path.substr(8));
    EXPECT_EQ(from_record, c.listed) << "ACTUEL=" << c.actuel;
    const LeftOutByName left_out = CountLeftOut(record, filter);
    EXPECT_EQ(left_out.html, c.html) << "ACTUEL=" << c.actuel;
    EXPECT_EQ(left_out.prefixed, c.prefixed) << "ACTUEL=" << c.actuel;
  }
}

// The count of pages left out for their names agrees with the lists: a page
// of the owner's under the name of the feed or of a sitemap part is no file
// of ours, so a walk that leaves it out for its name counts it; the files
// the program wrote and its three pages are never counted.
TEST_F(WalkTest, TheOwnersPagesUnderOutputNamesAreCountedAsTheListsLeaveThem) {
  for (const char* page :
       {"a.htm", "b.html", "plan1.html", "plan2.html", "plan.html", "allnews.htm", "recent.htm", "sub\\plan3.html"}) {
    fs_.AddFile(std::string("C:\\site\\") + page, "", {2024, 1, 1});
  }
  SiteSettings s;
  s.NEWS = "recent.htm";
  s.ALL = "all.htm";
  s.SEARCH = "search.htm";
  s.FLUX = "allnews.htm";
  s.PLAN = "plan.html";
  SiteRecord record;
  RecordSite(fs_, ui_, "C:\\site\\", &record);
  // Of ours: the sitemap and its second part.
  const std::set<std::string> ours = {"C:\\site\\plan.html", "C:\\site\\plan2.html"};
  struct Case {
    const char* actuel;
    std::vector<std::string> listed;
    int64_t html, prefixed;
  } cases[] = {
      {"0", {"a.htm"}, 3, 1},  // b.html, plan1.html, sub\plan3.html; allnews.htm
      {"1", {"a.htm", "allnews.htm", "b.html", "plan1.html", "sub\\plan3.html"}, 0, 0},
  };
  for (const Case& c : cases) {
    s.ACTUEL = c.actuel;
    WalkFilter filter = FilterOfSettings(s, "C:\\site\\");
    filter.is_own = [&](const std::string& path, OutputKind) { return ours.contains(path); };
    std::vector<std::string> from_record;
    for (int32_t r : RecordRows(record, filter)) from_record.push_back(record.pages.row(r).path.substr(8));
    EXPECT_EQ(from_record, c.listed) << "ACTUEL=" << c.actuel;
    const LeftOutByName left_out = CountLeftOut(record, filter);
    EXPECT_EQ(left_out.html, c.html) << "ACTUEL=" << c.actuel;
    EXPECT_EQ(left_out.prefixed, c.prefixed) << "ACTUEL=" << c.actuel;
  }
}

// The run's filter takes each boolean from its own setting, each read as
// one or not; PERSO is passed over only while ACTIF reads as one.
TEST(FilterOfSettingsTest, EachSettingSetsItsOwnRule) {
  struct Case {
    const char *images, *frame, *java, *sound, *perso, *actif, *actuel;
    bool skip_images, skip_frame, skip_java, skip_sound;
    const char* excluded;
    bool today;
  } cases[] = {
      {"1", "0", "0", "0", "cgi-bin", "0", "", false, true, true, true, "", false},
      {"0", "1", "0", "0", "cgi-bin", "1", "0", true, false, true, true, "cgi-bin", false},
      {"0", "0", "1", "0", "", "1", "1", true, true, false, true, "", true},
      {"0", "0", "0", "1", "perso", "", "1", true, true, true, false, "", true},
      {"01", "+1", "1.0", " 1 ", "x", " 1", "01", false, false, false, false, "x", true},
      {"", "oui", "1a", "2", "x", "2", "oui", true, true, true, true, "", false},
  };
  for (const Case& c : cases) {
    SiteSettings s;
    s.IMAGES = c.images;
    s.FRAME = c.frame;
    s.JAVA = c.java;
    s.SOUND = c.sound;
    s.PERSO = c.perso;
    s.ACTIF = c.actif;
    s.ACTUEL = c.actuel;
    const std::string name = std::string(c.images) + "/" + c.frame + "/" + c.java + "/" + c.sound + "/" + c.perso +
                             "/" + c.actif + "/" + c.actuel;
    const WalkFilter f = FilterOfSettings(s, "C:\\site\\");
    EXPECT_EQ(f.skip_images, c.skip_images) << name;
    EXPECT_EQ(f.skip_frame, c.skip_frame) << name;
    EXPECT_EQ(f.skip_java, c.skip_java) << name;
    EXPECT_EQ(f.skip_sound, c.skip_sound) << name;
    EXPECT_EQ(f.excluded, c.excluded) << name;
    EXPECT_EQ(f.today, c.today) << name;
    EXPECT_FALSE(f.counting) << name;
    EXPECT_FALSE(f.every_page_name) << name;
    EXPECT_EQ(f.own_folder, "C:\\site\\") << name;
  }
}

// The filter's folder rules as the walk meets them: the special names in
// their own letter case, the excluded name whatever its depth.
TEST(FilterOfSettingsTest, TheFolderRulesTakeTheNamesTheSettingsSay) {
  SiteSettings s;
  s.IMAGES = "1";
  s.FRAME = "0";
  s.JAVA = "1";
  s.SOUND = "0";
  s.PERSO = "perso";
  s.ACTIF = "1";
  const WalkFilter f = FilterOfSettings(s, "C:\\site\\");
  struct Case {
    const char* name;
    bool taken;
  } cases[] = {{"images", true}, {"frame", false}, {"java", true},  {"sound", false},
               {"perso", false}, {"Frame", true},  {"Perso", true}, {"other", true}};
  for (const Case& c : cases) EXPECT_EQ(f.TakesFolder(c.name), c.taken) << c.name;
  EXPECT_FALSE(f.TakesFile("page.HTML"));
}

TEST_F(WalkTest, ShowsEachFolderAndTheSameKeysWithOrWithoutBackslash) {
  fs_.AddFile("C:\\site\\a.htm", "", {2024, 1, 1});
  fs_.AddFile("C:\\site\\voyages\\rome.htm", "", {2024, 1, 2});
  fs_.AddFile("C:\\site\\voyages\\2024\\x.htm", "", {2024, 1, 3});
  fs_.AddFile("C:\\site\\b\\y.htm", "", {2024, 1, 4});
  std::vector<std::string> with = Run(CountingFilter(), "C:\\site\\");
  // Read before the next walk, which shows its folders in the same recorder. A parent comes before
  // its subfolders, and b before voyages though it was added last.
  EXPECT_EQ(ui_.Texts(RecordingWindowSystem::Event::kStatus),
            (std::vector<std::string>{ShownPath("C:\\site\\"), ShownPath("C:\\site\\b"), ShownPath("C:\\site\\voyages"),
                                      ShownPath("C:\\site\\voyages\\2024")}));
  EXPECT_EQ(Run(CountingFilter(), "C:\\site"), with);
  PageTable table;
  Walk(fs_, ui_, "C:\\site", CountingFilter(), &table);
  // The keys sort as a.htm, b\y.htm, voyages\2024\x.htm, voyages\rome.htm, with the digit 2 before
  // the letter r, so row 4 is rome.htm.
  EXPECT_EQ(*table.row(4).modified, (DateTime{2024, 1, 2}));
}

TEST_F(WalkTest, PassesOverWhatItCannotReadWithAWarning) {
  fs_.AddFile("C:\\site\\ok.htm", "", {2024, 1, 1});
  fs_.AddFile("C:\\site\\locked\\x.htm", "");
  fs_.AddFile("C:\\site\\nodate.htm", "");
  fs_.AddOther("C:\\site\\fifo.htm");
  fs_.AddOther("C:\\site\\socket");
  fs_.FailOn(MemoryFileSystem::Op::kList, "C:\\site\\locked");
  fs_.FailOn(MemoryFileSystem::Op::kInfo, "C:\\site\\nodate.htm");
  EXPECT_EQ(Run(CountingFilter()), (std::vector<std::string>{"ok.htm"}));
  // One warning each for the locked folder, the page without info and the FIFO named as a page.
  // The socket has no page name and is passed over silently.
  EXPECT_EQ(ui_.Texts(RecordingWindowSystem::Event::kWarning).size(), 3u);
}

TEST_F(WalkTest, DeepTreesWalkWithoutRecursion) {
  std::string dir = "C:\\site";
  for (int i = 0; i < 3000; ++i) dir += "\\d";
  fs_.AddFile(dir + "\\deep.htm", "", {2024, 1, 1});
  PageTable table;
  Walk(fs_, ui_, "C:\\site\\", CountingFilter(), &table);
  ASSERT_EQ(table.size(), 1);
  EXPECT_EQ(table.row(1).path, dir + "\\deep.htm");
}

TEST_F(WalkTest, EveryPageOnceInKeyOrderWhateverTheNames) {
  // Folder names that begin other names, followed by characters below and
  // above the "\\" of a path, at several depths.
  const std::vector<std::string> parts = {"d", "d1", "d10", "d-x", "d.x", "d1 b", "e", "\xE9", "\x8C"};
  // A fixed seed, so that a failure comes back on the next run.
  std::mt19937 rng(11);
  // A set, because two draws may give the same page.
  std::set<std::string> pages;
  for (int i = 0; i < 400; ++i) {
    std::string path;
    for (int depth = static_cast<int>(rng() % 4); depth > 0; --depth) path += parts[rng() % parts.size()] + "\\";
    path += parts[rng() % parts.size()] + (rng() % 2 == 0 ? ".htm" : ".html");
    pages.insert(path);
  }
  for (const std::string& page : pages) fs_.AddFile("C:\\site\\" + page, "", {2024, 1, 1});
  std::vector<std::string> expected(pages.begin(), pages.end());
  // The whole key decides, not one name after another: d-x\e.htm comes before d\e.htm, since the
  // hyphen (0x2D) is below the backslash (0x5C). A walk that finished folder d before d-x would
  // fail.
  std::sort(expected.begin(), expected.end(),
            [](const std::string& a, const std::string& b) { return CompareCodeValue(a, b) < 0; });
  EXPECT_EQ(Run(CountingFilter()), expected);
}

TEST_F(WalkTest, MissingRootGivesAnEmptyTable) { EXPECT_TRUE(Run(CountingFilter(), "C:\\nothing\\").empty()); }

#ifndef _WIN32
// The POSIX file system's links, FIFOs and rights, on a real disk.

// Links on a real disk: 17 levels where each folder holds two links to the
// next, and a link back to the top. Each folder is walked once.
TEST(WalkLinksTest, EachFolderIsWalkedOnceWhateverPathReachesIt) {
  char tmpl[] = "/tmp/quorvo-links-XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::string host = tmpl;
  for (int level = 0; level <= 17; ++level) {
    const std::string dir = host + "/l" + std::to_string(level);
    ASSERT_EQ(::mkdir(dir.c_str(), 0755), 0);
    if (level > 0) {
      const std::string target = "../l" + std::to_string(level);
      const std::string from = host + "/l" + std::to_string(level - 1);
      // Two links at each level double the paths: 2^17, or 131072, lead from l0 to l17, though
      // there are only 18 folders below the root.
      ASSERT_EQ(::symlink(target.c_str(), (from + "/a").c_str()), 0);
      ASSERT_EQ(::symlink(target.c_str(), (from + "/b").c_str()), 0);
    }
  }
  std::ofstream(host + "/l17/page.htm") << "<title>x</title>";
  std::ofstream(host + "/top.htm") << "<title>y</title>";
  ASSERT_EQ(::symlink("..", (host + "/l17/up").c_str()), 0);
  RealFileSystem fs;
  RecordingWindowSystem ui;
  PageTable table;
  Walk(fs, ui, host + "\\", CountingFilter(), &table);
  // Removed before the checks, since a failed ASSERT leaves the test at once and the tree would
  // stay behind.
  std::system(("rm -rf '" + host + "'").c_str());
  ASSERT_EQ(table.size(), 2);
  // l0 sorts before the other folders and a before b, so page.htm is reached through l0 and 17
  // links named a. l1 to l17 have then been walked when their own names come up under the root,
  // and give no second row.
  EXPECT_EQ(table.row(1).path, host + "\\l0\\a\\a\\a\\a\\a\\a\\a\\a\\a\\a\\a\\a\\a\\a\\a\\a\\a\\page.htm");
  EXPECT_EQ(table.row(2).path, host + "\\top.htm");
}

// The real file system, listing as many folders at once as a test says, and
// counting the folders listed by other threads than the walk's.
class ListingFileSystem : public RealFileSystem {
 public:
  explicit ListingFileSystem(int at_once) : at_once_(at_once) {}
  int ConcurrentReads() const override { return at_once_; }
  bool ListDirectoryWithInfo(std::string_view path, std::vector<DirEntry>* entries, std::vector<std::string>* warnings,
                             std::string* err, bool* limited, const NameTest* wants_info) override {
    if (std::this_thread::get_id() != walker_) {
      {
        std::lock_guard lock(mutex_);
        ++listed_elsewhere;
      }
      listed_.notify_all();
    } else if (at_once_ > 1 && walker_listed_++ > 0) {
      // Past the root, whose subfolders are then asked ahead, the walk's own
      // listings wait for one listed elsewhere: the test walks both ways
      // however busy the machine is.
      std::unique_lock lock(mutex_);
      listed_.wait(lock, [this] { return listed_elsewhere > 0; });
    }
    return RealFileSystem::ListDirectoryWithInfo(path, entries, warnings, err, limited, wants_info);
  }
  int listed_elsewhere = 0;  // under mutex_ while the walk runs

 private:
  int at_once_;
  // The thread that constructs the object counts as the walk's, so construct it on the thread that
  // will walk.
  std::thread::id walker_ = std::this_thread::get_id();
  // Touched only by the walk's own thread, hence without the mutex.
  int walker_listed_ = 0;
  std::mutex mutex_;
  std::condition_variable listed_;
};

// A tree of some hundreds of folders, wide and deep, with what the walk warns
// of: links to a folder walked already and to a parent, a name the system
// cannot take, a FIFO and a dangling link named as pages, a folder that
// cannot be read (unless the test runs as root, whom nothing stops). Walked
// with folders listed ahead by other threads, it gives what a walk listing
// one folder at a time gives: the same table, folders shown, warnings in the
// same order.
TEST(WalkAheadTest, ListingFoldersAheadChangesNothingTheWalkTells) {
  char tmpl[] = "/tmp/quorvo-ahead-XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const std::string host = tmpl;
  unsigned seed = 7;
  // The same tree on each run. Unsigned arithmetic wraps without error, and the upper bits are
  // used because the low bits of such a generator repeat quickly.
  const auto next = [&seed](unsigned n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  std::vector<std::string> dirs = {host};
  for (int i = 0; i < 400; ++i) {
    // The parent is drawn from the folders made so far, which gives both wide and deep branches.
    // dirs[0] is the root, so dirs[5] is d4.
    const std::string dir = dirs[next(static_cast<unsigned>(dirs.size()))] + "/d" + std::to_string(i);
    ASSERT_EQ(::mkdir(dir.c_str(), 0755), 0);
    dirs.push_back(dir);
    for (unsigned p = next(6); p > 0; --p) std::ofstream(dir + "/p" + std::to_string(p) + ".htm") << "<title>x</title>";
  }
  ASSERT_EQ(::symlink(dirs[5].c_str(), (dirs[300] + "/again").c_str()), 0);
  ASSERT_EQ(::symlink("..", (dirs[200] + "/up").c_str()), 0);
  std::ofstream(dirs[100] + "/bad\xff.htm") << "x";
  ASSERT_EQ(::mkfifo((dirs[120] + "/fifo.htm").c_str(), 0644), 0);
  ASSERT_EQ(::symlink("nowhere", (dirs[140] + "/gone.htm").c_str()), 0);
  // Closed last: a user other than root could make nothing more in this folder or below it.
  ASSERT_EQ(::chmod(dirs[160].c_str(), 0), 0);

  struct Seen {
    SiteRecord record;
    RecordingWindowSystem ui;
  };
  const auto walk = [&](ListingFileSystem& fs, Seen* seen) {
    Threads threads(fs.ConcurrentReads());
    RecordSite(fs, seen->ui, host + "\\", &seen->record, 0, &threads, fs.ConcurrentReads());
  };
  ListingFileSystem alone(1);
  ListingFileSystem ahead(8);
  Seen one;
  Seen many;
  walk(alone, &one);
  walk(ahead, &many);
  // The closed folder gets its rights back first, or rm could not look into it.
  std::system(("chmod -R u+rwx '" + host + "'; rm -rf '" + host + "'").c_str());

  // These two show that the walks really differed in how they listed; otherwise equal results
  // would prove nothing.
  EXPECT_EQ(alone.listed_elsewhere, 0);
  EXPECT_GT(ahead.listed_elsewhere, 0);
  ASSERT_GT(one.record.pages.size(), 500);
  // An ASSERT, because the loop reads the same row numbers from both tables.
  ASSERT_EQ(many.record.pages.size(), one.record.pages.size());
  for (int32_t r = 1; r <= one.record.pages.size(); ++r) {
    const PageRow& a = one.record.pages.row(r);
    const PageRow& b = many.record.pages.row(r);
    EXPECT_EQ(a.path, b.path);
    EXPECT_EQ(a.modified, b.modified) << a.path;
    EXPECT_EQ(a.identity, b.identity) << a.path;
  }
  EXPECT_EQ(one.record.folders, many.record.folders);
  EXPECT_EQ(one.record.unreadable, many.record.unreadable);
  EXPECT_EQ(one.ui.Texts(RecordingWindowSystem::Event::kStatus), many.ui.Texts(RecordingWindowSystem::Event::kStatus));
  const auto warnings = one.ui.Texts(RecordingWindowSystem::Event::kWarning);
  EXPECT_EQ(warnings, many.ui.Texts(RecordingWindowSystem::Event::kWarning));
  // Five things warn for any user: the two links to walked folders, the bad name, the FIFO and the
  // dangling link. The closed folder adds a sixth unless root runs the test.
  EXPECT_GE(warnings.size(), ::geteuid() == 0 ? 5u : 6u);
}
#endif

}  // namespace
}  // namespace quorvo
