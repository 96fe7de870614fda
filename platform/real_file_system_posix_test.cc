#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

#include "platform/files.h"
#include "platform/programs.h"
#include "platform/real_file_system.h"
#include "util/encoding.h"
#include "util/text.h"

namespace quorvo {
namespace {

class RealFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/quorvo-fs-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    host_dir_ = tmpl;
    dir_ = *Cp1252FromUtf8(host_dir_);
  }
  void TearDown() override { std::system(("rm -rf '" + host_dir_ + "'").c_str()); }

  void Touch(const std::string& host_name) { std::ofstream(host_dir_ + "/" + host_name) << "x"; }

  std::string host_dir_;
  std::string dir_;  // as a system path
  RealFileSystem fs_;
};

TEST_F(RealFileSystemTest, AppendsFromTwoWritersKeepEveryLineInAFileOfTheOwnerAlone) {
  const std::string log = dir_ + "\\quorvo.log";
  auto write = [&](char who) {
    std::string err;
    for (int i = 0; i < 300; ++i) {
      EXPECT_TRUE(fs_.Append(log, std::string(1, who) + std::to_string(i) + "\r\n", &err)) << err;
    }
  };
  std::thread first(write, 'a'), second(write, 'b');
  first.join();
  second.join();
  std::ifstream in(host_dir_ + "/quorvo.log", std::ios::binary);
  std::set<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.insert(line);
  EXPECT_EQ(lines.size(), 600u);
  EXPECT_EQ(lines.count("a299\r"), 1u);
  EXPECT_EQ(lines.count("b0\r"), 1u);
  struct stat st {};
  ASSERT_EQ(::stat((host_dir_ + "/quorvo.log").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::string err;
  EXPECT_FALSE(fs_.Append(dir_ + "\\missing\\quorvo.log", "x", &err));
  EXPECT_FALSE(err.empty());
}

TEST_F(RealFileSystemTest, ConvertsNamesAndRefusesWhatCannotBeAPath) {
  Touch("\xC3\xA9t\xC3\xA9.htm");   // été
  Touch("\xC5\x93uvre.htm");        // œuvre
  Touch("\xE2\x82\xAC.htm");        // €
  Touch("\xC5\x8Csaka.htm");        // Ōsaka: Windows-1252 lacks Ō
  Touch("E\xCC\x81t\xC3\xA9.htm");  // Été, the first accent apart, as a Mac copy writes it
  Touch("\xF0\x9F\x8C\x8A.htm");    // a character past U+FFFF
  ::mkdir((host_dir_ + "/sub").c_str(), 0755);
  for (const char* bad : {"\xFF.htm",
                          "a\x01"
                          "b.htm",
                          "a:b.htm", "a*b.htm", "a\\b.htm", "q\"t.htm", "\xC2\x85.htm"}) {
    Touch(bad);
  }
  std::vector<DirEntry> entries;
  std::vector<std::string> warnings;
  std::string err;
  ASSERT_TRUE(fs_.ListDirectory(dir_ + "\\", &entries, &warnings, &err)) << err;
  std::vector<std::string> names;
  for (const DirEntry& e : entries) names.push_back(e.name);
  // In code-value order: E, s, é (U+00E9), Ō (U+014C), œ (U+0153), € (U+20AC),
  // then the character past U+FFFF. The characters Windows-1252 lacks are
  // kept as wide characters.
  EXPECT_EQ(names, (std::vector<std::string>{"E\x81"
                                             "000301t\xE9.htm",
                                             "sub", "\xE9t\xE9.htm",
                                             "\x81"
                                             "00014Csaka.htm",
                                             "\x9Cuvre.htm", "\x80.htm",
                                             "\x81"
                                             "01F30A.htm"}));
  EXPECT_EQ(entries[1].kind, EntryKind::kDirectory);
  EXPECT_EQ(entries[0].kind, EntryKind::kFile);
  EXPECT_EQ(warnings.size(), 7u);
  // Each opens as the very file of the disk.
  for (const std::string& name : names) {
    EntryInfo info;
    EXPECT_TRUE(fs_.GetInfo(dir_ + "\\" + name, &info, &err)) << err;
  }
}

TEST_F(RealFileSystemTest, MapsBackslashesAndWritesCrLf) {
  ::mkdir((host_dir_ + "/sub").c_str(), 0755);
  std::string path = dir_ + "\\sub\\" + Cp1252Literal("œuvre.htm");
  std::string err;
  std::string temp;
  auto out = fs_.CreateReplacement(path, &temp, &err, Access::kUsual);
  ASSERT_TRUE(out) << err;
  out->WriteLine(Cp1252Literal("Modifié"));
  out->WriteLine("");
  ASSERT_TRUE(out->Close(&err)) << err;
  ASSERT_TRUE(fs_.Rename(temp, path, &err)) << err;

  std::ifstream in(host_dir_ + "/sub/\xC5\x93uvre.htm", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, "Modifi\xE9\r\n\r\n");

  EntryInfo info;
  ASSERT_TRUE(fs_.GetInfo(path, &info, &err));
  EXPECT_EQ(info.kind, EntryKind::kFile);
  auto reader = fs_.OpenForReading(path, &err);
  std::string line;
  ASSERT_TRUE(reader->ReadLine(&line));
  EXPECT_EQ(line, "Modifi\xE9");

  ASSERT_TRUE(fs_.Rename(path, dir_ + "\\moved.htm", &err)) << err;
  EXPECT_FALSE(fs_.GetInfo(path, &info, &err));
  EXPECT_EQ(err, ShownPath(path) + Cp1252Literal(": Fichier ou dossier inexistant"));  // host path, French reason
  EXPECT_TRUE(fs_.RemoveFile(dir_ + "\\moved.htm", &err));
}

// A file written in place is there under its own name, replacing the one
// there, with no file beside it; never through a link. It and its folder
// sync; a missing file does not.
TEST_F(RealFileSystemTest, WritesAFileInPlaceAndSyncsIt) {
  std::string err;
  {
    std::ofstream old(host_dir_ + "/shard.js", std::ios::binary);
    old << "an older and longer content";
  }
  auto out = fs_.CreateInPlace(dir_ + "\\shard.js", &err, Access::kUsual);
  ASSERT_TRUE(out) << err;
  out->WriteLine("quorvo");
  ASSERT_TRUE(out->Close(&err)) << err;
  std::ifstream in(host_dir_ + "/shard.js", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, "quorvo\r\n");
  std::vector<DirEntry> entries;
  std::vector<std::string> warnings;
  ASSERT_TRUE(fs_.ListDirectory(dir_, &entries, &warnings, &err)) << err;
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "shard.js");
  EXPECT_TRUE(fs_.SyncFile(dir_ + "\\shard.js", &err)) << err;
  EXPECT_TRUE(fs_.SyncFile(dir_, &err)) << err;
  EXPECT_FALSE(fs_.SyncFile(dir_ + "\\missing.js", &err));
  EXPECT_NE(err.find("missing.js"), std::string::npos) << err;
  ASSERT_EQ(::symlink((host_dir_ + "/shard.js").c_str(), (host_dir_ + "/link.js").c_str()), 0);
  EXPECT_FALSE(fs_.CreateInPlace(dir_ + "\\link.js", &err, Access::kUsual));
}

TEST_F(RealFileSystemTest, ADanglingLinkDoesNotEndTheListing) {
  Touch("a.htm");
  ASSERT_EQ(::symlink((host_dir_ + "/nothing").c_str(), (host_dir_ + "/dangling.htm").c_str()), 0);
  Touch("z.htm");
  std::vector<DirEntry> entries;
  std::vector<std::string> warnings;
  std::string err;
  ASSERT_TRUE(fs_.ListDirectory(dir_, &entries, &warnings, &err)) << err;
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[1].name, "dangling.htm");
  EXPECT_EQ(entries[1].kind, EntryKind::kOther);
}

