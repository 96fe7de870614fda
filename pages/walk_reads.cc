#include "pages/walk_reads.h"

#include <exception>
#include <memory>
#include <utility>

#include "pages/page_reading.h"
#include "util/text.h"

namespace quorvo {
namespace {

// What reading a page on a reader's thread would have told.
class Told : public QuietWindowSystem {
 public:
  void ShowMessage(std::string_view text) override { warnings.emplace_back(text); }
  void Warn(std::string_view text) override { warnings.emplace_back(text); }
  std::vector<std::string> warnings;
};

}  // namespace

WalkReads::WalkReads(FileSystem& fs, WindowSystem& ui, Threads& threads, int readers, Wanted wanted, std::string base,
                     Threads::Task<CacheContent> cache)
    : fs_(fs), ui_(ui), threads_(threads), wanted_(std::move(wanted)), base_(std::move(base)),
      cache_(std::move(cache)),
      has_cache_(cache_.valid()) {
  std::lock_guard lock(mutex_);
  for (int t = 1; t < readers; ++t) StartReader();
}

void WalkReads::StartReader() {
  try {
    readers_.push_back(threads_.Aside([this] {
      Read();
      return true;
    }));
  } catch (...) {
    // No memory for more: those given, or Finish alone, read.
  }
}

void WalkReads::Timed(size_t pages, int64_t ns) {
  // Pages the system holds are read in some tens of microseconds; a sample
  // this large tells a disk that waits on each open from one that does not.
  constexpr size_t kSample = 64;
  timed_pages_ += pages;
  timed_ns_ += ns;
  if (widened_ || dropped_ || timed_pages_ < kSample || !Threads::OpensWait(timed_ns_, timed_pages_, 1)) return;
  widened_ = true;
  while (static_cast<int>(readers_.size()) + 1 < wide_readers_) StartReader();
}

WalkReads::~WalkReads() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
    dropped_ = true;
  }
  queued_.notify_all();
  // Each waited for, or never started; none starts another once dropped.
  JoinReaders(false);
}

void WalkReads::JoinReaders(bool get) {
  // The readers, those a reader started included.
  for (;;) {
    Threads::Task<bool> reader;
    {
      std::lock_guard lock(mutex_);
      if (readers_.empty()) return;
      reader = std::move(readers_.back());
      readers_.pop_back();
    }
    if (get) reader.Get();
  }
}

void WalkReads::Listed(std::string_view dir, std::span<const PageRow> rows, size_t first) {
  std::vector<Item> items;
  const bool known = cache_known_.load(std::memory_order_acquire);
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!wanted_(dir, rows[i]) || (known && Cached(rows[i].path, rows[i].identity))) continue;
    if (items.empty() || items.back().pages.size() == kItemPages) items.push_back({std::string(dir), {}});
    items.back().pages.push_back({first + i, rows[i].path, rows[i].identity});
  }
  if (items.empty()) return;
  {
    std::lock_guard lock(mutex_);
    for (Item& item : items) queue_.push_back(std::move(item));
  }
  if (items.size() == 1) {
    queued_.notify_one();
  } else {
    queued_.notify_all();
  }
}

void WalkReads::Placed(std::span<const int32_t> row_of) { row_of_.assign(row_of.begin(), row_of.end()); }

void WalkReads::ReadCache() {
  std::call_once(cache_once_, [this] {
    cache_read_ = true;
    if (!cache_.valid()) return;
    try {
      content_ = cache_.Get();
      if (content_.load != CacheLoad::kUsed) return;
      cached_identity_.reserve(content_.pages.size());
      for (const CacheContent::Page& page : content_.pages) cached_identity_.emplace(page.path_hash, page.identity);
    } catch (...) {
      // Given to the run with the cache; meanwhile every page is read.
      cache_failure_ = std::current_exception();
      cached_identity_.clear();
    }
    cache_known_.store(true, std::memory_order_release);
  });
}

bool WalkReads::Cached(const std::string& path, uint64_t identity) const {
  if (cached_identity_.empty() || identity == 0 || !path.starts_with(base_)) return false;
  const auto found = cached_identity_.find(WordHash(std::string_view(path).substr(base_.size())));
  return found != cached_identity_.end() && found->second == identity;
}

void WalkReads::Read() {
  std::unique_lock lock(mutex_);
  for (;;) {
    queued_.wait(lock, [&] { return closed_ || !queue_.empty(); });
    if (dropped_ || queue_.empty()) return;
    Item item = std::move(queue_.front());
    queue_.pop_front();
    const bool timed = clock_ != nullptr && !widened_;
    lock.unlock();
    std::vector<Done> done;
    // Only the pages' readings are timed: neither the cache's, nor the look
    // at what it holds, which would make few pages read seem slow.
    int64_t took = 0;
    try {
      ReadCache();
      std::erase_if(item.pages, [&](const Page& page) { return Cached(page.path, page.identity); });
      // The folder held open for two pages or more: for one, it would be an
      // opening more.
      std::unique_ptr<FileSystem::Folder> folder;
      if (item.pages.size() > 1) folder = fs_.OpenFolder(item.dir);
      for (Page& page : item.pages) {
        if (ui_.StopRequested()) break;
        const int64_t start = timed ? clock_->SteadyNs() : 0;
        Told told;
        TitleAndKeywords read = PageTitleAndKeywords(fs_, told, page.path, folder.get(), item.dir.size());
        done.push_back({page.page, page.identity, std::move(read), std::move(told.warnings)});
        if (timed) took += clock_->SteadyNs() - start;
      }
    } catch (...) {
      // Out of memory: the pages are read again after the walk, where it is
      // told.
      done.clear();
    }
    lock.lock();
    try {
      for (Done& d : done) done_.push_back(std::move(d));
    } catch (...) {
      // The same.
    }
    if (timed) Timed(done.size(), took);
  }
}

void WalkReads::Finish() {
  {
    std::lock_guard lock(mutex_);
    closed_ = true;
  }
  queued_.notify_all();
  Read();
  JoinReaders(true);
}

Threads::Task<CacheContent> WalkReads::TakeCache() {
  if (!has_cache_ || !cache_read_) return std::move(cache_);
  auto content = std::make_shared<CacheContent>(std::move(content_));
  auto failure = cache_failure_;
  return threads_.Later([content, failure]() -> CacheContent {
    if (failure) std::rethrow_exception(failure);
    return std::move(*content);
  });
}

void WalkReads::GiveTo(const PageTable& table, PageTexts* texts) {
  for (Done& done : done_) {
    if (done.page >= row_of_.size()) continue;
    const int32_t r = row_of_[done.page];
    if (r < 1 || r > table.size() || table.row(r).identity != done.identity) continue;
    texts->KeepRead(table.row(r), std::move(done.read), std::move(done.warnings));
  }
  done_.clear();
}

}  // namespace quorvo
