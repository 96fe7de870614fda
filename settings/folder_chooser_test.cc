/*
 * Runs the chooser against a file system in memory, with no widget. Each test builds its own
 * chooser after the folders and failures are in place, because the constructor already lists the
 * current directory. The checks follow three things through each move: the listed directory, the
 * chosen path and whether "Ok" is enabled.
 */
#include "settings/folder_chooser.h"

#include <gtest/gtest.h>

#include "testing/memory_file_system.h"

namespace quorvo {
namespace {

class FolderChooserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The parents come into being with the leaf; "voyages" lies two levels below "ana" and must
    // not show in its list.
    fs_.AddDirectory("/home/ana/site/voyages");
    // A name with a leading dot, which the list has to leave out.
    fs_.AddDirectory("/home/ana/.cache");
    fs_.AddDirectory("/home/ana/notes");
    fs_.AddDirectory("/mnt/usb/photos");
  }
  MemoryFileSystem fs_;
};

TEST_F(FolderChooserTest, StartsAtTheCurrentDirectoryWithNothingChosen) {
  FolderChooser chooser(fs_, {"/", "/mnt/usb"}, "/home/ana");
  EXPECT_EQ(chooser.volume(), 0u);
  EXPECT_EQ(chooser.directory(), "/home/ana");
  EXPECT_FALSE(chooser.ok_enabled());
  std::vector<std::string> names;
  for (const auto& row : chooser.rows()) names.push_back(row.name);
  // Three parents from the root down, then the subfolders in the order the file system gives them,
  // as the chooser does not sort.
  EXPECT_EQ(names, (std::vector<std::string>{"/", "home", "ana", "notes", "site"}));
  EXPECT_TRUE(chooser.rows()[2].opened);
  EXPECT_FALSE(chooser.rows()[3].opened);
}

TEST_F(FolderChooserTest, OpeningAFolderChoosesIt) {
  FolderChooser chooser(fs_, {"/"}, "/home/ana");
  Message message;
  EXPECT_TRUE(chooser.Open("/home/ana/site", &message));
  EXPECT_TRUE(chooser.ok_enabled());
  EXPECT_EQ(chooser.chosen_path(), "/home/ana/site");
}

TEST_F(FolderChooserTest, AClickChoosesTheDirectoryLastOpened) {
  FolderChooser chooser(fs_, {"/"}, "/home/ana");
  // No folder was opened, so the click takes the directory listed by the constructor.
  chooser.Click();
  EXPECT_TRUE(chooser.ok_enabled());
  EXPECT_EQ(chooser.chosen_path(), "/home/ana");
}

TEST_F(FolderChooserTest, AnotherVolumeGoesToItsRootOrToTheCurrentDirectory) {
  FolderChooser chooser(fs_, {"/", "/mnt/usb"}, "/home/ana");
  Message message;
  EXPECT_TRUE(chooser.SelectVolume(1, &message));
  // The current directory lies on volume 0, so volume 1 opens at its mount point.
  EXPECT_EQ(chooser.directory(), "/mnt/usb");
  EXPECT_EQ(chooser.chosen_path(), "/mnt/usb");
  EXPECT_TRUE(chooser.SelectVolume(0, &message));
  // Back on volume 0 the list returns to the current directory, not to "/".
  EXPECT_EQ(chooser.directory(), "/home/ana");
}

TEST_F(FolderChooserTest, DrivesAreListedAtTheirRoot) {
  fs_.AddDirectory("C:/sites/club");
  fs_.AddDirectory("D:/copie");
  FolderChooser chooser(fs_, {"C:", "D:"}, "C:/sites");
  std::vector<std::string> names;
  for (const auto& row : chooser.rows()) names.push_back(row.name);
  EXPECT_EQ(names, (std::vector<std::string>{"C:", "sites", "club"}));
  Message message;
  ASSERT_TRUE(chooser.SelectVolume(1, &message)) << message.text;
  EXPECT_EQ(chooser.directory(), "D:");
  ASSERT_EQ(chooser.rows().size(), 2u);
  // The path is joined to "D:", not to the "D:/" that was listed, so it holds a single slash.
  EXPECT_EQ(chooser.rows()[1].path, "D:/copie");
  ASSERT_TRUE(chooser.Open("D:/copie", &message)) << message.text;
  ASSERT_TRUE(chooser.Up(&message)) << message.text;
  EXPECT_EQ(chooser.directory(), "D:");
  // The drive is the top: going up stays there.
  ASSERT_TRUE(chooser.Up(&message)) << message.text;
  EXPECT_EQ(chooser.directory(), "D:");
}

TEST_F(FolderChooserTest, AnUnreadableVolumeChangesNothing) {
  fs_.AddDirectory("/mnt/cdrom");
  // Only listing this folder fails; the constructor lists "/home/ana" and is not affected.
  fs_.FailOn(MemoryFileSystem::Op::kList, "/mnt/cdrom");
  FolderChooser chooser(fs_, {"/", "/mnt/cdrom"}, "/home/ana");
  Message message;
  EXPECT_FALSE(chooser.SelectVolume(1, &message));
  // The chooser's own wording has no folder name, so it can only come from the file system's
  // error.
  EXPECT_NE(message.text.find("cdrom"), std::string::npos);  // the message names the folder
  EXPECT_EQ(chooser.volume(), 0u);
  EXPECT_EQ(chooser.directory(), "/home/ana");
  EXPECT_FALSE(chooser.ok_enabled());
}

}  // namespace
}  // namespace quorvo