TEST_F(RealFileSystemTest, ReadsNoFifoAndNoDirectory) {
  ASSERT_EQ(::mkfifo((host_dir_ + "/pipe.htm").c_str(), 0644), 0);
  std::string err;
  EXPECT_EQ(fs_.OpenForReading(dir_ + "\\pipe.htm", &err), nullptr);
  EXPECT_EQ(fs_.OpenForReading(dir_, &err), nullptr);
  std::vector<DirEntry> entries;
  std::vector<std::string> warnings;
  ASSERT_TRUE(fs_.ListDirectory(dir_, &entries, &warnings, &err));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].kind, EntryKind::kOther);
}

mode_t ModeOf(const std::string& host_path) {
  struct stat st {};
  EXPECT_EQ(::stat(host_path.c_str(), &st), 0) << host_path;
  return st.st_mode & 07777;
}

TEST_F(RealFileSystemTest, ReplacementsAreUniqueAndKeepThePermissionBits) {
  const std::string page = dir_ + "\\" + Cp1252Literal("été.htm");
  const std::string host_page = host_dir_ + "/\xC3\xA9t\xC3\xA9.htm";
  Touch("\xC3\xA9t\xC3\xA9.htm");
  ASSERT_EQ(::chmod(host_page.c_str(), 0664), 0);
  std::string first, second, err;
  auto a = fs_.CreateReplacement(page, &first, &err, Access::kUsual);
  auto b = fs_.CreateReplacement(page, &second, &err, Access::kUsual);
  ASSERT_TRUE(a && b) << err;
  EXPECT_NE(first, second);
  for (const std::string& temp : {first, second}) {
    // A dot-name beside the page, so that no walk lists it.
    EXPECT_EQ(temp.rfind(dir_ + "\\." + Cp1252Literal("été.htm."), 0), 0u) << temp;
    EXPECT_EQ(ModeOf(HostPath(temp)), 0664u) << temp;
  }
  a->WriteLine("new");
  ASSERT_TRUE(a->Close(&err)) << err;
  ASSERT_TRUE(fs_.Rename(first, page, &err)) << err;
  EXPECT_EQ(ModeOf(host_page), 0664u);

  // A page that did not exist gets the usual bits under the umask.
  const mode_t old_mask = ::umask(027);
  std::string fresh;
  auto c = fs_.CreateReplacement(dir_ + "\\new.htm", &fresh, &err, Access::kUsual);
  ::umask(old_mask);
  ASSERT_TRUE(c) << err;
  EXPECT_EQ(ModeOf(HostPath(fresh)), 0640u);
  // Exactly the form the clean-up of leftovers looks for.
  EXPECT_TRUE(IsReplacementOf(FileNamePart(fresh), "new.htm")) << fresh;
}

