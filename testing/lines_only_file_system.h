// A memory disk whose readers give lines alone, as a reader that keeps no
// buffer of its own does: no bytes (LineReader::GivesBytes is false).
#ifndef QUORVO_TESTING_LINES_ONLY_FILE_SYSTEM_H_
#define QUORVO_TESTING_LINES_ONLY_FILE_SYSTEM_H_

#include <memory>
#include <string>
#include <string_view>

#include "testing/memory_file_system.h"

namespace quorvo {

class LinesOnlyFileSystem : public MemoryFileSystem {
 public:
  using MemoryFileSystem::OpenForReading;
  std::unique_ptr<LineReader> OpenForReading(std::string_view path, std::string* err, bool* limited) override {
    std::unique_ptr<LineReader> reader = MemoryFileSystem::OpenForReading(path, err, limited);
    return reader ? std::make_unique<LinesAlone>(std::move(reader)) : nullptr;
  }

 private:
  class LinesAlone : public LineReader {
   public:
    explicit LinesAlone(std::unique_ptr<LineReader> reader) : reader_(std::move(reader)) {}
    bool ReadLine(std::string* line) override { return reader_->ReadLine(line); }
    bool failed() const override { return reader_->failed(); }
    bool limited() const override { return reader_->limited(); }
    void Rewind() override { reader_->Rewind(); }
    void LimitTo(uint64_t bytes) override { reader_->LimitTo(bytes); }
    void LimitLinesTo(size_t bytes) override { reader_->LimitLinesTo(bytes); }

   private:
    std::unique_ptr<LineReader> reader_;
  };
};

}  // namespace quorvo

#endif  // QUORVO_TESTING_LINES_ONLY_FILE_SYSTEM_H_
