#include "platform/line_reader.h"

#include <cstring>

namespace quorvo {

bool ChunkedLineReader::Refill() {
  if (eof_) return false;
  long n = Fill(buffer_.data(), buffer_.size());
  pos_ = 0;
  end_ = 0;
  if (n < 0) {
    failed_ = true;
    eof_ = true;
    return false;
  }
  if (n == 0) {
    eof_ = true;
    return false;
  }
  end_ = static_cast<size_t>(n);
  return true;
}

bool ChunkedLineReader::ReadLine(std::string* line) {
  line->clear();
  bool any = false;
  for (;;) {
    if (pos_ == end_ && !Refill()) return any;
    if (skip_lf_) {
      skip_lf_ = false;
      if (buffer_[pos_] == '\n') {
        ++pos_;
        continue;
      }
    }
    const char* start = buffer_.data() + pos_;
    size_t avail = end_ - pos_;
    size_t i = 0;
    while (i < avail && start[i] != '\n' && start[i] != '\r') ++i;
    line->append(start, i);
    any = true;
    if (i == avail) {
      pos_ = end_;
      continue;
    }
    skip_lf_ = start[i] == '\r';
    pos_ += i + 1;
    return true;
  }
}

}  // namespace quorvo