// A replacement that cannot be written (here past the largest file the
// process may write, as a full disk would stop it) names the file it was to
// replace, the one the owner knows, not its temporary dot-name, which goes.
TEST_F(RealFileSystemTest, AReplacementThatFailsNamesTheFileItReplaces) {
  struct rlimit old_limit {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  void (*old_handler)(int) = ::signal(SIGXFSZ, SIG_IGN);
  std::string temp, err;
  auto out = fs_.CreateReplacement(dir_ + "\\plan2.xml", &temp, &err, Access::kUsual);
  ASSERT_TRUE(out) << err;
  struct rlimit small = old_limit;
  small.rlim_cur = 16;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  out->WriteLine(std::string(100000, 'x'));
  const bool closed = out->Close(&err);
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  ::signal(SIGXFSZ, old_handler);
  EXPECT_FALSE(closed);
  EXPECT_EQ(err.rfind(ShownPath(dir_ + "\\plan2.xml"), 0), 0u) << err;
  EXPECT_EQ(err.find(".tmp"), std::string::npos) << err;
}

// A page another user planted, open to all: its replacement gets the usual
// bits, not the planted ones that would leave it writable by that user.
TEST_F(RealFileSystemTest, ReplacementsKeepTheBitsOfThePagesOfTheUserAlone) {
  if (::geteuid() != 0) GTEST_SKIP() << "skipped: only root can give a file away";
  const struct {
    const char* name;
    uid_t owner;
    mode_t expected;  // under the umask 022
  } cases[] = {
      {"own.htm", 0, 0666},
      {"planted.htm", 65534, 0644},
  };
  for (const auto& c : cases) {
    Touch(c.name);
    const std::string host = host_dir_ + "/" + c.name;
    ASSERT_EQ(::chown(host.c_str(), c.owner, c.owner), 0) << c.name;
    ASSERT_EQ(::chmod(host.c_str(), 0666), 0) << c.name;
    std::string temp, err;
    const mode_t old_mask = ::umask(022);
    auto out = fs_.CreateReplacement(dir_ + "\\" + c.name, &temp, &err, Access::kUsual);
    ::umask(old_mask);
    ASSERT_TRUE(out) << c.name << ": " << err;
    EXPECT_EQ(ModeOf(HostPath(temp)), c.expected) << c.name;
  }
}

// A link is followed only when its owner is the user or the owner of what it
// names; the others are left out, each with a warning.
TEST_F(RealFileSystemTest, ALinkIsFollowedOnlyWhenItsOwnerMatches) {
  if (::geteuid() != 0) GTEST_SKIP() << "skipped: only root can give a link away";
  ::mkdir((host_dir_ + "/private").c_str(), 0700);
  Touch("private/secret.htm");
  ::mkdir((host_dir_ + "/theirs").c_str(), 0755);
  ASSERT_EQ(::chown((host_dir_ + "/theirs").c_str(), 65534, 65534), 0);
  const struct {
    const char* link;
    const char* target;
    uid_t owner;
  } links[] = {
      {"leak", "private", 65534},        // another user's, to the user's folder
      {"mine", "private", 0},            // the user's
      {"their-link", "theirs", 65534},   // another user's, to that user's folder
      {"their-gone", "nothing", 65534},  // another user's, to nothing
      {"their-page.htm", "private/secret.htm", 65534},
  };
  for (const auto& l : links) {
    const std::string host = host_dir_ + "/" + l.link;
    ASSERT_EQ(::symlink(l.target, host.c_str()), 0) << l.link;
    ASSERT_EQ(::lchown(host.c_str(), l.owner, l.owner), 0) << l.link;
  }
  const std::string why = Cp1252Literal("Lien ignoré (son propriétaire n'est ni vous ni celui de sa cible) : ");
  // Listed without dates, with them, and with dates wanted of no file: the
  // links are looked at whatever their names.
  const FileSystem::NameTest no_file = [](std::string_view) { return false; };
  for (const int with_info : {0, 1, 2}) {
    std::vector<DirEntry> entries;
    std::vector<std::string> warnings;
    std::string err;
    bool limited = false;
    ASSERT_TRUE(with_info > 0 ? fs_.ListDirectoryWithInfo(dir_, &entries, &warnings, &err, &limited,
                                                          with_info == 2 ? &no_file : nullptr)
                              : fs_.ListDirectory(dir_, &entries, &warnings, &err))
        << err;
    std::vector<std::string> names;
    for (const DirEntry& e : entries) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"mine", "private", "their-link", "theirs"})) << with_info;
    EXPECT_EQ(entries[0].kind, EntryKind::kDirectory);
    EXPECT_EQ(entries[2].kind, EntryKind::kDirectory);
    std::sort(warnings.begin(), warnings.end());  // in the host's order
    EXPECT_EQ(warnings, (std::vector<std::string>{why + dir_ + "/leak", why + dir_ + "/their-gone",
                                                  why + dir_ + "/their-page.htm"}))
        << with_info;
  }
}

