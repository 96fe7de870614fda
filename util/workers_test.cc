#include "util/workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace quorvo {
namespace {

TEST(WorkersTest, EachIndexOnceInEveryBatch) {
  for (const int threads : {0, 1, 7}) {
    Workers workers(threads);
    for (const size_t count : {size_t{0}, size_t{1}, size_t{5000}, size_t{3}}) {
      std::vector<std::atomic<int>> calls(count);
      workers.ForEach(count, [&](size_t i) { calls[i].fetch_add(1); });
      for (size_t i = 0; i < count; ++i) {
        ASSERT_EQ(calls[i].load(), 1) << threads << " threads, batch of " << count << ", index " << i;
      }
    }
  }
}

TEST(WorkersTest, CallsRunTogetherAndAllEndBeforeTheBatch) {
  // Each call waits until all four have begun: the batch ends only if the
  // workers, started while it goes on, take their share.
  Workers workers(3);
  std::mutex mutex;
  std::condition_variable all_in;
  int in = 0;
  std::atomic<int> ended{0};
  workers.ForEach(4, [&](size_t) {
    std::unique_lock lock(mutex);
    if (++in == 4) all_in.notify_all();
    all_in.wait(lock, [&] { return in == 4; });
    lock.unlock();
    ended.fetch_add(1);
  });
  EXPECT_EQ(ended.load(), 4);
}

TEST(WorkersTest, AThrowEndsTheBatchOnceEveryCallIsOut) {
  // On the caller's thread or on a worker's, the first exception goes on
  // from ForEach, after which no call of the batch runs.
  Workers workers(4);
  const std::thread::id caller = std::this_thread::get_id();
  for (const bool on_caller : {true, false}) {
    std::atomic<bool> returned{false};
    std::atomic<bool> late{false};
    std::atomic<bool> worker_threw{false};
    EXPECT_THROW(workers.ForEach(100000,
                                 [&](size_t) {
                                   if (returned.load()) late = true;
                                   const bool mine = std::this_thread::get_id() == caller;
                                   if (mine == on_caller) {
                                     worker_threw = !mine;
                                     throw std::runtime_error("full");
                                   }
                                   // The caller waits for a worker to have thrown.
                                   while (mine && !worker_threw.load()) std::this_thread::yield();
                                 }),
                 std::runtime_error)
        << (on_caller ? "on the caller" : "on a worker");
    returned = true;
    // The workers are still there for the next batch.
    std::atomic<int> calls{0};
    workers.ForEach(100, [&](size_t) { calls.fetch_add(1); });
    EXPECT_EQ(calls.load(), 100);
    EXPECT_FALSE(late.load()) << (on_caller ? "on the caller" : "on a worker");
  }
}

}  // namespace
}  // namespace quorvo
