#include "util/threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sched.h>
#endif

namespace quorvo {
namespace {

TEST(ThreadsTest, EachIndexOnceInEveryBatch) {
  for (const int limit : {0, 1, 7}) {
    Threads threads(limit);
    for (const size_t count : {size_t{0}, size_t{1}, size_t{5000}, size_t{3}}) {
      for (const int width : {1, 4, 64}) {
        std::vector<std::atomic<int>> calls(count);
        threads.ForEach(count, width, [&](size_t i) { calls[i].fetch_add(1); });
        for (size_t i = 0; i < count; ++i) {
          ASSERT_EQ(calls[i].load(), 1) << limit << " threads, width " << width << ", batch of " << count << ", index "
                                        << i;
        }
      }
    }
  }
}

TEST(ThreadsTest, CallsRunTogetherAndAllEndBeforeTheBatch) {
  // Each call waits until all four have begun: the batch ends only if the
  // threads, started as the work comes, take their share.
  Threads threads(3);
  std::mutex mutex;
  std::condition_variable all_in;
  int in = 0;
  std::atomic<int> ended{0};
  threads.ForEach(4, 4, [&](size_t) {
    std::unique_lock lock(mutex);
    if (++in == 4) all_in.notify_all();
    all_in.wait(lock, [&] { return in == 4; });
    lock.unlock();
    ended.fetch_add(1);
  });
  EXPECT_EQ(ended.load(), 4);
}

TEST(ThreadsTest, AWideBatchRunsTogetherBesideThreadsLeftIdle) {
  // A narrow batch first leaves threads idle; the wide one after it still
  // gets a thread for each call beyond them: each call waits until all
  // eight have begun (a bound ends the wait, and the test, if they never do).
  for (const int narrow : {0, 2, 3, 7}) {
    Threads threads(7);
    if (narrow > 0) threads.ForEach(static_cast<size_t>(narrow), narrow, [](size_t) {});
    std::mutex mutex;
    std::condition_variable all_in;
    int in = 0;
    std::atomic<int> together{0};
    threads.ForEach(8, 8, [&](size_t) {
      std::unique_lock lock(mutex);
      if (++in == 8) all_in.notify_all();
      if (all_in.wait_for(lock, std::chrono::seconds(60), [&] { return in == 8; })) together.fetch_add(1);
    });
    EXPECT_EQ(together.load(), 8) << narrow;
  }
}

TEST(ThreadsTest, AThrowEndsTheBatchOnceEveryCallIsOut) {
  // On the caller's thread or on one of the set's, the first exception goes
  // on from ForEach, after which no call of the batch runs.
  Threads threads(4);
  const std::thread::id caller = std::this_thread::get_id();
  for (const bool on_caller : {true, false}) {
    std::atomic<bool> returned{false};
    std::atomic<bool> late{false};
    std::atomic<bool> threw{false};
    EXPECT_THROW(threads.ForEach(100000, 5,
                                 [&](size_t) {
                                   if (returned.load()) late = true;
                                   const bool mine = std::this_thread::get_id() == caller;
                                   if (mine == on_caller) {
                                     threw = true;
                                     throw std::bad_alloc();
                                   }
                                   // The others wait for the thrower, however the threads are
                                   // scheduled: else they might take every index first.
                                   while (!threw.load()) std::this_thread::yield();
                                 }),
                 std::bad_alloc)
        << (on_caller ? "on the caller" : "on a thread of the set");
    returned = true;
    // The threads are still there for the next batch.
    std::atomic<int> calls{0};
    threads.ForEach(100, 5, [&](size_t) { calls.fetch_add(1); });
    EXPECT_EQ(calls.load(), 100);
    EXPECT_FALSE(late.load()) << (on_caller ? "on the caller" : "on a thread of the set");
  }
}

TEST(ThreadsTest, ATaskAsideGivesItsResultOrWhatItThrew) {
  for (const int limit : {0, 2}) {
    Threads threads(limit);
    const std::thread::id caller = std::this_thread::get_id();
    auto result = threads.Aside([] { return std::string(40, 'x'); });
    auto failed = threads.Aside([]() -> int { throw std::runtime_error("disk"); });
    auto later = threads.Later([caller] { return std::this_thread::get_id() == caller; });
    EXPECT_EQ(result.Get(), std::string(40, 'x')) << limit;
    EXPECT_THROW(failed.Get(), std::runtime_error) << limit;
    EXPECT_TRUE(later.Get()) << limit;  // run by whoever waits for it
  }
}

TEST(ThreadsTest, ATaskDroppedNeverRunsOrIsWaitedFor) {
  // One thread, held by a first task: the second is dropped before it
  // starts and never runs; the first, dropped while it runs, is waited for.
  Threads threads(1);
  std::atomic<bool> started{false};
  std::atomic<bool> release{false};
  std::atomic<bool> ended{false};
  std::atomic<bool> second_ran{false};
  auto first = threads.Aside([&] {
    started = true;
    while (!release.load()) std::this_thread::yield();
    ended = true;
    return 1;
  });
  while (!started.load()) std::this_thread::yield();
  {
    auto second = threads.Aside([&] { return second_ran = true; });
  }
  std::thread releaser([&] { release = true; });
  first.Drop();
  EXPECT_TRUE(ended.load());
  releaser.join();
  threads.ForEach(8, 2, [](size_t) {});  // the thread is free again
  EXPECT_FALSE(second_ran.load());
}

TEST(ThreadsSizesTest, FewReadersACoreManyOnlyForWaitingOpens) {
  struct Case {
    int cores, files, concurrent;
    int readers, slow_readers, listers, makers;
  } cases[] = {
      {1, 65536, 64, 2, 64, 2, 1},
      {2, 65536, 64, 3, 64, 3, 2},
      {15, 65536, 64, 16, 64, 16, 15},
      {8, 65536, 1, 1, 1, 1, 8},  // a file system read from one thread
      {4, 6, 64, 2, 2, 2, 4},     // two files left beside the run's own four
      {0, 65536, 64, 2, 64, 2, 1},
  };
  for (const Case& c : cases) {
    const Threads::Sizes s = Threads::SizesFor(c.cores, c.files, c.concurrent);
    EXPECT_EQ(s.readers, c.readers) << c.cores << " " << c.files;
    EXPECT_EQ(s.slow_readers, c.slow_readers) << c.cores << " " << c.files;
    EXPECT_EQ(s.listers, c.listers) << c.cores << " " << c.files;
    EXPECT_EQ(s.makers, c.makers) << c.cores << " " << c.files;
  }
}

TEST(ThreadsSizesTest, OpensWaitWhenEachReaderSpendsAQuarterMillisecondAPage) {
  struct Case {
    int64_t wall_ns;
    size_t pages;
    int width;
    bool wait;
  } cases[] = {
      {128000000, 256, 2, true},   // 1 ms an open, two readers
      {4000000, 256, 16, true},    // 250 us a page on each of 16
      {5000000, 256, 3, false},    // 59 us a page on each: processor work
      {2000000, 256, 16, false},
      {0, 256, 2, false},
      {1000000000, 0, 2, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Threads::OpensWait(c.wall_ns, c.pages, c.width), c.wait) << c.wall_ns << " " << c.width;
  }
}

#ifndef _WIN32
TEST(ThreadsSizesTest, UsableCoresAreThoseTheProcessMayRunOn) {
  cpu_set_t before;
  ASSERT_EQ(sched_getaffinity(0, sizeof before, &before), 0);
  EXPECT_EQ(Threads::UsableCores(), CPU_COUNT(&before));
  // This thread alone on the first processor it may use, as `taskset -c`
  // starts a process.
  int first = 0;
  while (!CPU_ISSET(first, &before)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  const int usable = Threads::UsableCores();
  ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
  EXPECT_EQ(usable, 1);
}
#endif

}  // namespace
}  // namespace quorvo
