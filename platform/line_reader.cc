#include "platform/line_reader.h"

#include <cstring>

namespace quorvo {

bool ChunkedLineReader::Refill() {
  if (eof_) return false;
  if (taken_ >= limit_) {  // what was read stays, so that a rewind reads nothing again
    eof_ = true;
    return false;
  }
  if (pos_ == data_.size() && data_.size() >= kKeep) {
    data_.clear();
    pos_ = 0;
    dropped_ = true;
  }
  const uint64_t left = limit_ - taken_;
  const size_t want = left < kChunk ? static_cast<size_t>(left) : kChunk;
  const size_t old = data_.size();
  data_.resize(old + want);
  const long n = Fill(data_.data() + old, want);
  data_.resize(old + (n > 0 ? static_cast<size_t>(n) : 0));
  if (n > 0) taken_ += static_cast<uint64_t>(n);
  if (n <= 0) {
    failed_ = n < 0;
    eof_ = true;
    return false;
  }
  return true;
}

void ChunkedLineReader::Rewind() {
  pos_ = 0;
  skip_lf_ = false;
  if (dropped_) {
    data_.clear();
    dropped_ = false;
    taken_ = 0;
    eof_ = !Restart();
    failed_ = eof_;
  }
}

bool ChunkedLineReader::ReadLine(std::string* line) {
  line->clear();
  bool any = false;
  for (;;) {
    if (pos_ == data_.size() && !Refill()) return any;
    if (skip_lf_) {
      skip_lf_ = false;
      if (data_[pos_] == '\n') {
        ++pos_;
        continue;
      }
    }
    const char* start = data_.data() + pos_;
    const size_t avail = data_.size() - pos_;
    size_t i = 0;
    while (i < avail && start[i] != '\n' && start[i] != '\r') ++i;
    line->append(start, i);
    any = true;
    if (i == avail) {
      pos_ = data_.size();
      continue;
    }
    skip_lf_ = start[i] == '\r';
    pos_ += i + 1;
    return true;
  }
}

}  // namespace quorvo
