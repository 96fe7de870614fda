/*
 * Runs RealFileSystem and its helpers against the live Windows disk, with direct system calls to
 * set up states the class itself does not offer, such as attributes and a file held open. Each
 * fixture test works under its own root_, made by SetUp and handed to RemoveTree by TearDown.
 * Write and Read carry page contents through the same replace-then-rename path and line reader
 * that the tests check. The plain tests need no folder and look at path conversion and error
 * classification.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/error_text.h"
#include "platform/real_file_system.h"
#include "util/encoding.h"

namespace quorvo {
namespace {

// A fresh folder under the user's temporary folder, as a system path, and
// what is in it removed at the end.
class WindowsFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH + 1];
    const DWORD n = ::GetTempPathW(MAX_PATH + 1, temp);
    ASSERT_GT(n, 0u);
    // GetTempPathW returns the length without the terminator, and the path ends in a backslash, so
    // the folder's name is added directly.
    const std::wstring wide(temp, n);
    // The process id keeps test programs running at the same time apart.
    root_ = *SystemTextOfWide(wide) + "quorvo-test-" + std::to_string(::GetCurrentProcessId()) + "-" +
            std::to_string(::GetTickCount64());
    std::string err;
    ASSERT_TRUE(fs_.MakeDirectory(root_, Access::kUsual, &err)) << err;
  }
  void TearDown() override { RemoveTree(root_); }
  // Removes a tree through the system: each file, then each folder.
  void RemoveTree(const std::string& dir) {
    std::vector<DirEntry> entries;
    std::vector<std::string> warnings;
    std::string err;
    if (fs_.ListDirectory(dir, &entries, &warnings, &err)) {
      for (const DirEntry& e : entries) {
        const std::string path = dir + "\\" + e.name;
        if (e.kind == EntryKind::kDirectory) {
          // Goes down first: RemoveDirectoryW refuses a folder that still holds something.
          RemoveTree(path);
        } else {
          ::SetFileAttributesW(WindowsPath(path).c_str(), FILE_ATTRIBUTE_NORMAL);
          fs_.RemoveFile(path, &err);
        }
      }
    }
    ::RemoveDirectoryW(WindowsPath(dir).c_str());
  }
  // Replaces or creates a page in three steps: a temporary file is written, closed, then renamed
  // over `path`. False when creating, closing or renaming fails; the error text is dropped.
  bool Write(const std::string& path, const std::vector<std::string>& lines) {
    std::string temp;
    std::string err;
    std::unique_ptr<LineWriter> out = fs_.CreateReplacement(path, &temp, &err, Access::kUsual);
    if (!out) return false;
    for (const std::string& line : lines) out->WriteLine(line);
    // The order matters: the writer is closed before the rename, and a failed close leaves the old
    // page in place.
    return out->Close(&err) && fs_.Rename(temp, path, &err);
  }
  // A file that cannot be opened gives no lines, just as an empty one does.
  std::vector<std::string> Read(const std::string& path) {
    std::string err;
    std::unique_ptr<LineReader> in = fs_.OpenForReading(path, &err);
    std::vector<std::string> lines;
    std::string line;
    while (in && in->ReadLine(&line)) lines.push_back(line);
    return lines;
  }
  RealFileSystem fs_;
  // Has no trailing backslash, so tests add "\\" before a name.
  std::string root_;
};

TEST(WindowsPathTest, WholePathsWithTheLongPathPrefix) {
  const struct {
    const char* system;
    const wchar_t* windows;
  } cases[] = {
      {"C:\\site\\a.htm", L"\\\\?\\C:\\site\\a.htm"},
      {"C:/site//voyages/", L"\\\\?\\C:\\site\\voyages"},
      {"C:\\", L"\\\\?\\C:\\"},
      {"\\\\serveur\\partage\\site\\", L"\\\\?\\UNC\\serveur\\partage\\site"},
      {"C:\\\xC9t\xE9\\\x81"
       "00014Csaka.htm",
       L"\\\\?\\C:\\\u00C9t\u00E9\\\u014Csaka.htm"},
  };
  for (const auto& c : cases) EXPECT_EQ(WindowsPath(c.system), c.windows) << c.system;
}

TEST_F(WindowsFileSystemTest, PagesReplacedWholeWithCrLfAndNamesAsTheDiskSpellsThem) {
  // The byte 0x81 and six hex digits, here 00014C, stand for one character outside the code page.
  // The literal is split because \x81 would otherwise take the digits after it into the escape.
  const std::string page = root_ +
                           "\\\x81"
                           "00014Csaka.htm";  // Ōsaka: not in the code page
  ASSERT_TRUE(Write(page, {"<TITLE>un</TITLE>"}));
  // The second write meets an existing page, so the rename has to overwrite.
  ASSERT_TRUE(Write(page, {"<TITLE>deux</TITLE>", "fin"}));
  EXPECT_EQ(Read(page), (std::vector<std::string>{"<TITLE>deux</TITLE>", "fin"}));
  std::vector<DirEntry> entries;
  std::vector<std::string> warnings;
  std::string err;
  bool limited = false;
  ASSERT_TRUE(fs_.ListDirectoryWithInfo(root_, &entries, &warnings, &err, &limited)) << err;
  ASSERT_EQ(entries.size(), 1u);  // no replacement left
  EXPECT_EQ(entries[0].name,
            "\x81"
            "00014Csaka.htm");
  ASSERT_TRUE(entries[0].info.has_value());
  // 19 + 2 for the title line and 3 + 2 for "fin" make 26.
  EXPECT_EQ(entries[0].info->size, 26u);  // two lines, each with CR LF
}

TEST_F(WindowsFileSystemTest, AppendsAddAtTheEndOfTheFileMadeWhenMissing) {
  const std::string log = root_ + "\\quorvo.log";
  std::string err;
  ASSERT_TRUE(fs_.Append(log, "un\r\n", &err)) << err;
  ASSERT_TRUE(fs_.Append(log, "deux\r\n", &err)) << err;
  // Append adds no line end of its own: a second one would show here as blank lines.
  EXPECT_EQ(Read(log), (std::vector<std::string>{"un", "deux"}));
  // A missing file is made, a missing folder is not.
  EXPECT_FALSE(fs_.Append(root_ + "\\missing\\quorvo.log", "x", &err));
}

// The rename puts a new file in the page's place, so the attributes must be carried over to it.
// Read-only is the harder one, since Windows normally refuses to overwrite such a file.
TEST_F(WindowsFileSystemTest, AReplacedPageKeepsItsAttributes) {
  const std::string page = root_ + "\\recent.htm";
  ASSERT_TRUE(Write(page, {"un"}));
  const std::wstring wide = WindowsPath(page);
  ASSERT_TRUE(::SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(Write(page, {"deux"}));
  EXPECT_EQ(Read(page), std::vector<std::string>{"deux"});
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  // Masked, since the file may carry other attributes, such as archive.
  EXPECT_EQ(attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN),
            static_cast<DWORD>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
}

// A page another program holds open (an editor, a browser's viewer) is said
// to be in use, whether it is read or replaced, and stays as it was.
TEST_F(WindowsFileSystemTest, APageAnotherProgramHoldsIsSaidToBeInUse) {
  const std::string page = root_ + "\\recent.htm";
  ASSERT_TRUE(Write(page, {"un"}));
  // Share mode 0 refuses every other open until the handle is closed.
  HANDLE held = ::CreateFileW(WindowsPath(page).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  std::string err;
  EXPECT_EQ(fs_.OpenForReading(page, &err), nullptr);
  EXPECT_NE(err.find(Cp1252Literal("Fichier utilisé par un autre programme")), std::string::npos) << err;
  // Cleared so that the later search cannot match the text of the failed read.
  err.clear();
  std::string temp;
  // Writing the replacement does not touch the held page; the conflict appears only at the rename.
  std::unique_ptr<LineWriter> out = fs_.CreateReplacement(page, &temp, &err, Access::kUsual);
  ASSERT_TRUE(out);
  out->WriteLine("deux");
  ASSERT_TRUE(out->Close(&err)) << err;
  EXPECT_FALSE(fs_.Rename(temp, page, &err));
  EXPECT_NE(err.find(Cp1252Literal("Fichier utilisé par un autre programme")), std::string::npos) << err;
  ::CloseHandle(held);
  // Read only after the handle is closed, as the page could not be opened before.
  EXPECT_EQ(Read(page), std::vector<std::string>{"un"});
  // The failed rename leaves the temporary file under its own name, for the caller to remove.
  fs_.RemoveFile(temp, &err);
}

TEST_F(WindowsFileSystemTest, HiddenAndSystemEntriesAreNotListed) {
  for (const char* name : {"vue.htm", "cachee.htm", "systeme.htm"}) ASSERT_TRUE(Write(root_ + "\\" + name, {"x"}));
  ::SetFileAttributesW(WindowsPath(root_ + "\\cachee.htm").c_str(), FILE_ATTRIBUTE_HIDDEN);
  ::SetFileAttributesW(WindowsPath(root_ + "\\systeme.htm").c_str(), FILE_ATTRIBUTE_SYSTEM);
  std::vector<DirEntry> entries;
  std::vector<std::string> warnings;
  std::string err;
  ASSERT_TRUE(fs_.ListDirectory(root_, &entries, &warnings, &err)) << err;
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "vue.htm");
}

TEST_F(WindowsFileSystemTest, PathsLongerThanTwoHundredSixtyCharacters) {
  std::string dir = root_;
  std::string err;
  for (int i = 0; i < 12; ++i) {
    // Each name adds 28 characters, 29 from i = 10: 10 * 28 + 2 * 29 = 338 beyond the root, well
    // past MAX_PATH (260).
    dir += "\\dossier-au-nom-assez-long-" + std::to_string(i);
    ASSERT_TRUE(fs_.MakeDirectory(dir, Access::kUsual, &err)) << err;
  }
  ASSERT_GT(dir.size(), 300u);
  ASSERT_TRUE(Write(dir + "\\page.htm", {"<TITLE>loin</TITLE>"}));
  EXPECT_EQ(Read(dir + "\\page.htm"), std::vector<std::string>{"<TITLE>loin</TITLE>"});
  EntryInfo info;
  EXPECT_TRUE(fs_.GetInfo(dir + "\\page.htm", &info, &err)) << err;
}

TEST_F(WindowsFileSystemTest, OneRunPerSiteAtATime) {
  bool busy = false;
  std::string err;
  std::unique_ptr<DirectoryLock> first = fs_.TryLockDirectory(root_, &busy, &err);
  ASSERT_TRUE(first) << err;
  // Refused even within the same process; `busy` tells a lock already held from other failures.
  EXPECT_FALSE(fs_.TryLockDirectory(root_, &busy, &err));
  EXPECT_TRUE(busy);
  // Destroying the object lets the lock go.
  first.reset();
  // This lock is a temporary, released at the end of the check, so none is held when the folder is
  // listed.
  EXPECT_TRUE(fs_.TryLockDirectory(root_, &busy, &err)) << err;
  std::vector<DirEntry> entries;
  std::vector<std::string> warnings;
  ASSERT_TRUE(fs_.ListDirectory(root_, &entries, &warnings, &err));
  EXPECT_TRUE(entries.empty());  // the lock file is hidden, and gone once let go
}

// Running out of handles or memory is the system's condition, whereas a denied, missing or shared
// file concerns that entry alone; IsLimitError must separate the two.
TEST(WindowsLimitTest, TheSystemsOwnLimitsAreToldFromTheEntrysFaults) {
  for (const DWORD limit : {ERROR_TOO_MANY_OPEN_FILES, ERROR_NOT_ENOUGH_MEMORY, ERROR_OUTOFMEMORY,
                            ERROR_NO_SYSTEM_RESOURCES, ERROR_COMMITMENT_LIMIT}) {
    EXPECT_TRUE(IsLimitError(static_cast<int>(limit))) << limit;
  }
  for (const DWORD fault : {ERROR_ACCESS_DENIED, ERROR_FILE_NOT_FOUND, ERROR_SHARING_VIOLATION}) {
    EXPECT_FALSE(IsLimitError(static_cast<int>(fault))) << fault;
  }
  // Windows keeps a user's folders to the user: the cache is taken as private.
  RealFileSystem fs;
  std::string why;
  EXPECT_TRUE(fs.IsPrivate("C:\\windows", &why));
  EXPECT_GT(fs.OpenFilesLeft(), 1000);
}

TEST_F(WindowsFileSystemTest, MissingThingsAreSaidInFrench) {
  std::string err;
  EXPECT_FALSE(fs_.OpenForReading(root_ + "\\absente.htm", &err));
  EXPECT_NE(err.find("Fichier ou dossier inexistant"), std::string::npos) << err;
  // The message must name the path as well as the cause.
  EXPECT_NE(err.find("\\absente.htm"), std::string::npos) << err;
}

}  // namespace
}  // namespace quorvo
