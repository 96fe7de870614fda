#include "platform/files.h"

#include <gtest/gtest.h>

#include "platform/program_info.h"
#include "testing/memory_file_system.h"

namespace quorvo {
namespace {

TEST(FilesTest, ExistenceTests) {
  MemoryFileSystem fs;
  fs.AddFile("C:\\site\\plan.htm", "");
  EXPECT_TRUE(FileExists(fs, "C:\\site\\plan.htm"));
  EXPECT_FALSE(FileExists(fs, "C:\\site"));
  EXPECT_FALSE(FileExists(fs, ""));
  EXPECT_FALSE(FileExists(fs, "X:\\nothing.htm"));
  EXPECT_TRUE(DirectoryExists(fs, "C:\\site"));
  EXPECT_TRUE(DirectoryExists(fs, "C:\\site\\"));
  EXPECT_FALSE(DirectoryExists(fs, "C:\\site\\plan.htm"));
  EXPECT_FALSE(DirectoryExists(fs, "\\"));
}

TEST(FilesTest, LeftoverReplacementsAreRemovedAndNothingElse) {
  struct Case {
    const char* name;
    bool replacement;
  } cases[] = {{".all.htm.tmp", true},   {".all.htm.Ab3xYz.tmp", true}, {".all.htm.2.tmp", true},
               {"all.htm", false},       {".all.htm", false},           {".all.htm.tmp.x", false},
               {".all.html.tmp", false}, {".xall.htm.tmp", false},      {".all.htmtmp", false}};
  for (const Case& c : cases) EXPECT_EQ(IsReplacementOf(c.name, "all.htm"), c.replacement) << c.name;

  MemoryFileSystem fs;
  for (const Case& c : cases) fs.AddFile(std::string("C:\\site\\") + c.name, "");
  fs.AddFile("C:\\site\\.news.htm.q.tmp", "");
  fs.AddFile("C:\\site\\sub\\.all.htm.tmp", "");
  RemoveLeftoverReplacements(fs, "C:\\site\\", {"all.htm", "news.htm"});
  EXPECT_EQ(fs.removed(), (std::vector<std::string>{"C:\\site\\.all.htm.2.tmp", "C:\\site\\.all.htm.Ab3xYz.tmp",
                                                    "C:\\site\\.all.htm.tmp", "C:\\site\\.news.htm.q.tmp"}));
}

TEST(ProgramInfoTest, ApplicationTitle) {
  ProgramInfo program;
  program.base_name = "pages";
  program.major = 1;
  program.minor = 2;
  program.revision = 3;
  EXPECT_EQ(ApplicationTitle(program), "pages v1.2.3");
  program.minor = 0;
  program.revision = 38;
  EXPECT_EQ(ApplicationTitle(program), "pages v1.0.38");
}

}  // namespace
}  // namespace quorvo
