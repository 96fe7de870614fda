/*
 * Checks the existence tests, the recognition and removal of leftover replacement files and the
 * rename-at-close fallback against an in-memory file system. Two further tests feed fixed input to
 * VolumesOf and ApplicationTitle and compare the whole result. The order of the expected lists
 * counts, since vectors are compared element by element.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include "platform/program_info.h"
#include "platform/volumes.h"
#include "testing/memory_file_system.h"

namespace quorvo {
namespace {

// AddFile brings the parent folder into being too, which is why "C:\site" can be tested as a
// directory without being added.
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
  // The table serves twice: its names are first matched alone, then become files in the folder to
  // be cleaned.
  struct Case {
    const char* name;
    bool replacement;
  } cases[] = {// What the program writes, and nothing else: site files that merely look alike stay.
               {".all.htm.Ab3xYz.tmp", true},
               {".all.htm.000001.tmp", true},
               {".all.htm.tmp", false},
               {".all.htm.2.tmp", false},
               {".all.htm.old.tmp", false},
               {".all.htm.Ab3xY!.tmp", false},
               {".all.htm.Ab3xYzz.tmp", false},
               {"all.htm", false},
               {".all.htm", false},
               {".all.htm.Ab3xYz.tmp.x", false},
               {".all.html.Ab3xYz.tmp", false},
               {".xall.htm.Ab3xYz.tmp", false}};
  for (const Case& c : cases) EXPECT_EQ(IsReplacementOf(c.name, "all.htm"), c.replacement) << c.name;
  EXPECT_TRUE(IsReplacementOf(ReplacementName("all.htm", "Q1w2E3"), "all.htm"));

  MemoryFileSystem fs;
  for (const Case& c : cases) fs.AddFile(std::string("C:\\site\\") + c.name, "");
  fs.AddFile("C:\\site\\.news.htm.q1w2e3.tmp", "");
  // Has a fitting name but lies in a subfolder, which the removal does not enter.
  fs.AddFile("C:\\site\\sub\\.all.htm.Ab3xYz.tmp", "");
  RemoveLeftoverReplacements(fs, "C:\\site\\", {"all.htm", "news.htm"});
  EXPECT_EQ(fs.removed(), (std::vector<std::string>{"C:\\site\\.all.htm.000001.tmp", "C:\\site\\.all.htm.Ab3xYz.tmp",
                                                    "C:\\site\\.news.htm.q1w2e3.tmp"}));
}

// Where a file system has no writing in place of its own, the file is
// written beside and renamed at Close: no file beside it is left, and a
// failed rename leaves the old file.
TEST(FilesTest, WritingInPlaceWithoutItsOwnFormRenamesAtClose) {
  // Calls the base class form by name, so that the test runs FileSystem::CreateInPlace and the
  // writer it returns, whatever MemoryFileSystem does itself.
  struct Plain : MemoryFileSystem {
    std::unique_ptr<LineWriter> CreateInPlace(std::string_view path, std::string* err, Access access) override {
      return FileSystem::CreateInPlace(path, err, access);
    }
  };
  for (const bool rename_fails : {false, true}) {
    Plain fs;
    fs.AddFile("C:\\d\\a.js", "old");
    if (rename_fails) fs.FailOn(MemoryFileSystem::Op::kRename, "C:\\d\\a.js");
    std::string err;
    auto out = fs.CreateInPlace("C:\\d\\a.js", &err, Access::kUsual);
    ASSERT_TRUE(out) << err;
    out->WriteLine("new");
    EXPECT_EQ(fs.Content("C:\\d\\a.js"), "old");
    EXPECT_EQ(out->Close(&err), !rename_fails);
    EXPECT_EQ(fs.Content("C:\\d\\a.js"), rename_fails ? "old" : "new\r\n");
    // The exact path list shows that the dot-file is gone after the failed rename as well as after
    // the good one.
    EXPECT_EQ(fs.Paths(), (std::vector<std::string>{"C:", "C:\\d", "C:\\d\\a.js"}));
    EXPECT_TRUE(fs.SyncFile("C:\\d\\a.js", &err));
  }
}

TEST(VolumesTest, HomeDisksAndSharesNotThePseudoFileSystems) {
  // The escapes are literal text in the table: \303\251 stands for the two UTF-8 bytes C3 A9 and
  // \040 for a space, as the expected path shows.
  const char* table =
      "/dev/sda2 / ext4 rw 0 0\n"
      "proc /proc proc rw 0 0\n"
      "sysfs /sys sysfs rw 0 0\n"
      "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n"
      "tmpfs /run tmpfs rw 0 0\n"
      "tmpfs /tmp tmpfs rw 0 0\n"
      "/dev/sda1 /boot/efi vfat rw 0 0\n"
      "/dev/loop3 /snap/core/1 squashfs ro 0 0\n"
      "/dev/sdb1 /media/ana/Cl\\303\\251\\040USB vfat rw 0 0\n"
      "nas:/sites /mnt/nas nfs4 rw 0 0\n"
      "//srv/partage /mnt/partage cifs rw 0 0\n"
      "ana@hote: /home/ana/distant fuse.sshfs rw 0 0\n"
      "/dev/sda3 /home ext4 rw 0 0\n";
  // The home folder comes right after "/" although it is no mount point in the table; the rest
  // keep the table's order.
  EXPECT_EQ(VolumesOf(table, "/home/ana"),
            (std::vector<std::string>{"/", "/home/ana", "/media/ana/Cl\xC3\xA9 USB", "/mnt/nas", "/mnt/partage",
                                      "/home/ana/distant", "/home"}));
}

TEST(ProgramInfoTest, ApplicationTitle) {
  ProgramInfo program;
  program.base_name = "pages";
  program.major = 1;
  program.minor = 2;
  program.revision = 3;
  EXPECT_EQ(ApplicationTitle(program), "pages v1.2.3");
  // A zero in the middle is still written out.
  program.minor = 0;
  program.revision = 38;
  EXPECT_EQ(ApplicationTitle(program), "pages v1.0.38");
}

}  // namespace
}  // namespace quorvo