// Dates are read only for the files a listing wants them of, and for every
// folder and link; the others are listed, as files, without.
TEST_F(RealFileSystemTest, ListsTheDatesOfTheFilesWantedAndOfFoldersAndLinks) {
  std::ofstream(host_dir_ + "/page.htm") << "<title>Page</title>";
  std::ofstream(host_dir_ + "/photo.jpg") << "jpeg";
  ::mkdir((host_dir_ + "/folder.jpg").c_str(), 0755);
  ASSERT_EQ(::symlink("page.htm", (host_dir_ + "/link.jpg").c_str()), 0);
  const FileSystem::NameTest pages = [](std::string_view name) { return name.ends_with(".htm"); };
  std::vector<DirEntry> entries;
  std::vector<std::string> warnings;
  std::string err;
  bool limited = false;
  ASSERT_TRUE(fs_.ListDirectoryWithInfo(dir_, &entries, &warnings, &err, &limited, &pages)) << err;
  const struct {
    const char* name;
    EntryKind kind;
    bool dated;
  } expected[] = {
      {"folder.jpg", EntryKind::kDirectory, true},
      {"link.jpg", EntryKind::kFile, true},
      {"page.htm", EntryKind::kFile, true},
      {"photo.jpg", EntryKind::kFile, false},
  };
  ASSERT_EQ(entries.size(), std::size(expected));
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].name, expected[i].name);
    EXPECT_EQ(entries[i].kind, expected[i].kind) << expected[i].name;
    EXPECT_EQ(entries[i].info.has_value(), expected[i].dated) << expected[i].name;
  }
}

