// Line splitting shared by the file systems: the caller supplies chunks of
// bytes, the reader cuts them at CR LF, a lone LF or a lone CR. Up to 1 MiB of
// what was read stays in memory, so that Rewind() on a page costs no new read;
// past that the source is read again from its start.
#ifndef QUORVO_PLATFORM_LINE_READER_H_
#define QUORVO_PLATFORM_LINE_READER_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace quorvo {

class ChunkedLineReader : public LineReader {
 public:
  bool ReadLine(std::string* line) override;
  bool failed() const override { return failed_; }
  bool limited() const override { return limited_; }
  void Rewind() override;
  void LimitTo(uint64_t bytes) override { limit_ = bytes; }
  void LimitLinesTo(size_t bytes) override { line_limit_ = bytes; }
  bool GivesBytes() const override { return true; }
  std::string_view Bytes() const override { return std::string_view(data_.get(), size_); }
  bool ReadMore() override { return Refill(); }

 protected:
  // Fills `buf` with up to `capacity` bytes; returns the count, 0 at the end,
  // -1 on a read error, or kLimited when the error is a limit of the process
  // or the machine.
  virtual long Fill(char* buf, size_t capacity) = 0;
  static constexpr long kLimited = -2;
  // Goes back to the first byte of the source; false when it cannot.
  virtual bool Restart() = 0;
  // The source's size as it was opened, when known (0: not known): the
  // source is read no further, and a read that reaches it is taken for the
  // last, so that the end costs no read of its own.
  void KnowSize(uint64_t bytes) { size_known_ = bytes; }

 private:
  bool Refill();

  static constexpr size_t kChunk = 16 * 1024;
  static constexpr size_t kKeep = 1024 * 1024;
  // A read into what room is left, when this much is: a page shorter than a
  // chunk ends on a read into the same buffer.
  static constexpr size_t kLeastRead = 4 * 1024;
  uint64_t limit_ = UINT64_MAX;
  size_t line_limit_ = SIZE_MAX - 1;
  uint64_t taken_ = 0;  // bytes read from the source since its start
  uint64_t size_known_ = 0;
  // Every byte read so far, in a buffer filled only by reading.
  std::unique_ptr<char[]> data_;
  size_t size_ = 0;
  size_t capacity_ = 0;
  size_t pos_ = 0;
  bool eof_ = false;
  bool failed_ = false;
  bool limited_ = false;
  bool dropped_ = false;    // bytes were let go: Rewind() reads again
  bool skip_lf_ = false;    // the last line ended with CR: a following LF belongs to it
  bool skip_rest_ = false;  // the last line was given cut: the rest of it is not a line
};

}  // namespace quorvo

#endif  // QUORVO_PLATFORM_LINE_READER_H_
