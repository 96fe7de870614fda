// A file system held in memory for tests. It records what the code under test
// did, and can be told to fail one operation on one path. Every call may come
// from any thread: one at a time, each whole (the records' order is then the
// order the calls came in).
#ifndef QUORVO_TESTING_MEMORY_FILE_SYSTEM_H_
#define QUORVO_TESTING_MEMORY_FILE_SYSTEM_H_

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace quorvo {

// The reads the readers of a MemoryFileSystem made, shared with them.
struct MemoryReadCounts {
  std::atomic<size_t> reads{0}, bytes{0};
};

class MemoryFileSystem : public FileSystem {
 public:
  enum class Op { kList, kInfo, kRemove, kRename, kRead, kCreate, kWrite, kLock, kSync };

  // Adds a directory and its missing parents. Paths take no trailing "\";
  // "/" is a separator as well, as it is on the host.
  void AddDirectory(std::string_view path);
  // Adds or replaces a file, adding its missing parent directories.
  void AddFile(std::string_view path, std::string_view content, DateTime modified = {});
  // Adds an entry that is neither file nor directory (a FIFO, a dangling link).
  void AddOther(std::string_view path);

  bool Exists(std::string_view path) const;
  // The content of a file; empty when there is none.
  std::string Content(std::string_view path) const;
  // Every path held, in order.
  std::vector<std::string> Paths() const;

  // Another process holds the lock of the directory `path` until Release.
  void HoldLock(std::string_view path);
  void ReleaseLock(std::string_view path);
  bool Locked(std::string_view path) const;

  // The date files created from now on get (1970-01-01 until set).
  void set_write_time(DateTime when) { write_time_ = when; }

  // Another user owns `path`, or may write it: IsPrivate says so.
  void Share(std::string_view path) { shared_.insert(Key(path)); }
  // Whether `path` was made (a folder) or last replaced (a file) for its
  // owner alone.
  bool OwnerOnly(std::string_view path) const;

  // Makes `op` on `path` fail from now on.
  void FailOn(Op op, std::string_view path);
  // Makes the readers of `path` opened from now on give its first `bytes`
  // bytes, then a read error (a disk that fails in the middle of a file).
  void FailReadAfter(std::string_view path, size_t bytes);
  // Makes the next `times` listings (kList) or openings (kRead) of `path`
  // fail as a limit of the process would (too many open files); -1: all.
  void LimitOn(Op op, std::string_view path, int times = -1);
  // What ConcurrentReads gives: how many files the code under test reads
  // at once (1 until set: one after the other, on the caller's thread).
  void set_concurrent_reads(int readers) { concurrent_reads_ = readers; }
  int ConcurrentReads() const override { return concurrent_reads_; }
  // What OpenFilesLeft gives.
  void set_open_files_left(int files) { open_files_left_ = files; }

  // Files opened from now on give at most `bytes` a read, as a pipe or a
  // network file system may (0: all they can).
  void set_read_size(size_t bytes) { read_size_ = bytes; }

  // What happened, in order (read once the code under test is done).
  const std::vector<std::string>& listed() const { return listed_; }
  const std::vector<std::string>& opened() const { return opened_; }
  const std::vector<std::string>& created() const { return created_; }
  const std::vector<std::string>& removed() const { return removed_; }
  // The files written in place (CreateInPlace) and not synced since.
  std::set<std::string> unsynced() const;
  // Every SyncFile and CreateInPlace, in order: "sync PATH", "create PATH".
  const std::vector<std::string>& durability() const { return durability_; }
  // How many reads the readers opened here made (each asks the disk once),
  // and how many bytes they gave.
  size_t reads() const { return reads_.count->reads; }
  size_t bytes_read() const { return reads_.count->bytes; }

  bool ListDirectory(std::string_view path, std::vector<DirEntry>* entries, std::vector<std::string>* warnings,
                     std::string* err) override;
  bool ListDirectoryWithInfo(std::string_view path, std::vector<DirEntry>* entries, std::vector<std::string>* warnings,
                             std::string* err, bool* limited, const NameTest* wants_info = nullptr) override;
  bool GetInfo(std::string_view path, EntryInfo* info, std::string* err) override;
  bool RemoveFile(std::string_view path, std::string* err) override;
  bool MakeDirectory(std::string_view path, Access access, std::string* err) override;
  // True but for the entries given to Share.
  bool IsPrivate(std::string_view path, std::string* why) override;
  // True but for the directories given to FailOn(Op::kCreate, directory).
  bool CanCreateIn(std::string_view directory) override;
  // Fails for the paths given to FailOn(Op::kWrite, path).
  bool Append(std::string_view path, std::string_view bytes, std::string* err) override;
  bool Rename(std::string_view from, std::string_view to, std::string* err) override;
  using FileSystem::OpenForReading;
  std::unique_ptr<LineReader> OpenForReading(std::string_view path, std::string* err, bool* limited) override;
  int OpenFilesLeft() const override { return open_files_left_; }
  // Creates the file empty, replacing one that exists; null, with a message,
  // when it cannot be created.
  std::unique_ptr<LineWriter> Create(std::string_view path, std::string* err);
  // The new file is named ".NAME.000001.tmp", or the next number when that
  // one exists.
  std::unique_ptr<LineWriter> CreateReplacement(std::string_view path, std::string* temp_path, std::string* err,
                                                Access access) override;
  // Creates the file as Create does, written in place.
  std::unique_ptr<LineWriter> CreateInPlace(std::string_view path, std::string* err, Access access) override;
  // Fails for the paths given to FailOn(Op::kSync, path), and for a path
  // that names nothing.
  bool SyncFile(std::string_view path, std::string* err) override;
  std::unique_ptr<DirectoryLock> TryLockDirectory(std::string_view path, bool* busy, std::string* err) override;

 private:
  struct Node {
    EntryKind kind = EntryKind::kFile;
    std::string content;
    DateTime modified;
    uint64_t inode = 0;
    // When the entry last changed, as a count of changes: its change time
    // is its date plus that many nanoseconds.
    uint64_t changed = 0;
  };
  class Writer;
  class Lock;
  // One call at a time; a copy of the file system has its own.
  struct Guard {
    Guard() = default;
    Guard(const Guard&) {}
    Guard& operator=(const Guard&) { return *this; }
    std::recursive_mutex mutex;
  };
  std::unique_lock<std::recursive_mutex> Hold() const { return std::unique_lock(guard_.mutex); }
  // The readers' counts of reads, shared with them; a copy counts its own.
  struct ReadCount {
    ReadCount() = default;
    ReadCount(const ReadCount&) {}
    ReadCount& operator=(const ReadCount&) { return *this; }
    std::shared_ptr<MemoryReadCounts> count = std::make_shared<MemoryReadCounts>();
  };

  static std::string Key(std::string_view path);
  static std::string Parent(const std::string& key);
  bool Fails(Op op, std::string_view path) const;
  // Whether this `op` on `path` fails as a limit (LimitOn); counts it.
  bool Limits(Op op, std::string_view path);
  Node* Find(std::string_view path);

  std::map<std::string, Node> nodes_;
  std::set<std::pair<Op, std::string>> failures_;
  std::set<std::string> held_locks_;
  std::set<std::string> shared_;
  std::map<std::pair<Op, std::string>, int> limits_;
  std::map<std::string, size_t> read_failures_;
  int open_files_left_ = 1 << 16;
  int concurrent_reads_ = 1;
  mutable Guard guard_;
  ReadCount reads_;
  std::set<std::string> owner_only_;
  DateTime write_time_;
  size_t read_size_ = 0;
  uint64_t next_inode_ = 1;
  uint64_t changes_ = 0;
  std::vector<std::string> listed_, opened_, created_, removed_, durability_;
  std::set<std::string> unsynced_;
};

}  // namespace quorvo

#endif  // QUORVO_TESTING_MEMORY_FILE_SYSTEM_H_
