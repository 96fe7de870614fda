#include "pages/walk_reads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "testing/memory_file_system.h"
#include "testing/recording_window_system.h"
#include "util/text.h"

namespace quorvo {
namespace {

// A steady count that moves only when told, from any thread.
class MovedClock : public Clock {
 public:
  DateTime Now() override { return DateTime{2024, 3, 6, 15, 30, 0}; }
  void Sleep(int) override {}
  int64_t SteadyNs() override { return steady_ns_.load(); }
  int UtcOffsetMinutes(const DateTime&) override { return 0; }
  int UtcOffsetMinutesAt(int64_t) override { return 0; }
  void Move(int64_t ns) { steady_ns_ += ns; }

 private:
  std::atomic<int64_t> steady_ns_{0};
};

PageRow Row(const std::string& path, uint64_t identity) {
  PageRow row;
  row.path = path;
  row.identity = identity;
  return row;
}

// The pages listed in walk order, the table in key order: what was read comes
// back by row; a page the cache holds unchanged is not opened, one it holds
// changed is; a page that cannot be read tells its warning when it is given.
TEST(WalkReadsTest, WhatIsReadComesBackByRowAndCachedPagesAreNotOpened) {
  MemoryFileSystem fs;
  fs.set_concurrent_reads(8);
  RecordingWindowSystem ui;
  const std::string base = "C:\\site\\";
  for (const char* name : {"z.htm", "cached.htm", "changed.htm", "d\\a.htm", "locked.htm"}) {
    fs.AddFile(base + name, std::string("<title>T ") + name + "</title>");
  }
  fs.FailOn(MemoryFileSystem::Op::kRead, base + "locked.htm");
  CacheContent content;
  content.load = CacheLoad::kUsed;
  content.texts = "OldOld";
  content.pages = {{WordHash("cached.htm"), 7, 0, 3, 0}, {WordHash("changed.htm"), 7, 3, 3, 0}};
  Threads threads(4);
  auto cache = threads.Later([&content] { return content; });
  WalkReads reads(fs, ui, threads, 4, [](std::string_view, const PageRow&) { return true; }, base, std::move(cache));
  // The walk's order: the base folder's pages, then d's.
  const std::vector<PageRow> listed = {Row(base + "z.htm", 1), Row(base + "cached.htm", 7), Row(base + "changed.htm", 8),
                                       Row(base + "locked.htm", 9)};
  reads.Listed(base, listed, 0);
  const std::vector<PageRow> in_d = {Row(base + "d\\a.htm", 2)};
  reads.Listed(base + "d\\", in_d, 4);
  reads.Finish();
  PageTable table;
  table.Assign({listed[1], listed[2], in_d[0], listed[3], listed[0]});  // cached, changed, d\a, locked, z
  reads.Placed(std::vector<int32_t>{5, 1, 2, 4, 3});
  Threads::Task<CacheContent> back = reads.TakeCache();
  ASSERT_TRUE(back.valid());
  EXPECT_EQ(back.Get().pages.size(), 2u);
  PageTexts texts(fs, ui);
  reads.GiveTo(table, &texts);
  std::vector<std::string> opened = fs.opened();
  std::sort(opened.begin(), opened.end());
  EXPECT_EQ(opened, (std::vector<std::string>{base + "changed.htm", base + "d\\a.htm", base + "locked.htm",
                                              base + "z.htm"}));
  EXPECT_FALSE(texts.Held(table.row(1)));  // the cache's to give
  for (const int32_t r : {2, 3, 5}) {
    TitleAndKeywords held;
    ASSERT_TRUE(texts.Held(table.row(r), &held)) << r;
    EXPECT_EQ(held.title, "T " + table.row(r).path.substr(base.size())) << r;
  }
  EXPECT_TRUE(ui.Texts(RecordingWindowSystem::Event::kWarning).empty());
  EXPECT_EQ(texts.Of(table.row(4)).title, "");
  ASSERT_EQ(ui.Texts(RecordingWindowSystem::Event::kWarning).size(), 1u);
  EXPECT_NE(ui.Texts(RecordingWindowSystem::Event::kWarning)[0].find("locked.htm"), std::string::npos);
  EXPECT_EQ(texts.unreadable(), 1);
  EXPECT_EQ(fs.opened().size(), 4u);  // told, not read again
}

// A memory disk each opening of which takes a millisecond on `clock`, and
// whose pages of the folders "late" open only once `wanted` of them are
// opening at once; it gives up after a minute, noting it.
class CrowdedFileSystem : public MemoryFileSystem {
 public:
  CrowdedFileSystem(MovedClock& clock, int wanted) : clock_(clock), wanted_(wanted) {}
  using MemoryFileSystem::OpenForReading;
  std::unique_ptr<LineReader> OpenForReading(std::string_view path, std::string* err, bool* limited) override {
    clock_.Move(1'000'000);
    if (path.find("\\late") != std::string_view::npos) {
      std::unique_lock hold(mutex_);
      ++opening_;
      crowd_.notify_all();
      if (!crowd_.wait_for(hold, std::chrono::minutes(1), [&] { return opening_ >= wanted_; })) gave_up_ = true;
    }
    return MemoryFileSystem::OpenForReading(path, err, limited);
  }
  bool gave_up() {
    std::lock_guard hold(mutex_);
    return gave_up_;
  }

 private:
  MovedClock& clock_;
  const int wanted_;
  std::mutex mutex_;
  std::condition_variable crowd_;
  int opening_ = 0;
  bool gave_up_ = false;
};

// Two readers while opens answer at once; once they are seen to wait (a
// millisecond each), six.
TEST(WalkReadsTest, MoreReadersOnceOpensAreSeenToWait) {
  MovedClock clock;
  CrowdedFileSystem fs(clock, 6);
  fs.set_concurrent_reads(8);
  RecordingWindowSystem ui;
  std::vector<PageRow> early;
  for (int i = 0; i < 96; ++i) {
    early.push_back(Row("C:\\site\\p" + std::to_string(i) + ".htm", 1));
    fs.AddFile(early.back().path, "<title>P</title>");
  }
  Threads threads(8);
  WalkReads reads(fs, ui, threads, 2, [](std::string_view, const PageRow&) { return true; }, "C:\\site\\", {});
  reads.WidenWhenOpensWait(clock, 6);
  reads.Listed("C:\\site\\", early, 0);
  for (int i = 0; i < 6; ++i) {
    const std::string dir = "C:\\site\\late" + std::to_string(i) + "\\";
    const std::vector<PageRow> late = {Row(dir + "p.htm", 1)};
    fs.AddFile(late[0].path, "<title>L</title>");
    reads.Listed(dir, late, early.size() + static_cast<size_t>(i));
  }
  reads.Finish();
  EXPECT_FALSE(fs.gave_up());
}

}  // namespace
}  // namespace quorvo
