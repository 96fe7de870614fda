// Line splitting shared by the file systems: the caller supplies chunks of
// bytes, the reader cuts them at CR LF, a lone LF or a lone CR.
#ifndef QUORVO_PLATFORM_LINE_READER_H_
#define QUORVO_PLATFORM_LINE_READER_H_

#include <cstddef>
#include <string>

#include "platform/file_system.h"

namespace quorvo {

class ChunkedLineReader : public LineReader {
 public:
  bool ReadLine(std::string* line) override;
  bool failed() const override { return failed_; }

 protected:
  // Fills `buf` with up to `capacity` bytes; returns the count, 0 at the end,
  // or -1 on a read error.
  virtual long Fill(char* buf, size_t capacity) = 0;

 private:
  bool Refill();

  static constexpr size_t kCapacity = 64 * 1024;
  std::string buffer_ = std::string(kCapacity, '\0');
  size_t pos_ = 0;
  size_t end_ = 0;
  bool eof_ = false;
  bool failed_ = false;
  bool skip_lf_ = false;  // the last line ended with CR: a following LF belongs to it
};

}  // namespace quorvo

#endif  // QUORVO_PLATFORM_LINE_READER_H_
