#include "walk/git_dates.h"

#include <gtest/gtest.h>

#include "platform/clock.h"
#include "testing/memory_file_system.h"
#include "testing/memory_programs.h"
#include "testing/recording_window_system.h"

namespace quorvo {
namespace {

using namespace std::string_literals;

class GitDatesTest : public ::testing::Test {
 protected:
  GitDatesTest() {
    for (const char* page : {"a.htm", "b.htm", "sub\\c.html", "sub\\d.htm", "new.htm"}) {
      fs_.AddFile("C:\\site\\"s + page, "", {2026, 12, 30, 8, 0, 0});
    }
    RecordSite(fs_, ui_, "C:\\site\\", &record_);
  }
  const PageRow& Row(const std::string& name) { return record_.pages.row(FindRow(record_.pages, "C:\\site\\" + name)); }

  MemoryFileSystem fs_;
  RecordingWindowSystem ui_;
  MemoryPrograms programs_;
  SiteRecord record_;
};

// Newest commit first: a page takes its last commit's time, unless the tree
// holds changes of it not committed; a page never committed keeps its date.
TEST_F(GitDatesTest, EachPageTakesItsLastCommitUnlessItChangedSince) {
  programs_.Answer("git", "log",
                   "\x01" "1700000000\0\nsub/c.html\0a.htm\0\x01" "1500000000\0\na.htm\0b.htm\0sub/d.htm\0"s);
  programs_.Answer("git", "diff", "b.htm\0"s);
  const GitDating dating = DateFromGit(programs_, "/srv/site", &record_);
  EXPECT_TRUE(dating.used);
  EXPECT_EQ(dating.warning, "");
  EXPECT_EQ(dating.dated, 3);
  EXPECT_EQ(dating.changed, 1);
  EXPECT_EQ(Row("a.htm").modified_ns, 1700000000'000'000'000);
  EXPECT_EQ(*Row("a.htm").modified, LocalDateTime(1700000000));
  EXPECT_EQ(Row("sub\\c.html").modified_ns, 1700000000'000'000'000);
  EXPECT_EQ(Row("sub\\d.htm").modified_ns, 1500000000'000'000'000);
  EXPECT_EQ(*Row("b.htm").modified, (DateTime{2026, 12, 30, 8, 0, 0}));
  EXPECT_EQ(*Row("new.htm").modified, (DateTime{2026, 12, 30, 8, 0, 0}));
}

// Git is run on the folder given, never through a shell: the folder after
// -C, no lock taken, the GIT_ variables of the environment left out, the
// paths after "--".
TEST_F(GitDatesTest, GitRunsOnTheFolderWithFixedArguments) {
  programs_.Answer("git", "log", "");
  programs_.Answer("git", "diff", "");
  DateFromGit(programs_, "-site", &record_);
  ASSERT_EQ(programs_.calls().size(), 2u);
  for (const MemoryPrograms::Call& call : programs_.calls()) {
    EXPECT_EQ(call.program, "git");
    ASSERT_GE(call.arguments.size(), 3u);
    EXPECT_EQ(call.arguments[0], "-C");
    EXPECT_EQ(call.arguments[1], "-site");
    EXPECT_EQ(call.arguments[2], "--no-optional-locks");
    EXPECT_EQ(call.cleared_prefixes, (std::vector<std::string>{"GIT_"}));
  }
  for (const MemoryPrograms::Call& call : programs_.calls()) {
    EXPECT_EQ(call.arguments.back(), ".");
    EXPECT_EQ(call.arguments[call.arguments.size() - 2], "--");
  }
}

// Without git, a warning; outside a work tree, none: the files' dates.
TEST_F(GitDatesTest, WithoutGitOrAWorkTreeTheFilesDatesStay) {
  struct Case {
    const char* name;
    bool has_git;
    const char* cannot_start;  // why git, there, cannot be started; null: it can
    const char* warning;
    bool not_a_work_tree;
  } cases[] = {
      {"no git", false, nullptr, "Dates de git non lues (git introuvable) ; les pages gardent la date de leur fichier",
       false},
      {"no work tree", true, nullptr, "", true},
      {"git there, no file descriptor left", true, "Trop de fichiers ouverts",
       "Dates de git non lues (git n'a pas pu \xEAtre lanc\xE9 : Trop de fichiers ouverts) ; les pages gardent la "
       "date de leur fichier",
       false},
  };
  for (const Case& c : cases) {
    MemoryPrograms programs;
    if (c.has_git) programs.Answer("git", "log", "", 128);
    if (c.cannot_start != nullptr) programs.CannotStart("git", c.cannot_start);
    SiteRecord record = record_;
    const GitDating dating = DateFromGit(programs, "/srv/site", &record);
    EXPECT_FALSE(dating.used) << c.name;
    EXPECT_EQ(dating.warning, c.warning) << c.name;
    EXPECT_EQ(dating.not_a_work_tree, c.not_a_work_tree) << c.name;
    EXPECT_EQ(*record.pages.row(1).modified, (DateTime{2026, 12, 30, 8, 0, 0})) << c.name;
  }
}

}  // namespace
}  // namespace quorvo
