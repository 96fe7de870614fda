// Threads that share the work of a loop: started once, in the background,
// and kept for each batch given them, so that a batch of slow readings (a
// network disk answers each after a round trip) has many in flight without
// paying for the threads' start each time.
#ifndef QUORVO_UTIL_WORKERS_H_
#define QUORVO_UTIL_WORKERS_H_

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace quorvo {

class Workers {
 public:
  // Up to `threads` threads besides the caller's, started one after another
  // by a thread of their own while the caller goes on: each takes its share
  // of the batch under way as soon as it runs. Fewer when the system gives
  // no more; none at all leaves the caller to do the work alone.
  explicit Workers(int threads);
  // Waits for the threads to end.
  ~Workers();
  Workers(const Workers&) = delete;
  Workers& operator=(const Workers&) = delete;

  // Calls task(i) once for each i below `count`, on the calling thread and
  // the workers, and returns when every call has returned. When a call
  // throws (out of memory), no index is taken after it, and the first
  // exception goes on from here once every call under way has returned.
  void ForEach(size_t count, const std::function<void(size_t)>& task);

 private:
  void Start(int threads);
  void Work();
  // Takes indexes of the batch `generation` until none is left.
  void Share(uint64_t generation);

  std::mutex mutex_;
  std::condition_variable batch_;  // a batch was given, or the end
  std::condition_variable done_;   // a worker left the batch
  const std::function<void(size_t)>* task_ = nullptr;
  size_t count_ = 0;
  size_t next_ = 0;
  uint64_t generation_ = 0;  // the batch under way, counted from 1
  int busy_ = 0;             // workers within the batch under way
  bool ending_ = false;
  std::exception_ptr failure_;        // the batch's first
  std::vector<std::thread> threads_;  // filled by `starter_` alone
  std::thread starter_;
};

}  // namespace quorvo

#endif  // QUORVO_UTIL_WORKERS_H_
