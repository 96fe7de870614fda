#include "util/workers.h"

#include <system_error>
#include <utility>

namespace quorvo {

Workers::Workers(int threads) {
  if (threads <= 0) return;
  try {
    starter_ = std::thread([this, threads] { Start(threads); });
  } catch (const std::system_error&) {
    // No thread at all: the caller works alone.
  }
}

Workers::~Workers() {
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  batch_.notify_all();
  if (starter_.joinable()) starter_.join();
  for (std::thread& t : threads_) t.join();
}

void Workers::Start(int threads) {
  for (int i = 0; i < threads; ++i) {
    {
      std::lock_guard lock(mutex_);
      if (ending_) return;
    }
    try {
      threads_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
      return;  // a limit on threads: those started do the work
    }
  }
}

void Workers::Work() {
  uint64_t seen = 0;
  std::unique_lock lock(mutex_);
  for (;;) {
    // A batch started before this thread did is joined if work is left.
    batch_.wait(lock, [&] { return ending_ || (generation_ != seen && next_ < count_); });
    if (ending_) return;
    seen = generation_;
    ++busy_;
    lock.unlock();
    Share(seen);
    lock.lock();
    if (--busy_ == 0) done_.notify_all();
  }
}

void Workers::Share(uint64_t generation) {
  for (;;) {
    size_t i;
    {
      std::lock_guard lock(mutex_);
      if (generation != generation_ || next_ >= count_) return;
      i = next_++;
    }
    try {
      (*task_)(i);
    } catch (...) {
      // The first failure ends the batch: no index is taken after it.
      std::lock_guard lock(mutex_);
      if (!failure_) failure_ = std::current_exception();
      next_ = count_;
      return;
    }
  }
}

void Workers::ForEach(size_t count, const std::function<void(size_t)>& task) {
  uint64_t generation;
  {
    std::lock_guard lock(mutex_);
    task_ = &task;
    count_ = count;
    next_ = 0;
    failure_ = nullptr;
    generation = ++generation_;
  }
  batch_.notify_all();
  Share(generation);
  // Every index is taken; those still running end before the batch does.
  std::exception_ptr failure;
  {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return busy_ == 0; });
    task_ = nullptr;
    failure = std::exchange(failure_, nullptr);
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace quorvo