// A page is read through a link under the listing's rule: a name that was a
// file of another user's when the folder was listed and is now that user's
// link to a file of the user's (a swap between listing and reading) is not
// read; the user's links, and links to their owner's files, are.
TEST_F(RealFileSystemTest, APageIsReadThroughALinkOnlyWhenItsOwnerMatches) {
  if (::geteuid() != 0) GTEST_SKIP() << "skipped: only root can give a link away";
  ::mkdir((host_dir_ + "/private").c_str(), 0700);
  std::ofstream(host_dir_ + "/private/secret.htm") << "<title>Secret</title>";
  std::ofstream(host_dir_ + "/theirs.htm") << "<title>Theirs</title>";
  ASSERT_EQ(::chown((host_dir_ + "/theirs.htm").c_str(), 65534, 65534), 0);
  const struct {
    const char* link;
    const char* target;
    uid_t owner;
    bool read;
  } cases[] = {
      {"swapped.htm", "private/secret.htm", 65534, false},  // another user's, to the user's page
      {"mine.htm", "private/secret.htm", 0, true},          // the user's
      {"their-link.htm", "theirs.htm", 65534, true},        // another user's, to that user's page
  };
  for (const auto& c : cases) {
    const std::string host = host_dir_ + "/" + c.link;
    ASSERT_EQ(::symlink(c.target, host.c_str()), 0) << c.link;
    ASSERT_EQ(::lchown(host.c_str(), c.owner, c.owner), 0) << c.link;
    // By its path, and from its folder held open, as the walk's readers do.
    const std::unique_ptr<FileSystem::Folder> folder = fs_.OpenFolder(dir_ + "\\");
    ASSERT_NE(folder, nullptr);
    for (const bool from_folder : {false, true}) {
      std::string err;
      bool limited = true;
      auto in = from_folder ? fs_.OpenInFolder(folder.get(), dir_ + "\\", c.link, true, &err, &limited)
                            : fs_.OpenForReading(dir_ + "\\" + c.link, &err, &limited);
      EXPECT_EQ(in != nullptr, c.read) << c.link << from_folder << ": " << err;
      EXPECT_FALSE(limited) << c.link;
      if (!c.read) {
        EXPECT_NE(err.find(Cp1252Literal("Lien ignoré (son propriétaire n'est ni vous ni celui de sa cible)")),
                  std::string::npos)
            << err;
      }
    }
  }
}

