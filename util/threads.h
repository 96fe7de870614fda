// The threads of one run: made once, by the run, and lent to what works
// aside — the walk's listings ahead, the titles cache read and matched while
// the site is walked, the pages read ahead, the lines of a page made on every
// core. Nothing else in the program starts a thread.
//
// The contract, for every task given to a Threads:
// - It runs once: on a thread of the set, or on the thread that waits for it
//   when no thread of the set took it yet (none free, none could be
//   started). The work is the same either way, only slower; a run on a
//   machine that gives no thread at all goes on with its own.
// - No exception ever leaves a thread of the set. Whatever a task throws
//   (out of memory included) is kept, and thrown again to the thread that
//   waits for the task: Task::Get, or ForEach for each of its calls.
// - A task reads and writes only what it is given. What it shares with the
//   waiting thread, or with other tasks, is said where it is given, and is
//   read by the waiter only once Get or ForEach has returned.
// - A task that is not waited for is never left running: dropping its Task
//   (or ~Task) takes it back if it has not started and waits for it if it
//   has, so what it was given need only outlive its Task.
#ifndef QUORVO_UTIL_THREADS_H_
#define QUORVO_UTIL_THREADS_H_

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

namespace quorvo {

class Threads {
  struct Job;

 public:
  // How many threads a run lends at most for work of each kind, from the
  // machine: `cores` processors, and `files` more files the process may open
  // at once (its limit less those it holds).
  struct Sizes {
    int readers = 0;       // pages opened at once, the caller's thread included
    int slow_readers = 0;  // the same where each open waits on the disk
    int listers = 0;       // folders listed at once, the caller's thread included
    int makers = 0;        // lines made at once (processor work), the caller's included
  };
  // `concurrent_reads`: what the file system serves at once. Some files stay
  // for the run's own use: its lock, the cache, the page it writes, the
  // search script; one listing ahead is also the cache's reading.
  static Sizes SizesFor(int cores, int files, int concurrent_reads);

  // The processors this process may run on (its affinity: `taskset -c 2`
  // gives one), at least 1.
  static int UsableCores();

  // Whether pages were read slowly enough, `pages` of them in `wall_ns` by
  // `width` readers, that each mostly waited on the disk (a network disk's
  // round trip): then more opens at once shorten the run, where on a disk
  // that answers at once they only contend for the processors.
  static bool OpensWait(int64_t wall_ns, size_t pages, int width);

  // Up to `limit` threads besides the callers' (0: the callers do all the
  // work), started when work comes and no thread of the set is free.
  explicit Threads(int limit);
  // Waits for the tasks under way; tasks never started are not run.
  ~Threads();
  Threads(const Threads&) = delete;
  Threads& operator=(const Threads&) = delete;

  int limit() const { return limit_; }

  // Starts threads in the background until `count` of them (at most the
  // limit) are there, so that work given later finds them ready.
  void Prepare(int count);

  // A task given to Aside: its result, once it has run.
  template <typename Result>
  class Task {
   public:
    Task() = default;
    Task(Task&&) noexcept = default;
    Task& operator=(Task&& other) noexcept {
      Drop();
      job_ = std::move(other.job_);
      threads_ = other.threads_;
      return *this;
    }
    ~Task() { Drop(); }
    bool valid() const { return job_ != nullptr; }
    // Its result: waited for when a thread runs it, run here when none took
    // it yet. What it threw is thrown here. Once only.
    Result Get() {
      std::shared_ptr<Job> job = std::move(job_);
      threads_->Await(*job);
      if (job->failure) std::rethrow_exception(job->failure);
      return std::move(*static_cast<JobOf<Result>&>(*job).result);
    }
    // Never run if not started, else waited for; its result is dropped.
    void Drop() {
      if (job_) threads_->Withdraw(*job_);
      job_.reset();
    }

   private:
    friend class Threads;
    Task(Threads* threads, std::shared_ptr<Job> job) : threads_(threads), job_(std::move(job)) {}
    Threads* threads_ = nullptr;
    std::shared_ptr<Job> job_;
  };

  // `work()` to be run on a thread of the set, or by whoever waits for it.
  // `work` holds what it is given (captures by value, or references to what
  // outlives the Task). Throws only when the task cannot be made (memory).
  template <typename Work>
  Task<std::invoke_result_t<Work&>> Aside(Work work) {
    auto job = MakeJob(std::move(work));
    Submit(job);
    return Task<std::invoke_result_t<Work&>>(this, std::move(job));
  }

  // `work()` run by whoever waits for it, never by a thread of the set: for
  // work that must not run beside the caller's (a file system read from one
  // thread at a time), given the same form as the rest.
  template <typename Work>
  Task<std::invoke_result_t<Work&>> Later(Work work) {
    return Task<std::invoke_result_t<Work&>>(this, MakeJob(std::move(work)));
  }

  // Calls task(i) once for each i below `count`, on the calling thread and
  // on up to `width` - 1 threads of the set, and returns when every call has
  // returned. When a call throws, no index is taken after it, and the first
  // exception is thrown here once every call under way has returned.
  void ForEach(size_t count, int width, const std::function<void(size_t)>& task);

 private:
  enum class State { kQueued, kRunning, kDone };
  struct Job {
    virtual ~Job() = default;
    std::function<void()> work;
    std::exception_ptr failure;
    State state = State::kQueued;  // guarded by Threads::mutex_
  };
  template <typename Result>
  struct JobOf : Job {
    std::optional<Result> result;
  };

  // A job that keeps what `work` gives as its result.
  template <typename Work>
  static std::shared_ptr<Job> MakeJob(Work work) {
    auto job = std::make_shared<JobOf<std::invoke_result_t<Work&>>>();
    job->work = [job = job.get(), work = std::move(work)]() mutable { job->result.emplace(work()); };
    return job;
  }
  void Submit(const std::shared_ptr<Job>& job);
  // Runs `job` here unless a thread of the set has it, then waits for its end.
  void Await(Job& job);
  void Withdraw(Job& job);
  // Starts one more thread when the limit allows; false when none starts.
  bool StartOne();
  void Work() noexcept;
  static void Run(Job& job) noexcept;

  const int limit_;
  std::mutex mutex_;
  std::condition_variable queued_;  // a job was queued, or the end
  std::condition_variable done_;    // a job ended
  std::deque<std::shared_ptr<Job>> queue_;
  int idle_ = 0;               // threads waiting for a job
  bool cannot_start_ = false;  // the system refused a thread: no more tries
  bool ending_ = false;
  std::vector<std::thread> threads_;
  std::thread starter_;  // Prepare's
};

}  // namespace quorvo

#endif  // QUORVO_UTIL_THREADS_H_
