/*
 * Checks the existence tests against an in-memory file system, then the title text and window
 * centering, which need no file system.
 */
#include "util/files.h"

#include <gtest/gtest.h>

#include "platform/memory_file_system.h"
#include "util/program_title.h"

namespace quorvo {
namespace {

TEST(FilesTest, ExistenceTests) {
  MemoryFileSystem fs;
  fs.AddFile("C:\\site\\plan.htm", "");
  // Only the file was added, yet its folder must count as a directory below.
  EXPECT_TRUE(FileExists(fs, "C:\\site\\plan.htm"));
  EXPECT_FALSE(FileExists(fs, "C:\\site"));
  EXPECT_FALSE(FileExists(fs, ""));
  EXPECT_FALSE(FileExists(fs, "X:\\nothing.htm"));
  EXPECT_TRUE(DirectoryExists(fs, "C:\\site"));
  EXPECT_TRUE(DirectoryExists(fs, "C:\\site\\"));
  EXPECT_FALSE(DirectoryExists(fs, "C:\\site\\plan.htm"));
  EXPECT_FALSE(DirectoryExists(fs, "\\"));
}

TEST(FilesTest, ApplicationTitleAndCentering) {
  ProgramInfo program;
  program.base_name = "pages";
  program.major = 1;
  program.minor = 2;
  program.revision = 3;
  EXPECT_EQ(ApplicationTitle(program), "pages v1.2.3");
  program.minor = 0;
  program.revision = 38;
  EXPECT_EQ(ApplicationTitle(program), "pages v1.0.38");

  WindowRect window{0, 0, 447, 54};
  CenterOnScreen(&window, 1024, 768);
  // (1024 - 447) / 2 is 288.5, cut to 288; the height gives (768 - 54) / 2 = 357 exactly.
  EXPECT_EQ(window.left, 288);
  EXPECT_EQ(window.top, 357);
  WindowRect huge{0, 0, 2000, 1000};
  CenterOnScreen(&huge, 1000, 800);
  // (1000 - 2000) / 2: the window overhangs both sides equally.
  EXPECT_EQ(huge.left, -500);
}

}  // namespace
}  // namespace quorvo
