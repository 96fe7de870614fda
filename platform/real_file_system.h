// The host's file system. System paths are mapped to host paths here only:
// every "\" becomes "/" and the Windows-1252 text becomes UTF-8.
#ifndef QUORVO_PLATFORM_REAL_FILE_SYSTEM_H_
#define QUORVO_PLATFORM_REAL_FILE_SYSTEM_H_

#include <optional>
#include <string>

#include "platform/file_system.h"

namespace quorvo {

// The host path of a system path.
std::string HostPath(std::string_view path);

#ifdef _WIN32
// System text as the wide-character API takes it, and back (nothing for a
// text with half a surrogate pair).
std::wstring WideText(std::string_view system_text);
std::optional<std::string> SystemTextOfWide(std::wstring_view wide);

// The path the wide-character API takes for a system path: UTF-16, whole,
// with the "\\?\" prefix that lifts the 260-character limit.
std::wstring WindowsPath(std::string_view path);
#endif

// The system text of a name read from the disk, exactly as the disk spells it
// (a character Windows-1252 lacks kept as a wide character, util/encoding.h);
// nothing when the name is not valid UTF-8, holds a control character, or one
// of \ / : * ? " < > |.
std::optional<std::string> SystemName(std::string_view host_name);

// Whether system text may be a file name: no control character, none of
// \ / : * ? " < > |.
bool IsNameText(std::string_view name);

// The writer of both host forms: lines gathered with CR LF ends and handed to
// the system in large writes. A form writes the bytes out, then makes them
// durable and closes; the first error is kept and told by Close, with the
// path.
class BufferedLineWriter : public LineWriter {
 public:
  explicit BufferedLineWriter(std::string path) : path_(std::move(path)) {}
  void WriteLine(std::string_view line) override;
  bool Close(std::string* err) override;

 protected:
  // Writes all of `bytes`: 0, or the system's error code.
  virtual int WriteOut(std::string_view bytes) = 0;
  // Makes what was written durable (when `sync`) and closes: 0, or the
  // system's error code.
  virtual int Finish(bool sync) = 0;

 private:
  static constexpr size_t kFlushSize = 256 * 1024;
  void Flush();

  std::string path_;
  std::string buffer_;
  int error_ = 0;
};

class RealFileSystem : public FileSystem {
 public:
  bool ListDirectory(std::string_view path, std::vector<DirEntry>* entries, std::vector<std::string>* warnings,
                     std::string* err) override;
  bool ListDirectoryWithInfo(std::string_view path, std::vector<DirEntry>* entries, std::vector<std::string>* warnings,
                             std::string* err, bool* limited, const NameTest* wants_info = nullptr) override;
  bool GetInfo(std::string_view path, EntryInfo* info, std::string* err) override;
  bool RemoveFile(std::string_view path, std::string* err) override;
  bool MakeDirectory(std::string_view path, Access access, std::string* err) override;
  bool IsPrivate(std::string_view path, std::string* why) override;
  bool CanCreateIn(std::string_view directory) override;
  bool Rename(std::string_view from, std::string_view to, std::string* err) override;
  bool Append(std::string_view path, std::string_view bytes, std::string* err) override;
  // Sixty-four pages at once: a network disk answers each opening after a
  // round trip, and the server serves many at once. (The walk lists no more
  // folders at once than the processor has cores, and one.)
  int ConcurrentReads() const override { return 64; }
  using FileSystem::OpenForReading;
  std::unique_ptr<LineReader> OpenForReading(std::string_view path, std::string* err, bool* limited) override;
#ifndef _WIN32
  std::unique_ptr<Folder> OpenFolder(std::string_view dir) override;
  std::unique_ptr<LineReader> OpenInFolder(const Folder* folder, std::string_view dir, std::string_view name,
                                           bool listed_file, std::string* err, bool* limited) override;
#endif
  int OpenFilesLeft() const override;
  std::unique_ptr<LineWriter> CreateReplacement(std::string_view path, std::string* temp_path, std::string* err,
                                                Access access) override;
#ifndef _WIN32
  std::unique_ptr<LineWriter> CreateInPlace(std::string_view path, std::string* err, Access access) override;
  bool SyncFile(std::string_view path, std::string* err) override;
#endif
  std::unique_ptr<DirectoryLock> TryLockDirectory(std::string_view path, bool* busy, std::string* err) override;

 private:
  // Beyond this many files, a limit never matters to a run.
  static constexpr int kManyFiles = 1 << 16;
  bool List(std::string_view path, bool with_info, std::vector<DirEntry>* entries, std::vector<std::string>* warnings,
            std::string* err, bool* limited, const NameTest* wants_info = nullptr);
};

}  // namespace quorvo

#endif  // QUORVO_PLATFORM_REAL_FILE_SYSTEM_H_
