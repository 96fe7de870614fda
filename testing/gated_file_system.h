// A memory disk whose every opening of a page waits until the test lets it
// through: a run that hangs on one open, for as long as the test wants.
#ifndef QUORVO_TESTING_GATED_FILE_SYSTEM_H_
#define QUORVO_TESTING_GATED_FILE_SYSTEM_H_

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "testing/memory_file_system.h"

namespace quorvo {

class GatedFileSystem : public MemoryFileSystem {
 public:
  using MemoryFileSystem::OpenForReading;
  std::unique_ptr<LineReader> OpenForReading(std::string_view path, std::string* err, bool* limited) override {
    if (path.ends_with(".htm")) {
      std::unique_lock<std::mutex> hold(mutex_);
      ++waiting_;
      changed_.wait(hold, [&] { return passes_ > 0; });
      --passes_;
      --waiting_;
    }
    return MemoryFileSystem::OpenForReading(path, err, limited);
  }
  // Lets `n` more openings through.
  void Let(int n) {
    std::lock_guard<std::mutex> hold(mutex_);
    passes_ += n;
    changed_.notify_all();
  }
  // Whether an opening waits at the gate.
  bool Waiting() {
    std::lock_guard<std::mutex> hold(mutex_);
    return waiting_ > 0;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int passes_ = 0;
  int waiting_ = 0;
};

}  // namespace quorvo

#endif  // QUORVO_TESTING_GATED_FILE_SYSTEM_H_
