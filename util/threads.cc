#include "util/threads.h"

#include <algorithm>
#include <atomic>
#include <bit>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <sched.h>
#endif

namespace quorvo {

int Threads::UsableCores() {
#ifdef _WIN32
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
    return std::popcount(static_cast<uint64_t>(process));
  }
#else
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
#endif
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

bool Threads::OpensWait(int64_t wall_ns, size_t pages, int width) {
  // A page the system holds in memory is opened and read in some tens of
  // microseconds of processor time; a quarter of a millisecond a page on
  // each reader is waiting.
  constexpr int64_t kWaitingNs = 250000;
  if (pages == 0 || wall_ns <= 0) return false;
  return wall_ns / static_cast<int64_t>(pages) * std::max(1, width) >= kWaitingNs;
}

Threads::Sizes Threads::SizesFor(int cores, int files, int concurrent_reads) {
  // The run's own files: the site's lock, the cache read during the walk,
  // the page being written and the search script read into it.
  constexpr int kOwnFiles = 4;
  const int room = std::max(1, files - kOwnFiles);
  cores = std::max(1, cores);
  Sizes sizes;
  // Reading pages the system holds is processor work: a reader a core and
  // one more to wait on the disk; many only where opens are seen to wait.
  sizes.slow_readers = std::clamp(room, 1, std::max(1, concurrent_reads));
  sizes.readers = std::min(sizes.slow_readers, cores + 1);
  // Listing is mostly the system's work on the processor: a thread for each
  // core and one to wait on the disk; more only contend.
  sizes.listers = std::clamp(room, 1, std::min(std::max(1, concurrent_reads), cores + 1));
  sizes.makers = cores;
  return sizes;
}

Threads::Threads(int limit) : limit_(std::max(0, limit)) {}

Threads::~Threads() {
  {
    std::lock_guard lock(mutex_);
    ending_ = true;
  }
  queued_.notify_all();
  if (starter_.joinable()) starter_.join();
  for (std::thread& t : threads_) t.join();
}

bool Threads::StartOne() {
  // Called with mutex_ held; the new thread waits for it to be let go.
  if (cannot_start_ || ending_ || static_cast<int>(threads_.size()) >= limit_) return false;
  try {
    threads_.emplace_back([this] { Work(); });
    return true;
  } catch (...) {
    // A limit on processes, or no memory for the thread or for the error
    // that tells it: the threads there do the work, or the callers.
    cannot_start_ = true;
    return false;
  }
}

void Threads::Prepare(int count) {
  std::lock_guard lock(mutex_);
  if (starter_.joinable() || cannot_start_ || limit_ == 0) return;
  count = std::min(count, limit_);
  try {
    starter_ = std::thread([this, count]() noexcept {
      for (;;) {
        std::lock_guard lock(mutex_);
        if (static_cast<int>(threads_.size()) >= count || !StartOne()) return;
      }
    });
  } catch (...) {
    cannot_start_ = true;  // no thread at all
  }
}

void Threads::Submit(const std::shared_ptr<Job>& job) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(job);
    // The idle threads take as many jobs; one more thread for each job
    // beyond them (an idle thread counts until it wakes and takes one).
    if (static_cast<int>(queue_.size()) > idle_) StartOne();
  }
  queued_.notify_one();
}

void Threads::Run(Job& job) noexcept {
  try {
    job.work();
  } catch (...) {
    job.failure = std::current_exception();
  }
  job.work = nullptr;  // what it held goes now, on the thread that ran it
}

void Threads::Work() noexcept {
  std::unique_lock lock(mutex_);
  for (;;) {
    ++idle_;
    queued_.wait(lock, [&] { return ending_ || !queue_.empty(); });
    --idle_;
    if (ending_) return;
    const std::shared_ptr<Job> job = std::move(queue_.front());
    queue_.pop_front();
    if (job->state != State::kQueued) continue;  // taken back, or run by its waiter
    job->state = State::kRunning;
    lock.unlock();
    Run(*job);
    lock.lock();
    job->state = State::kDone;
    done_.notify_all();
  }
}

void Threads::Await(Job& job) {
  std::unique_lock lock(mutex_);
  if (job.state == State::kQueued) {
    // No thread took it yet: this one runs it rather than wait its turn.
    job.state = State::kRunning;
    lock.unlock();
    Run(job);
    lock.lock();
    job.state = State::kDone;
    return;
  }
  done_.wait(lock, [&] { return job.state == State::kDone; });
}

void Threads::Withdraw(Job& job) {
  std::unique_lock lock(mutex_);
  if (job.state == State::kQueued) {
    job.state = State::kDone;  // the queue lets it go when it comes to it
    return;
  }
  done_.wait(lock, [&] { return job.state == State::kDone; });
}

void Threads::ForEach(size_t count, int width, const std::function<void(size_t)>& task) {
  std::atomic<size_t> next{0};
  std::mutex failure_mutex;
  std::exception_ptr failure;
  const auto share = [&] {
    for (;;) {
      const size_t i = next.fetch_add(1);
      if (i >= count) return true;
      try {
        task(i);
      } catch (...) {
        // The first failure ends the batch: no index is taken after it.
        std::lock_guard lock(failure_mutex);
        if (!failure) failure = std::current_exception();
        next.store(count);
        return true;
      }
    }
  };
  const size_t helpers = count < 2 ? 0 : std::min<size_t>(std::max(0, width - 1), count - 1);
  std::vector<Task<bool>> tasks;
  try {
    tasks.reserve(helpers);
    for (size_t h = 0; h < std::min<size_t>(helpers, limit_); ++h) tasks.push_back(Aside(share));
  } catch (...) {
    // No memory for more helpers: those given, and this thread, do the work.
  }
  share();
  // Helpers not started yet are run here: they find nothing left.
  for (Task<bool>& t : tasks) t.Get();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace quorvo
