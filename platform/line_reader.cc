/*
 * Splits a byte source into lines by scanning a buffer: ReadLine consumes from pos_ to size_ and
 * calls Refill when they meet, and Refill asks Fill for no more than the limit and the known size
 * allow. The flags skip_lf_ and skip_rest_ carry unfinished work from one ReadLine call to the
 * next.
 */
#include "platform/line_reader.h"

#include <algorithm>
#include <cstring>

namespace quorvo {

bool ChunkedLineReader::Refill() {
  if (eof_) return false;
  if (taken_ >= limit_ || (size_known_ > 0 && taken_ >= size_known_)) {
    // What was read stays, so that a rewind reads nothing again.
    eof_ = true;
    return false;
  }
  // Bytes are let go only once all of them are consumed. ReadMore alone never moves pos_, so
  // Bytes() then keeps everything.
  if (pos_ == size_ && size_ >= kKeep) {
    size_ = 0;
    pos_ = 0;
    dropped_ = true;
  }
  if (capacity_ - size_ < kLeastRead) {
    const size_t capacity = std::max(capacity_ * 2, size_ + kChunk);
    std::unique_ptr<char[]> grown = std::make_unique_for_overwrite<char[]>(capacity);
    if (size_ > 0) std::memcpy(grown.get(), data_.get(), size_);
    data_ = std::move(grown);
    capacity_ = capacity;
  }
  const uint64_t left = std::min(limit_, size_known_ > 0 ? size_known_ : UINT64_MAX) - taken_;
  const size_t room = capacity_ - size_;
  // Compared before the cast, so that a large 64-bit remainder is not truncated where size_t is
  // narrower.
  const size_t want = left < room ? static_cast<size_t>(left) : room;
  const long n = Fill(data_.get() + size_, want);
  if (n <= 0) {
    failed_ = n < 0;
    limited_ = n == kLimited;
    eof_ = true;
    return false;
  }
  size_ += static_cast<size_t>(n);
  taken_ += static_cast<uint64_t>(n);
  return true;
}

void ChunkedLineReader::Rewind() {
  pos_ = 0;
  skip_lf_ = false;
  skip_rest_ = false;
  if (dropped_) {
    size_ = 0;
    dropped_ = false;
    taken_ = 0;
    eof_ = !Restart();
    failed_ = eof_;
  }
}

bool ChunkedLineReader::ReadLine(std::string* line) {
  line->clear();
  bool any = false;
  // The rest of a line given cut goes first, read only when the caller
  // reads on.
  while (skip_rest_) {
    if (pos_ == size_ && !Refill()) return false;
    while (pos_ < size_ && data_[pos_] != '\n' && data_[pos_] != '\r') ++pos_;
    if (pos_ < size_) {
      skip_rest_ = false;
      skip_lf_ = data_[pos_] == '\r';
      ++pos_;
    }
  }
  for (;;) {
    if (pos_ == size_ && !Refill()) return any;
    if (skip_lf_) {
      skip_lf_ = false;
      if (data_[pos_] == '\n') {
        ++pos_;
        continue;
      }
    }
    const char* start = data_.get() + pos_;
    const size_t avail = size_ - pos_;
    size_t i = 0;
    while (i < avail && start[i] != '\n' && start[i] != '\r') ++i;
    // One byte beyond the limit is given, so that a cut line can be told from one that just fits:
    // with a limit of 3, "xxxxx" comes back as "xxxx".
    const size_t room = line_limit_ + 1 - line->size();
    line->append(start, i < room ? i : room);
    any = true;
    if (i >= room) {
      // Longer than the limit: given cut now, the rest passed over later.
      pos_ += room;
      skip_rest_ = true;
      return true;
    }
    if (i == avail) {
      pos_ = size_;
      continue;
    }
    // The LF of a pair may still be unread, so it is skipped on the next call.
    skip_lf_ = start[i] == '\r';
    pos_ += i + 1;
    return true;
  }
}

}  // namespace quorvo
