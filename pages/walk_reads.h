// The pages a run will read, read while the site is walked: as soon as a
// folder is listed, those of its pages that a stage will list and that the
// cache does not hold unchanged are read on the readers' threads. What they
// read is kept by page, and given to the run's PageTexts once the walk is
// over, as if ReadAhead had read it then; the pages are written as before.
#ifndef QUORVO_PAGES_WALK_READS_H_
#define QUORVO_PAGES_WALK_READS_H_

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "pages/page_cache.h"
#include "pages/page_texts.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/window_system.h"
#include "util/threads.h"
#include "walk/walk.h"

namespace quorvo {

class WalkReads : public WalkWatcher {
 public:
  // Whether a stage will read the page of `row`, of the folder `dir` (with
  // its "\"); called on the walk's thread.
  using Wanted = std::function<bool(std::string_view dir, const PageRow& row)>;

  // Reads on `readers` - 1 threads of `threads` (Finish adds the caller's).
  // `cache`, when valid, is the site's cache being read, for the base folder
  // `base`: a page it holds with the identity the walk gives is not read.
  // `ui` is only asked whether the user asks the run to stop.
  WalkReads(FileSystem& fs, WindowSystem& ui, Threads& threads, int readers, Wanted wanted, std::string base,
            Threads::Task<CacheContent> cache);
  // Reads no more and waits for the readers.
  ~WalkReads() override;

  // Times the readings on `clock`: once opens are seen to wait on the disk
  // (Threads::OpensWait), `readers` read at once (the caller's thread
  // included, in Finish).
  void WidenWhenOpensWait(Clock& clock, int readers) {
    clock_ = &clock;
    wide_readers_ = readers;
  }

  void Listed(std::string_view dir, std::span<const PageRow> rows, size_t first) override;
  void Placed(std::span<const int32_t> row_of) override;

  // Once the walk is over: reads what is still to be read, on this thread
  // too, and waits for the readers.
  void Finish();

  // After Finish, the cache as it was read: what the task the constructor
  // was given gives, then valid only when that one was.
  Threads::Task<CacheContent> TakeCache();

  // After Finish and Placed: gives `texts` what was read, for the pages of
  // `table` (the table the walk made, no row inserted since) it does not
  // hold. A page whose reading met a limit of the process, or that was not
  // read, is not given: ReadAhead reads it.
  void GiveTo(const PageTable& table, PageTexts* texts);

 private:
  // Pages of one folder, read from it held open (FileSystem::OpenFolder).
  struct Page {
    size_t page;  // the walk's number of it
    std::string path;
    uint64_t identity;
  };
  struct Item {
    std::string dir;
    std::vector<Page> pages;
  };
  // Pages of one folder in one item at most, so that the pages of a large
  // folder are read by several readers.
  static constexpr size_t kItemPages = 32;
  struct Done {
    size_t page;
    uint64_t identity;  // what tells it is the row's page
    TitleAndKeywords read;
    std::vector<std::string> warnings;
  };
  // A reader: reads the pages queued until the queue is closed and empty.
  void Read();
  // Starts a reader more, unless none can be made; with mutex_ held.
  void StartReader();
  // Takes back each reader: waits for it (and what it threw, with `get`),
  // or drops it when it never started.
  void JoinReaders(bool get);
  // Notes that `pages` were read in `ns`, and widens when they waited; with
  // mutex_ held.
  void Timed(size_t pages, int64_t ns);
  // Reads the cache, unless a reader did.
  void ReadCache();
  // Whether the cache holds the page of `path` unchanged; after ReadCache.
  bool Cached(const std::string& path, uint64_t identity) const;

  FileSystem& fs_;
  WindowSystem& ui_;
  Threads& threads_;
  const Wanted wanted_;
  const std::string base_;

  // Read by the first reader that needs it, then only looked up.
  std::once_flag cache_once_;
  Threads::Task<CacheContent> cache_;
  const bool has_cache_;
  bool cache_read_ = false;
  CacheContent content_;
  std::exception_ptr cache_failure_;
  std::unordered_map<uint64_t, uint64_t> cached_identity_;  // by the hash of the path below `base_`
  // Set once the above is made: then the walk's thread, too, looks pages up
  // in it, and queues none the cache holds.
  std::atomic<bool> cache_known_{false};

  std::mutex mutex_;  // guards what follows, until the readers
  std::condition_variable queued_;
  std::deque<Item> queue_;
  bool closed_ = false;
  bool dropped_ = false;
  std::vector<Done> done_;
  Clock* clock_ = nullptr;
  int wide_readers_ = 0;
  size_t timed_pages_ = 0;  // read and timed, by all readers
  int64_t timed_ns_ = 0;    // the time they took, summed over the readers
  bool widened_ = false;

  std::vector<Threads::Task<bool>> readers_;  // guarded by mutex_ too
  std::vector<int32_t> row_of_;  // the walk's thread's alone
};

}  // namespace quorvo

#endif  // QUORVO_PAGES_WALK_READS_H_
