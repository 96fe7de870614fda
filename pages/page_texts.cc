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
// The first batch while the opens are timed: small, so that a disk that
// waits on each is found before many pages are read few at a time.
constexpr size_t kTimedBatch = 256;

}  // namespace

bool PageTexts::Unread(int32_t serial) const {
  const auto at = static_cast<size_t>(serial);
  return at >= slot_of_serial_.size() || slot_of_serial_[at] == kUnread;
}

TitleAndKeywords PageTexts::Of(const PageRow& row) {
  if (Unread(row.serial)) {
    TitleAndKeywords read = PageTitleAndKeywords(fs_, ui_, row.path);
    // A limit met by this thread alone: once more, then it is the run's end.
    if (!read.limit.empty()) read = PageTitleAndKeywords(fs_, ui_, row.path);
    if (!read.limit.empty()) throw LimitReached(read.limit);
    if (read.unreadable) ++unreadable_;
    Keep(row.serial, read.title, read.keywords, read.unreadable);
    return read;
  }
  const Slot& slot = slots_[static_cast<size_t>(slot_of_serial_[static_cast<size_t>(row.serial)])];
  if (slot.unreadable && !pending_warnings_.empty()) {
    // Read ahead: what reading it told is told now.
    auto pending = pending_warnings_.find(row.path);
    if (pending != pending_warnings_.end()) {
      for (const std::string& warning : pending->second) ui_.Warn(warning);
      pending_warnings_.erase(pending);
      ++unreadable_;
    }
  }
  TitleAndKeywords texts;
  texts.title = texts_.substr(slot.offset, slot.title_size);
  texts.keywords = texts_.substr(slot.offset + slot.title_size, slot.keywords_size);
  return texts;
}

void PageTexts::ReadAhead(const PageTable& table, const std::vector<int32_t>& rows, ProgressLine* progress) {
  std::vector<int32_t> wanted;
  for (const int32_t r : rows) {
    if (Unread(table.row(r).serial)) wanted.push_back(r);
  }
  if (wanted.empty()) return;
  int width = readers_;
  bool timed = clock_ != nullptr && threads_ != nullptr && wide_readers_ > width;
  for (size_t from = 0, count = 0; from < wanted.size(); from += count) {
    count = std::min(from == 0 && timed ? kTimedBatch : kAheadBatch, wanted.size() - from);
    const int64_t start = timed ? clock_->SteadyNs() : 0;
    // Each call writes its own slot of `read` and `told`.
    std::vector<TitleAndKeywords> read(count);
    std::vector<std::vector<std::string>> told(count);
    std::vector<char> skipped(count, 0);
    const auto read_one = [&](size_t i) {
      if (ui_.StopRequested()) {
        skipped[i] = 1;
        return;
      }
      WarningList warnings;
      read[i] = PageTitleAndKeywords(fs_, warnings, table.row(wanted[from + i]).path);
      told[i] = std::move(warnings.warnings);
      if (progress != nullptr) progress->Step();
    };
    // This thread reads too, so the pages are read even when no other
    // thread can be started (a limit on processes): then one at a time.
    if (threads_ != nullptr) {
      threads_->ForEach(count, width, read_one);
      if (timed && Threads::OpensWait(clock_->SteadyNs() - start, count, width)) {
        width = wide_readers_;
        timed = false;
      }
    } else {
      for (size_t i = 0; i < count; ++i) read_one(i);
    }
    // The pages that met a limit (too many open files, no memory), read
    // again one at a time: the batch is over, its readers closed their pages.
    for (size_t i = 0; i < count; ++i) {
      if (skipped[i] || read[i].limit.empty()) continue;
      read_one(i);
      if (!read[i].limit.empty()) throw LimitReached(read[i].limit);
    }
    for (size_t i = 0; i < count; ++i) {
      if (skipped[i]) continue;
      const PageRow& row = table.row(wanted[from + i]);
      Keep(row.serial, read[i].title, read[i].keywords, read[i].unreadable);
      if (read[i].unreadable) pending_warnings_[row.path] = std::move(told[i]);
    }
    if (std::find(skipped.begin(), skipped.end(), 1) != skipped.end()) return;
  }
}

void PageTexts::KeepRead(const PageRow& row, TitleAndKeywords read, std::vector<std::string> warnings) {
  if (!Unread(row.serial) || !read.limit.empty()) return;
  Keep(row.serial, read.title, read.keywords, read.unreadable);
  if (read.unreadable) pending_warnings_[row.path] = std::move(warnings);
}

void PageTexts::Keep(int32_t serial, std::string_view title, std::string_view keywords, bool unreadable) {
  const auto at = static_cast<size_t>(serial);
  if (at >= slot_of_serial_.size()) slot_of_serial_.resize(at + 1, kUnread);
  slot_of_serial_[at] = static_cast<int32_t>(slots_.size());
  slots_.push_back(
      {texts_.size(), static_cast<uint32_t>(title.size()), static_cast<uint32_t>(keywords.size()), unreadable});
  texts_ += title;
  texts_ += keywords;
}

void PageTexts::TakeCached(std::string texts, const std::vector<CachedTexts>& cached, int32_t last_serial) {
  // Made aside first: out of memory leaves what is held as it was.
  std::vector<int32_t> slot_of_serial(static_cast<size_t>(last_serial) + 1, kUnread);
  std::vector<Slot> slots;
  // A slot for each cached page and each page read: the rows, and the few
  // pages read again once written.
  slots.reserve(static_cast<size_t>(last_serial) + 16);
  for (const CachedTexts& c : cached) {
    slot_of_serial.at(static_cast<size_t>(c.serial)) = static_cast<int32_t>(slots.size());
    slots.push_back({c.offset, c.title_size, c.keywords_size, false});
  }
  texts_ = std::move(texts);
  slot_of_serial_ = std::move(slot_of_serial);
  slots_ = std::move(slots);
}

bool PageTexts::Held(const PageRow& row, TitleAndKeywords* out) const {
  if (Unread(row.serial)) return false;
  const Slot& slot = slots_[static_cast<size_t>(slot_of_serial_[static_cast<size_t>(row.serial)])];
  if (slot.unreadable) return false;
  if (out != nullptr) {
    out->title.assign(texts_, slot.offset, slot.title_size);
    out->keywords.assign(texts_, slot.offset + slot.title_size, slot.keywords_size);
  }
  return true;
}

void PageTexts::WrittenSince(const PageRow& row) {
  if (!Unread(row.serial)) slot_of_serial_[static_cast<size_t>(row.serial)] = kUnread;
}

}  // namespace quorvo