TEST_F(RealFileSystemTest, APageIsOpenedFromItsFolderHeldOpen) {
  ::mkdir((host_dir_ + "/d").c_str(), 0755);
  std::ofstream(host_dir_ + "/d/" + Utf8FromCp1252("\xe9t\xe9.htm")) << "<title>Ete</title>";
  ::mkdir((host_dir_ + "/d/sub.htm").c_str(), 0755);
  const std::string dir = dir_ + "\\d\\";
  const std::unique_ptr<FileSystem::Folder> folder = fs_.OpenFolder(dir);
  ASSERT_NE(folder, nullptr);
  // Renamed after it was opened: the folder, not its path, is read from.
  ASSERT_EQ(::rename((host_dir_ + "/d").c_str(), (host_dir_ + "/moved").c_str()), 0);
  const struct {
    const char* name;
    bool listed_file;
    const char* first_line;  // null: not opened
  } cases[] = {
      {"\xe9t\xe9.htm", true, "<title>Ete</title>"},
      {"missing.htm", true, nullptr},
      {"sub.htm", false, nullptr},  // a folder, the listing not telling
  };
  for (const auto& c : cases) {
    std::string err;
    bool limited = true;
    auto in = fs_.OpenInFolder(folder.get(), dir, c.name, c.listed_file, &err, &limited);
    EXPECT_FALSE(limited) << c.name;
    if (c.first_line == nullptr) {
      EXPECT_EQ(in, nullptr) << c.name;
      EXPECT_NE(err.find(c.name), std::string::npos) << err;  // the message names the page
      continue;
    }
    ASSERT_NE(in, nullptr) << c.name << ": " << err;
    std::string line;
    ASSERT_TRUE(in->ReadLine(&line)) << c.name;
    EXPECT_EQ(line, c.first_line) << c.name;
  }
  EXPECT_EQ(fs_.OpenFolder(dir), nullptr);  // gone from its path
}

TEST_F(RealFileSystemTest, OwnerOnlyFoldersAndFilesAndWhatIsPrivate) {
  // A umask that lets the group write: the owner-only folders and files
  // are made for the owner alone all the same.
  const mode_t old_mask = ::umask(002);
  std::string err, temp;
  const bool made = MakeDirectories(fs_, dir_ + "\\a\\b", &err, Access::kOwnerOnly);
  Touch("a/b/c.cache");
  ::chmod((host_dir_ + "/a/b/c.cache").c_str(), 0664);
  auto out = fs_.CreateReplacement(dir_ + "\\a\\b\\c.cache", &temp, &err, Access::kOwnerOnly);
  ::umask(old_mask);
  ASSERT_TRUE(made && out) << err;
  EXPECT_EQ(ModeOf(host_dir_ + "/a"), 0700u);
  EXPECT_EQ(ModeOf(host_dir_ + "/a/b"), 0700u);
  EXPECT_EQ(ModeOf(HostPath(temp)), 0600u);

  const struct {
    const char* name;
    mode_t mode;
    const char* why;  // empty when private
  } cases[] = {
      {"a", 0700, ""},
      {"a/b/c.cache", 0644, ""},
      {"a/b", 0770,
       " : d'autres utilisateurs peuvent y \xe9"
       "crire"},
      {"a/b/c.cache", 0602,
       " : d'autres utilisateurs peuvent y \xe9"
       "crire"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(::chmod((host_dir_ + "/" + c.name).c_str(), c.mode), 0) << c.name;
    std::string why;
    const std::string path = dir_ + "/" + c.name;
    EXPECT_EQ(fs_.IsPrivate(path, &why), *c.why == '\0') << c.name;
    if (*c.why != '\0') {
      EXPECT_EQ(why, path + c.why) << c.name;
    }
  }
  std::string why;
  EXPECT_FALSE(fs_.IsPrivate(dir_ + "\\missing", &why));
  EXPECT_NE(why.find("missing"), std::string::npos) << why;
  if (::geteuid() == 0) {  // only root can give a file away
    ASSERT_EQ(::chown((host_dir_ + "/a").c_str(), 65534, 65534), 0);
    ::chmod((host_dir_ + "/a").c_str(), 0700);
    EXPECT_FALSE(fs_.IsPrivate(dir_ + "\\a", &why));
    EXPECT_EQ(why, dir_ + "/a : appartient \xe0 un autre utilisateur");
  }
}

// The process's own limit on open files is told from the entry's faults, and
// how many more it may open is known before it meets it.
TEST_F(RealFileSystemTest, TheLimitOnOpenFilesIsTheProcesssNotThePages) {
  Touch("a.htm");
  Touch("b.htm");
  struct rlimit before {};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
  std::string err;
  auto a = fs_.OpenForReading(dir_ + "\\a.htm", &err);
  ASSERT_TRUE(a) << err;
  const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(null, 0);
  const int left = fs_.OpenFilesLeft();
  // No room for one more file: b cannot be opened, nor the folder listed.
  int highest = 0;
  for (int fd = 0; fd < 4096; ++fd) highest = ::fcntl(fd, F_GETFD) != -1 ? fd : highest;
  struct rlimit low = before;
  low.rlim_cur = static_cast<rlim_t>(highest + 1);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
  // Every number below the limit taken.
  std::vector<int> filled;
  for (int fd; (fd = ::dup(null)) >= 0;) filled.push_back(fd);
  const int left_low = fs_.OpenFilesLeft();
  bool limited = false;
  auto b = fs_.OpenForReading(dir_ + "\\b.htm", &err, &limited);
  const bool b_opened = b != nullptr;
  bool listed_limited = false;
  std::vector<DirEntry> entries;
  std::vector<std::string> warnings;
  std::string list_err;
  const bool listed = fs_.ListDirectoryWithInfo(dir_, &entries, &warnings, &list_err, &listed_limited);
  for (const int fd : filled) ::close(fd);
  ::close(null);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &before), 0);
  EXPECT_GT(left, 0);
  EXPECT_EQ(left_low, 0);
  EXPECT_FALSE(b_opened);
  EXPECT_TRUE(limited) << err;
  EXPECT_FALSE(listed);
  EXPECT_TRUE(listed_limited) << list_err;
  // A missing page is the page's fault.
  EXPECT_FALSE(fs_.OpenForReading(dir_ + "\\missing.htm", &err, &limited));
  EXPECT_FALSE(limited) << err;
}

