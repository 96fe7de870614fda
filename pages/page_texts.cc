#include "pages/page_texts.h"

#include <algorithm>

namespace quorvo {
namespace {

// What reading a page ahead, in a thread of its own, would have told.
class WarningList : public QuietWindowSystem {
 public:
  void ShowMessage(std::string_view text) override { warnings.emplace_back(text); }
  void Warn(std::string_view text) override { warnings.emplace_back(text); }
  std::vector<std::string> warnings;
};

// Pages read ahead at a time: what they read is held only until then.
constexpr size_t kAheadBatch = 4096;

}  // namespace

TitleAndKeywords PageTexts::Of(int32_t row, const std::string& path) {
  const auto r = static_cast<size_t>(row);
  if (r >= slot_of_row_.size() || slot_of_row_[r] == kUnread) {
    TitleAndKeywords read = PageTitleAndKeywords(fs_, ui_, path);
    // A limit met by this thread alone: once more, then it is the run's end.
    if (!read.limit.empty()) read = PageTitleAndKeywords(fs_, ui_, path);
    if (!read.limit.empty()) throw LimitReached(read.limit);
    if (read.unreadable) ++unreadable_;
    Keep(row, read.title, read.keywords, read.unreadable);
    return read;
  }
  const Slot& slot = slots_[static_cast<size_t>(slot_of_row_[r])];
  if (slot.unreadable && !pending_warnings_.empty()) {
    // Read ahead: what reading it told is told now.
    auto pending = pending_warnings_.find(path);
    if (pending != pending_warnings_.end()) {
      for (const std::string& warning : pending->second) ui_.Warn(warning);
      pending_warnings_.erase(pending);
      ++unreadable_;
    }
  }
  return {texts_.substr(slot.offset, slot.title_size),
          texts_.substr(slot.offset + slot.title_size, slot.keywords_size)};
}

void PageTexts::Prefetch(const PageTable& table, const std::vector<int32_t>& rows) {
  std::vector<int32_t> wanted;
  for (const int32_t r : rows) {
    const auto at = static_cast<size_t>(r);
    if (at >= slot_of_row_.size() || slot_of_row_[at] == kUnread) wanted.push_back(r);
  }
  if (wanted.empty()) return;
  for (size_t from = 0; from < wanted.size(); from += kAheadBatch) {
    const size_t count = std::min(kAheadBatch, wanted.size() - from);
    // Each call writes its own slot of `read` and `told`.
    std::vector<TitleAndKeywords> read(count);
    std::vector<std::vector<std::string>> told(count);
    const auto read_one = [&](size_t i) {
      WarningList warnings;
      read[i] = PageTitleAndKeywords(fs_, warnings, table.row(wanted[from + i]).path);
      told[i] = std::move(warnings.warnings);
    };
    // This thread reads too, so the pages are read even when no other
    // thread can be started (a limit on processes): then one at a time.
    if (threads_ != nullptr) {
      threads_->ForEach(count, readers_, read_one);
    } else {
      for (size_t i = 0; i < count; ++i) read_one(i);
    }
    // The pages that met a limit (too many open files, no memory), read
    // again one at a time: the batch is over, its readers closed their pages.
    for (size_t i = 0; i < count; ++i) {
      if (read[i].limit.empty()) continue;
      read_one(i);
      if (!read[i].limit.empty()) throw LimitReached(read[i].limit);
    }
    for (size_t i = 0; i < count; ++i) {
      const int32_t r = wanted[from + i];
      Keep(r, read[i].title, read[i].keywords, read[i].unreadable);
      if (read[i].unreadable) pending_warnings_[table.row(r).path] = std::move(told[i]);
    }
  }
}

void PageTexts::Keep(int32_t row, std::string_view title, std::string_view keywords, bool unreadable) {
  const auto r = static_cast<size_t>(row);
  if (r >= slot_of_row_.size()) slot_of_row_.resize(r + 1, kUnread);
  slot_of_row_[r] = static_cast<int32_t>(slots_.size());
  slots_.push_back(
      {texts_.size(), static_cast<uint32_t>(title.size()), static_cast<uint32_t>(keywords.size()), unreadable});
  texts_ += title;
  texts_ += keywords;
}

void PageTexts::Adopt(std::string held, int32_t rows, size_t pages) {
  // Made aside first: out of memory leaves what is held as it was.
  std::vector<int32_t> slot_of_row(static_cast<size_t>(rows) + 1, kUnread);
  std::vector<Slot> slots;
  // A slot for each cached page placed and each page read: the rows, and the
  // few pages read again once written.
  slots.reserve(std::max(pages, static_cast<size_t>(rows)) + 16);
  texts_ = std::move(held);
  slot_of_row_ = std::move(slot_of_row);
  slots_ = std::move(slots);
}

void PageTexts::Place(int32_t row, uint64_t offset, uint32_t title_size, uint32_t keywords_size) {
  const auto r = static_cast<size_t>(row);
  if (r >= slot_of_row_.size()) slot_of_row_.resize(r + 1, kUnread);
  slot_of_row_[r] = static_cast<int32_t>(slots_.size());
  slots_.push_back({offset, title_size, keywords_size, false});
}

bool PageTexts::Holds(int32_t row) const {
  const auto r = static_cast<size_t>(row);
  return r < slot_of_row_.size() && slot_of_row_[r] != kUnread &&
         !slots_[static_cast<size_t>(slot_of_row_[r])].unreadable;
}

bool PageTexts::Held(int32_t row, TitleAndKeywords* out) const {
  if (!Holds(row)) return false;
  const Slot& slot = slots_[static_cast<size_t>(slot_of_row_[static_cast<size_t>(row)])];
  out->title.assign(texts_, slot.offset, slot.title_size);
  out->keywords.assign(texts_, slot.offset + slot.title_size, slot.keywords_size);
  return true;
}

void PageTexts::Changed(int32_t row, bool inserted) {
  const auto r = static_cast<size_t>(row);
  if (r >= slot_of_row_.size()) return;
  if (inserted) {
    slot_of_row_.insert(slot_of_row_.begin() + static_cast<std::ptrdiff_t>(r), kUnread);
  } else {
    slot_of_row_[r] = kUnread;
  }
}

}  // namespace quorvo
