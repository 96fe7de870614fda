// The host's programs on Windows, run for real under a stand-in git.exe
// (tests/stand_in_git_win.cc, in the tests' folder under stand-in-git).
#include <gtest/gtest.h>
#include <windows.h>

#include <shellapi.h>
// windows.h names a macro Yield, a method of the window system.
#undef Yield

#include <string>
#include <vector>

#include "platform/programs.h"
#include "platform/real_file_system.h"
#include "testing/memory_file_system.h"
#include "testing/recording_window_system.h"
#include "util/encoding.h"
#include "walk/git_dates.h"

namespace quorvo {
namespace {

using namespace std::string_literals;

// The folder of the tests' program, with its "\".
std::wstring OwnFolder() {
  wchar_t path[MAX_PATH];
  const DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, n);
  return folder.substr(0, folder.rfind(L'\\') + 1);
}

// PATH and GIT_DIR as a test sets them, put back after it.
class WindowsProgramsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = Variable(L"PATH");
    ::SetEnvironmentVariableW(L"PATH", (OwnFolder() + L"stand-in-git;" + path_).c_str());
  }
  void TearDown() override {
    ::SetEnvironmentVariableW(L"PATH", path_.c_str());
    ::SetEnvironmentVariableW(L"GIT_DIR", nullptr);
  }
  static std::wstring Variable(const wchar_t* name) {
    wchar_t value[32768];
    const DWORD n = ::GetEnvironmentVariableW(name, value, 32768);
    return std::wstring(value, n < 32768 ? n : 0);
  }
  RealPrograms programs_;
  std::wstring path_;
};

// The command line splits back into the arguments, by the system's own
// splitting.
TEST_F(WindowsProgramsTest, TheCommandLineSplitsBackIntoTheArguments) {
  const std::vector<std::string> arguments{"-C", "C:\\Mes sites\\club\\", "", "dit \"oui\"", "a\\\"b", "a\\\\b",
                                           "fin\\\\", "tab\tici", "caf\xe9"};
  const std::wstring line = L"prog.exe " + WideText(WindowsCommandLine(arguments));
  int count = 0;
  wchar_t** split = ::CommandLineToArgvW(line.c_str(), &count);
  ASSERT_NE(split, nullptr);
  std::vector<std::string> back;
  for (int i = 1; i < count; ++i) back.push_back(*SystemTextOfWide(split[i]));
  ::LocalFree(split);
  EXPECT_EQ(back, arguments);
}

// Git run from PATH, no shell: its arguments whole, its input empty, the
// GIT_ variables left out of its environment.
TEST_F(WindowsProgramsTest, TheProgramOnThePathGetsItsArgumentsWhole) {
  ::SetEnvironmentVariableW(L"GIT_DIR", L"C:\\ailleurs");
  std::string err;
  const ProgramResult ran = programs_.Run(
      "git", {"-C", "C:\\Mes sites\\club\\", "", "dit \"oui\"", "a\\\"b", "fin\\\\", "caf\xe9"}, {"GIT_"}, 1u << 20,
      &err);
  ASSERT_TRUE(ran.started) << err;
  EXPECT_FALSE(ran.missing);
  EXPECT_FALSE(ran.cut);
  EXPECT_EQ(ran.exit_code, 0);
  EXPECT_EQ(ran.output,
            "-C\0C:\\Mes sites\\club\\\0\0dit \"oui\"\0a\\\"b\0fin\\\\\0caf\xc3\xa9\0GIT_DIR=\0stdin=empty\0"s);
  // Without the prefix to clear, the variable is the child's.
  const ProgramResult kept = programs_.Run("git", {"x"}, {}, 1u << 20, &err);
  EXPECT_EQ(kept.output, "x\0GIT_DIR=C:\\ailleurs\0stdin=empty\0"s);
}

TEST_F(WindowsProgramsTest, AProgramMissingFromThePathIsToldSo) {
  ::SetEnvironmentVariableW(L"PATH", (OwnFolder() + L"no-such-folder").c_str());
  std::string err;
  const ProgramResult missing = programs_.Run("git", {"log"}, {"GIT_"}, 100, &err);
  EXPECT_FALSE(missing.started);
  EXPECT_TRUE(missing.missing) << err;
}

// More output than the bound: the bound's bytes, the program ended.
TEST_F(WindowsProgramsTest, OutputBeyondTheBoundEndsTheProgram) {
  std::string err;
  const ProgramResult flood = programs_.Run("git", {"flood"}, {"GIT_"}, 100'000, &err);
  ASSERT_TRUE(flood.started) << err;
  EXPECT_TRUE(flood.cut);
  EXPECT_EQ(flood.output, std::string(100'000, 'x'));
}

// The pages take the dates of the stand-in's log; without git, the files'
// dates and the warning.
TEST_F(WindowsProgramsTest, PagesTakeTheDatesOfTheLog) {
  MemoryFileSystem fs;
  RecordingWindowSystem ui;
  for (const char* page : {"a.htm", "sub\\b.htm", "new.htm"}) fs.AddFile("C:\\site\\"s + page, "", {2026, 12, 30});
  SiteRecord record;
  RecordSite(fs, ui, "C:\\site\\", &record);
  const auto date = [&](const char* name) {
    return record.pages.row(FindRow(record.pages, "C:\\site\\"s + name)).modified_ns;
  };
  const int64_t file_date = date("new.htm");
  const GitDating dating = DateFromGit(programs_, "C:\\site", &record);
  EXPECT_EQ(dating.warning, "");
  EXPECT_EQ(dating.dated, 2);
  EXPECT_EQ(date("a.htm"), 1500000000'000'000'000);
  EXPECT_EQ(date("sub\\b.htm"), 1500000000'000'000'000);
  EXPECT_EQ(date("new.htm"), file_date);
  ::SetEnvironmentVariableW(L"PATH", (OwnFolder() + L"no-such-folder").c_str());
  EXPECT_EQ(DateFromGit(programs_, "C:\\site", &record).warning,
            Cp1252Literal("Dates de git non lues (git introuvable) ; les pages gardent la date de leur fichier"));
}

}  // namespace
}  // namespace quorvo