TEST_F(RealFileSystemTest, APageThatIsALinkPassesOnNoBitsAndIsReplacedNotWrittenThrough) {
  const std::string target = host_dir_ + "/target";
  std::ofstream(target) << "kept";
  ASSERT_EQ(::chmod(target.c_str(), 04755), 0);
  ASSERT_EQ(::symlink(target.c_str(), (host_dir_ + "/recent.htm").c_str()), 0);
  std::string temp, err;
  const mode_t old_mask = ::umask(022);
  auto out = fs_.CreateReplacement(dir_ + "\\recent.htm", &temp, &err, Access::kUsual);
  ::umask(old_mask);
  ASSERT_TRUE(out) << err;
  EXPECT_EQ(ModeOf(HostPath(temp)), 0644u);  // the usual bits, not the set-user-ID target's
  out->WriteLine("new");
  ASSERT_TRUE(out->Close(&err)) << err;
  ASSERT_TRUE(fs_.Rename(temp, dir_ + "\\recent.htm", &err)) << err;
  std::ifstream in(target);
  std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, "kept");
}

TEST_F(RealFileSystemTest, AReplacementBesideAPathWrittenWithSlashes) {
  // "/" parts a system path as "\\" does: the new file lands beside the page
  // and its name is the one the file system gave it, so it can be removed.
  std::string temp, err;
  auto out = fs_.CreateReplacement(dir_ + "/new.htm", &temp, &err, Access::kUsual);
  ASSERT_TRUE(out) << err;
  out.reset();
  EXPECT_EQ(temp.rfind(dir_ + "/.new.htm.", 0), 0u) << temp;
  EXPECT_TRUE(fs_.RemoveFile(temp, &err)) << err;
  std::vector<DirEntry> entries;
  std::vector<std::string> warnings;
  ASSERT_TRUE(fs_.ListDirectory(dir_, &entries, &warnings, &err)) << err;
  EXPECT_TRUE(entries.empty());
}

