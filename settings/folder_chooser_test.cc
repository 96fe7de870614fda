/*
 * Checks the folder chooser's rules on a file system held in memory: where its lists start, and
 * what opening, highlighting, typing a letter, going up and changing volume do to the directory
 * and the chosen path. The fixture lays down one small tree before each test, and some tests add
 * folders of their own. These are added before the chooser is built, because its constructor
 * already lists the starting directory. From then on the tests drive it by its public methods and
 * read back its rows, directory, volume and chosen path.
 */
#include "settings/folder_chooser.h"

#include <gtest/gtest.h>

#include "testing/memory_file_system.h"

namespace quorvo {
namespace {

// gtest makes a new fixture for each test, so a folder or a failure that one test adds to fs_ does
// not reach another.
class FolderChooserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs_.AddDirectory("/home/ana/site/voyages");
    // A name with a leading dot: the rows expected under /home/ana leave it out.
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
  EXPECT_EQ(names, (std::vector<std::string>{"/", "home", "ana", "notes", "site"}));
  // Row 2 is "ana", the directory itself and the last opened row; row 3, "notes", is its first
  // subfolder.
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

// The rows under /home/ana: "/", "home", "ana", "notes", "site".
TEST_F(FolderChooserTest, TheHighlightedRowIsTheFolderChosen) {
  FolderChooser chooser(fs_, {"/"}, "/home/ana");
  struct Case {
    size_t row;
    const char* chosen;
  } cases[] = {{4, "/home/ana/site"}, {3, "/home/ana/notes"}, {2, "/home/ana"}, {1, "/home"}, {0, "/"}};
  for (const Case& c : cases) {
    chooser.Highlight(c.row);
    EXPECT_TRUE(chooser.ok_enabled()) << c.row;
    EXPECT_EQ(chooser.chosen_path(), c.chosen) << c.row;
  }
  chooser.Highlight(5);  // out of the list
  EXPECT_EQ(chooser.chosen_path(), "/");
  EXPECT_EQ(chooser.directory(), "/home/ana");  // highlighting opens nothing
}

TEST_F(FolderChooserTest, ALetterGoesToTheNextFolderStartingWithIt) {
  fs_.AddDirectory("/home/ana/Sauvegardes");
  fs_.AddDirectory("/home/ana/\xC9t\xE9");  // "Été"
  FolderChooser chooser(fs_, {"/"}, "/home/ana");
  // Three opened rows and four subfolders; ".cache" is not counted.
  ASSERT_EQ(chooser.rows().size(), 7u);
  // Rows are found by name, so the cases do not depend on how capitals and accents are sorted. Two
  // names start with "s": from either one the search reaches the other, going round to the top if
  // it must.
  auto row_of = [&](std::string_view name) {
    for (size_t i = 0; i < chooser.rows().size(); ++i) {
      if (chooser.rows()[i].name == name) return i;
    }
    // An ASSERT macro cannot stand in a lambda that returns a value, so the failure is recorded
    // and row 0 given back.
    ADD_FAILURE() << name;
    return size_t{0};
  };
  struct Case {
    const char* from;
    char letter;
    const char* to;
  } cases[] = {
      {"ana", 'n', "notes"}, {"notes", 'N', "notes"}, {"site", 's', "Sauvegardes"}, {"Sauvegardes", 'S', "site"},
      {"/", 'h', "home"},    {"home", 'x', "home"},   {"/", '\xE9', "\xC9t\xE9"},   {"\xC9t\xE9", '\xC9', "\xC9t\xE9"},
      {"notes", 'a', "ana"}};
  for (const Case& c : cases) {
    EXPECT_EQ(chooser.rows()[chooser.NextStartingWith(row_of(c.from), c.letter)].name, c.to)
        << "from " << c.from << " with " << c.letter;
  }
}

TEST_F(FolderChooserTest, StartsAtTheFolderTyped) {
  struct Case {
    const char* typed;
    const char* directory;
  } cases[] = {
      {"/home/ana/site", "/home/ana/site"},
      {"/home/ana/site/", "/home/ana/site"},
      {"/home/ana/site\\", "/home/ana/site"},
      {"/home/ana/site/perdu/loin", "/home/ana/site"},  // its nearest parent
      {"/mnt/usb/photos", "/mnt/usb/photos"},
      {"", "/home/ana/notes"},      // nothing typed: the current directory
      {"site", "/home/ana/notes"},  // not a path of a volume
  };
  for (const Case& c : cases) {
    // The start is settled in the constructor, so each case needs a chooser of its own.
    FolderChooser chooser(fs_, {"/", "/mnt/usb"}, "/home/ana/notes", c.typed);
    EXPECT_EQ(chooser.directory(), c.directory) << c.typed;
    EXPECT_FALSE(chooser.ok_enabled()) << c.typed;
  }
  // Both "/" and "/mnt/usb" hold this path; the longer mount point wins, hence volume 1.
  FolderChooser usb(fs_, {"/", "/mnt/usb"}, "/home/ana/notes", "/mnt/usb/photos");
  EXPECT_EQ(usb.volume(), 1u);
}

TEST_F(FolderChooserTest, StartsAtTheFolderTypedOnADrive) {
  fs_.AddDirectory("C:/Sites/MonSite/images");
  fs_.AddDirectory("D:/copie");
  // The typed folder wins over the current directory, even on another drive.
  FolderChooser chooser(fs_, {"C:", "D:"}, "D:/copie", "C:/Sites/MonSite/");
  EXPECT_EQ(chooser.volume(), 0u);
  EXPECT_EQ(chooser.directory(), "C:/Sites/MonSite");
  // The site's row, the last parent, is what OK gives when highlighted.
  ASSERT_EQ(chooser.rows().size(), 4u);
  // The rows are "C:", "Sites", "MonSite" and "images", so row 2 is the site.
  chooser.Highlight(2);
  EXPECT_EQ(chooser.chosen_path(), "C:/Sites/MonSite");
  FolderChooser root(fs_, {"C:", "D:"}, "D:/copie", "C:/");
  EXPECT_EQ(root.directory(), "C:");
}

TEST_F(FolderChooserTest, AnotherVolumeGoesToItsRootOrToTheCurrentDirectory) {
  FolderChooser chooser(fs_, {"/", "/mnt/usb"}, "/home/ana");
  Message message;
  EXPECT_TRUE(chooser.SelectVolume(1, &message));
  EXPECT_EQ(chooser.directory(), "/mnt/usb");
  EXPECT_EQ(chooser.chosen_path(), "/mnt/usb");
  // Back on "/", the list returns to /home/ana, which lies on that volume, and not to the root.
  EXPECT_TRUE(chooser.SelectVolume(0, &message));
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
  // ASSERT, because the next line reads row 1 and must not run past the end.
  ASSERT_EQ(chooser.rows().size(), 2u);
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
  // The folder exists but listing it fails, which is how a drive without a disc is played here.
  fs_.FailOn(MemoryFileSystem::Op::kList, "/mnt/cdrom");
  FolderChooser chooser(fs_, {"/", "/mnt/cdrom"}, "/home/ana");
  Message message;
  EXPECT_FALSE(chooser.SelectVolume(1, &message));
  EXPECT_NE(message.text.find("cdrom"), std::string::npos);  // the message names the folder
  EXPECT_EQ(chooser.volume(), 0u);
  EXPECT_EQ(chooser.directory(), "/home/ana");
  EXPECT_FALSE(chooser.ok_enabled());
}

}  // namespace
}  // namespace quorvo
