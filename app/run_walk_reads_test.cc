// The pages a run reads are read while the site is walked, and the run
// writes what it writes when they are read after the walk.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "app/run.h"
#include "testing/fixed_clock.h"
#include "testing/memory_file_system.h"
#include "testing/recording_window_system.h"
#include "util/encoding.h"

namespace quorvo {
namespace {

// A memory disk whose listing of one folder waits until one page has been
// opened: a run that reads nothing before the walk is over would wait
// there for ever, so the wait gives up after a minute, noting it.
class ListingAfterOpenFileSystem : public MemoryFileSystem {
 public:
  ListingAfterOpenFileSystem(std::string folder, std::string page)
      : folder_(std::move(folder)), page_(std::move(page)) {}
  using MemoryFileSystem::OpenForReading;
  std::unique_ptr<LineReader> OpenForReading(std::string_view path, std::string* err, bool* limited) override {
    if (path == page_) {
      std::lock_guard hold(mutex_);
      opened_ = true;
      changed_.notify_all();
    }
    return MemoryFileSystem::OpenForReading(path, err, limited);
  }
  bool ListDirectoryWithInfo(std::string_view path, std::vector<DirEntry>* entries, std::vector<std::string>* warnings,
                             std::string* err, bool* limited, const NameTest* wants_info) override {
    if (path == folder_) {
      std::unique_lock hold(mutex_);
      if (!changed_.wait_for(hold, std::chrono::minutes(1), [&] { return opened_; })) gave_up_ = true;
    }
    return MemoryFileSystem::ListDirectoryWithInfo(path, entries, warnings, err, limited, wants_info);
  }
  bool gave_up() {
    std::lock_guard hold(mutex_);
    return gave_up_;
  }

 private:
  const std::string folder_;
  const std::string page_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool opened_ = false;
  bool gave_up_ = false;
};

constexpr char kSettings[] =
    "SEARCH=search.htm\r\nALL=all.htm\r\nNEWS=recent.htm\r\nREPERTOIRE=C:\\site\\\r\nACTIF=0\r\n";

// A small site with what sets pages apart for the readers: dates in and out
// of the window, names and folders the filter leaves out, a page that cannot
// be opened, one whose opening meets the process's limit once, the run's own
// pages.
void AddSite(MemoryFileSystem* fs) {
  fs->AddFile("C:\\prog\\meta_r.txt", "script();");
  fs->AddFile("C:\\prog\\quorvo.INI", kSettings);
  fs->AddFile("C:\\site\\a.htm", "<title>A</title><meta name=\"keywords\" content=\"un, deux\">", {2024, 3, 5});
  fs->AddFile("C:\\site\\old.htm", "<title>Old</title>", {2001, 1, 1});
  fs->AddFile("C:\\site\\index.htm", "<title>Home</title>", {2024, 3, 5});
  fs->AddFile("C:\\site\\Copie de a.htm", "<title>Copy</title>", {2024, 3, 5});
  fs->AddFile("C:\\site\\recent.htm", "previous", {2024, 3, 5});
  fs->AddFile("C:\\site\\frame\\f.htm", "<title>F</title>", {2024, 3, 5});
  fs->AddFile("C:\\site\\_vti_cnf\\a.htm", "<title>Meta</title>", {2024, 3, 5});
  fs->AddFile("C:\\site\\m\\b.htm", "<title>B</title>", {2024, 3, 4});
  fs->AddFile("C:\\site\\m\\locked.htm", "<title>Locked</title>", {2024, 3, 4});
  fs->AddFile("C:\\site\\m\\limit.htm", "<title>Limit</title>", {2024, 3, 4});
  fs->AddFile("C:\\site\\m\\n\\c.htm", "<title>C</title>", {2024, 2, 1});
  fs->AddFile("C:\\site\\zz\\d.htm", "<title>D</title>", {2024, 3, 1});
  fs->FailOn(MemoryFileSystem::Op::kRead, "C:\\site\\m\\locked.htm");
  fs->LimitOn(MemoryFileSystem::Op::kRead, "C:\\site\\m\\limit.htm", 1);
}

struct Outcome {
  int status = 0;
  std::map<std::string, std::string> pages;
  std::vector<std::string> warnings;
  std::vector<std::string> opened;  // the pages opened, sorted
};

Outcome RunOn(MemoryFileSystem& fs, int runs, bool use_cache) {
  FixedClock clock{DateTime{2024, 3, 6, 15, 30, 0}};
  ProgramInfo program;
  program.directory = "C:\\prog";
  program.base_name = "quorvo";
  program.settings_beside_when_writable = true;
  program.major = 1;
  program.cache_home = "C:\\cache";
  Outcome out;
  for (int run = 0; run < runs; ++run) {
    RecordingWindowSystem ui;
    Host host{fs, clock, ui, program};
    RunState state;
    state.use_cache = use_cache;
    const size_t before = fs.opened().size();
    out.status = StartUnattended(host, state);
    out.opened.assign(fs.opened().begin() + static_cast<std::ptrdiff_t>(before), fs.opened().end());
    std::erase_if(out.opened, [](const std::string& path) { return !path.starts_with("C:\\site\\"); });
    std::sort(out.opened.begin(), out.opened.end());
    out.warnings = ui.Texts(RecordingWindowSystem::Event::kWarning);
  }
  for (const char* page : {"recent.htm", "all.htm", "search.htm"}) {
    out.pages[page] = fs.Content(std::string("C:\\site\\") + page);
  }
  return out;
}

TEST(RunReadsDuringWalkTest, PagesAreReadWhileTheSiteIsStillWalked) {
  // The last folder is listed only once a page of the base folder is open.
  ListingAfterOpenFileSystem fs("C:\\site\\zz\\", "C:\\site\\a.htm");
  AddSite(&fs);
  fs.set_concurrent_reads(8);
  const Outcome overlapped = RunOn(fs, 1, false);
  EXPECT_FALSE(fs.gave_up());
  MemoryFileSystem alone;
  AddSite(&alone);
  EXPECT_EQ(overlapped.pages, RunOn(alone, 1, false).pages);
}

// One reader after the walk against several during it: the same pages, the
// same warnings, and each page opened as often, the first run and a run
// taking the titles from the cache.
TEST(RunReadsDuringWalkTest, ReadingDuringTheWalkChangesNothingTheRunTells) {
  const struct {
    const char* name;
    int runs;
    bool cache;
  } cases[] = {
      {"without the cache", 1, false},
      {"the cache made", 1, true},
      {"the cache used", 2, true},
  };
  for (const auto& c : cases) {
    MemoryFileSystem alone;
    AddSite(&alone);
    const Outcome one = RunOn(alone, c.runs, c.cache);
    MemoryFileSystem several;
    AddSite(&several);
    several.set_concurrent_reads(8);
    const Outcome many = RunOn(several, c.runs, c.cache);
    EXPECT_EQ(one.status, kPageFailed) << c.name;  // the page that cannot be read
    EXPECT_EQ(many.status, one.status) << c.name;
    EXPECT_EQ(many.pages, one.pages) << c.name;
    EXPECT_NE(one.pages.at("all.htm").find("Limit"), std::string::npos) << c.name;
    EXPECT_EQ(many.warnings, one.warnings) << c.name;
    EXPECT_EQ(many.opened, one.opened) << c.name;
    EXPECT_EQ(std::count(many.opened.begin(), many.opened.end(), "C:\\site\\old.htm"), 0) << c.name;
  }
}

}  // namespace
}  // namespace quorvo