TEST_F(RealFileSystemTest, ADirectoryLockIsExclusiveUntilReleased) {
  bool busy = true;
  std::string err;
  auto lock = fs_.TryLockDirectory(dir_ + "\\", &busy, &err);
  ASSERT_TRUE(lock) << err;
  // A second holder, as another process would be: flock locks belong to
  // the open file, so a second opening is refused too.
  EXPECT_EQ(fs_.TryLockDirectory(dir_, &busy, &err), nullptr);
  EXPECT_TRUE(busy);
  lock.reset();
  EXPECT_NE(fs_.TryLockDirectory(dir_, &busy, &err), nullptr);
  // Nothing was added to the folder.
  std::vector<DirEntry> entries;
  std::vector<std::string> warnings;
  ASSERT_TRUE(fs_.ListDirectory(dir_, &entries, &warnings, &err));
  EXPECT_TRUE(entries.empty());
  EXPECT_EQ(fs_.TryLockDirectory(dir_ + "\\gone", &busy, &err), nullptr);
  EXPECT_FALSE(busy);
  EXPECT_NE(err.find("gone"), std::string::npos);
}

// A program missing from the search path is told from one that is there but
// cannot be started for want of a file descriptor.
TEST(RealProgramsTest, AMissingProgramIsToldFromOneThatCannotStart) {
  RealPrograms programs;
  std::string err;
  const ProgramResult missing = programs.Run("quorvo-no-such-program", {}, {}, 100, &err);
  EXPECT_FALSE(missing.started);
  EXPECT_TRUE(missing.missing) << err;
  const ProgramResult ran = programs.Run("sh", {"-c", "echo ok"}, {}, 100, &err);
  EXPECT_TRUE(ran.started) << err;
  EXPECT_FALSE(ran.missing);
  EXPECT_EQ(ran.output, "ok\n");
  struct rlimit before {};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
  const int null = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(null, 0);
  int highest = 0;
  for (int fd = 0; fd < 4096; ++fd) highest = ::fcntl(fd, F_GETFD) != -1 ? fd : highest;
  struct rlimit low = before;
  low.rlim_cur = static_cast<rlim_t>(highest + 1);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
  std::vector<int> filled;
  for (int fd; (fd = ::dup(null)) >= 0;) filled.push_back(fd);
  const ProgramResult starved = programs.Run("sh", {"-c", "echo ok"}, {}, 100, &err);
  for (const int fd : filled) ::close(fd);
  ::close(null);
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &before), 0);
  EXPECT_FALSE(starved.started);
  EXPECT_FALSE(starved.missing) << err;
}

// A file is read to the size it had when opened, so that its end costs no
// read of its own; one empty then is read to its end.
TEST_F(RealFileSystemTest, AFileIsReadToTheSizeItHadWhenOpened) {
  std::ofstream(host_dir_ + "/a.htm") << "<title>a</title>";
  std::ofstream(host_dir_ + "/vide.htm").flush();
  std::string err;
  std::unique_ptr<LineReader> sized = fs_.OpenForReading(dir_ + "\\a.htm", &err);
  std::unique_ptr<LineReader> empty = fs_.OpenForReading(dir_ + "\\vide.htm", &err);
  ASSERT_TRUE(sized && empty) << err;
  std::ofstream(host_dir_ + "/a.htm", std::ios::app) << " grown";
  std::ofstream(host_dir_ + "/vide.htm", std::ios::app) << "later";
  for (LineReader* reader : {sized.get(), empty.get()}) {
    ASSERT_TRUE(reader->GivesBytes());
    while (reader->ReadMore()) {
    }
    EXPECT_FALSE(reader->failed());
  }
  EXPECT_EQ(sized->Bytes(), "<title>a</title>");
  EXPECT_EQ(empty->Bytes(), "later");
}

}  // namespace
}  // namespace quorvo
