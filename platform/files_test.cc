#include "platform/files.h"

#include <gtest/gtest.h>

#include "testing/memory_file_system.h"
#include "platform/program_info.h"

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
