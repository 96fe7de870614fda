// What the two forms of the host's file system share.
#include "platform/real_file_system.h"

#include <cstring>

#include "platform/error_text.h"
#include "util/encoding.h"

namespace quorvo {

bool IsNameText(std::string_view name) {
  for (size_t i = 0; i < name.size();) {
    size_t length;
    const char32_t cp = CodePointAt(name.substr(i), &length);
    // strchr narrows its argument to a char, so without the 0x80 test U+012F would pass for "/"
    // (0x2F).
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || (cp < 0x80 && std::strchr("\\/:*?\"<>|", static_cast<int>(cp)))) {
      return false;
    }
    i += length;
  }
  return true;
}

void BufferedLineWriter::WriteLine(std::string_view line) {
  buffer_.append(line);
  buffer_.append("\r\n");
  if (buffer_.size() >= kFlushSize) Flush();
}

void BufferedLineWriter::Flush() {
  // After a first error, later lines are dropped unwritten: the buffer stays bounded and the first
  // code is kept.
  if (error_ == 0 && !buffer_.empty()) error_ = WriteOut(buffer_);
  buffer_.clear();
}

bool BufferedLineWriter::Close(std::string* err) {
  Flush();
  // Called even after a failed write, since it also closes; durability is asked for only when all
  // was written, and its own error counts only if none came before.
  const int closed = Finish(error_ == 0);
  if (error_ == 0) error_ = closed;
  if (error_ != 0) *err = ErrorText(path_, error_);
  return error_ == 0;
}

bool RealFileSystem::ListDirectory(std::string_view path, std::vector<DirEntry>* entries,
                                   std::vector<std::string>* warnings, std::string* err) {
  // List needs somewhere to report this, but the plain listing has no way to pass it on.
  bool limited = false;
  return List(path, false, entries, warnings, err, &limited);
}

bool RealFileSystem::ListDirectoryWithInfo(std::string_view path, std::vector<DirEntry>* entries,
                                           std::vector<std::string>* warnings, std::string* err, bool* limited,
                                           const NameTest* wants_info) {
  return List(path, true, entries, warnings, err, limited, wants_info);
}

}  // namespace quorvo
