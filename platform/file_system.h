// The file system as the system sees it: Windows-style paths in Windows-1252,
// "\" being the separator. Every failure comes back as false with a message
// that names the path.
#ifndef QUORVO_PLATFORM_FILE_SYSTEM_H_
#define QUORVO_PLATFORM_FILE_SYSTEM_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "util/date_time.h"

namespace quorvo {

enum class EntryKind { kFile, kDirectory, kOther };

struct EntryInfo {
  EntryKind kind = EntryKind::kFile;
  DateTime modified;    // local time, cut to the second
  uint64_t device = 0;  // device and inode tell one directory from another
  uint64_t inode = 0;
  uint64_t size = 0;
  // The times of the last change of the content and of the entry (its
  // content, name, links or rights), in nanoseconds since 1970 as the file
  // system keeps them.
  int64_t modified_ns = 0;
  int64_t changed_ns = 0;
};

// One name of a directory listing; links are reported as what they point to,
// kOther standing also for a link whose target cannot be read.
struct DirEntry {
  std::string name;
  EntryKind kind = EntryKind::kFile;
  std::optional<EntryInfo> info;  // with ListDirectoryWithInfo, when it could be read
};

// Reads a text file line by line. CR LF, a lone LF and a lone CR each end a
// line; a last line without an end counts.
class LineReader {
 public:
  virtual ~LineReader() = default;
  // The next line without its end, or false at the end of the file or on a
  // read error (then failed() is true).
  virtual bool ReadLine(std::string* line) = 0;
  virtual bool failed() const = 0;
  // Whether the read error was a limit of the process or of the machine (no
  // memory or system resources), not the file's fault.
  virtual bool limited() const = 0;
  // Starts again at the first line; what was read is not read from the disk
  // again.
  virtual void Rewind() = 0;
  // Reads no further than the first `bytes` bytes of the file: the line cut
  // there is the last one.
  virtual void LimitTo(uint64_t bytes) = 0;
  // Gives no more than `bytes` + 1 bytes of a line: a longer line comes cut
  // there (the caller tells it by its size), the rest of it passed over
  // without being held in memory.
  virtual void LimitLinesTo(size_t bytes) = 0;

  // Byte access, for a reader that keeps what it read in one buffer
  // (GivesBytes): Bytes() is the file from its first byte as far as read, no
  // further than LimitTo allows, line ends and long lines as they are;
  // ReadMore() reads more onto it, false at the end, at the limit or on a
  // read error (failed()). What Bytes() gave holds until the next ReadMore()
  // or ReadLine(). Once ReadLine() has passed the first MiB, Bytes() no
  // longer starts at the file's first byte. A reader of lines alone gives
  // no bytes and reads none.
  virtual bool GivesBytes() const { return false; }
  virtual std::string_view Bytes() const { return {}; }
  virtual bool ReadMore() { return false; }
};

// Writes a text file line by line, each line followed by CR LF.
class LineWriter {
 public:
  virtual ~LineWriter() = default;
  virtual void WriteLine(std::string_view line) = 0;
  // Writes out what is buffered and closes; false with a message when any
  // write failed.
  virtual bool Close(std::string* err) = 0;
};

// Who may use a folder or file the process makes.
enum class Access {
  kUsual,      // as the process's defaults allow (the umask)
  kOwnerOnly,  // the user the process runs as, alone
};

// Thrown where a folder or a page could not be read because of a limit of the
// process or of the machine (open files, memory), even when tried again
// alone: the pages a run would write would lack it. what() names the path and
// the limit.
class LimitReached : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An exclusive lock on a directory, held until it is destroyed.
class DirectoryLock {
 public:
  virtual ~DirectoryLock() = default;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // The names in a directory, the entries for itself and its parent left out.
  // Names that cannot be paths of this system are not returned; a warning
  // naming each is added to `warnings`. Nor is a link whose owner is neither
  // the user the process runs as nor the owner of what it names, with a
  // warning (POSIX systems; on Windows a reparse point is followed whoever
  // made it). False when the directory cannot be listed.
  virtual bool ListDirectory(std::string_view path, std::vector<DirEntry>* entries, std::vector<std::string>* warnings,
                             std::string* err) = 0;

  // As ListDirectory, each entry with the date and identity of what it names
  // (links followed), taken in the same pass; an entry whose information
  // cannot be read comes without it. On failure, `limited` tells whether the
  // cause is a limit of the process or the machine (IsLimitError) rather than
  // the folder. With `wants_info`, an entry the listing itself tells is a
  // file gets its information only when `wants_info` takes its name (a file
  // that can be no page is not looked at); folders, links and entries of a
  // kind the listing does not tell are looked at whatever their names.
  using NameTest = std::function<bool(std::string_view name)>;
  virtual bool ListDirectoryWithInfo(std::string_view path, std::vector<DirEntry>* entries,
                                     std::vector<std::string>* warnings, std::string* err, bool* limited,
                                     const NameTest* wants_info = nullptr) = 0;

  // The kind, date and identity of an entry, links followed.
  virtual bool GetInfo(std::string_view path, EntryInfo* info, std::string* err) = 0;

  virtual bool RemoveFile(std::string_view path, std::string* err) = 0;

  // Creates a directory whose parent exists; false with a message when it
  // cannot.
  virtual bool MakeDirectory(std::string_view path, Access access, std::string* err) = 0;

  // Whether the entry at `path` (links followed) is the user's alone, as it
  // must be for a file whose content the process trusts: owned by the user
  // the process runs as, and writable by no one else. False, with the reason
  // naming the path in `why`, when it is not or cannot be read. Where the
  // system keeps a user's own folders to that user, true.
  virtual bool IsPrivate(std::string_view path, std::string* why) = 0;

  // Whether this process may create files in the directory.
  virtual bool CanCreateIn(std::string_view directory) = 0;

  // How many files may be opened for reading, or folders listed, at once,
  // from as many threads: 1 where OpenForReading, ListDirectoryWithInfo and
  // GetInfo are not safe from several threads.
  virtual int ConcurrentReads() const { return 1; }

  // Replaces `to` by `from` in one step.
  virtual bool Rename(std::string_view from, std::string_view to, std::string* err) = 0;

  // Adds `bytes` at the end of the file at `path`, made (readable and
  // writable by the owner alone) when missing, in one write at its end as
  // the system places it then: several processes appending to one file
  // each keep their bytes whole. False, with a message, when it cannot.
  virtual bool Append(std::string_view path, std::string_view bytes, std::string* err) = 0;

  // Null, with a message, when the file cannot be opened; `limited` then
  // tells whether the cause is a limit of the process or the machine.
  virtual std::unique_ptr<LineReader> OpenForReading(std::string_view path, std::string* err, bool* limited) = 0;
  std::unique_ptr<LineReader> OpenForReading(std::string_view path, std::string* err) {
    bool limited = false;
    return OpenForReading(path, err, &limited);
  }

  // A folder held open, for its files to be opened relative to it
  // (OpenInFolder), and closed when it is destroyed.
  class Folder {
   public:
    virtual ~Folder() = default;
  };

  // Opens the folder `dir` (with its "\") for OpenInFolder; null when it
  // cannot be opened, or where the system opens files by their paths only
  // (the default).
  virtual std::unique_ptr<Folder> OpenFolder(std::string_view dir) {
    (void)dir;
    return nullptr;
  }

  // As OpenForReading of the file `name` of the folder `dir` (with its "\"),
  // which `folder` holds open when given (OpenFolder of `dir`): opened from
  // the folder, not by its whole path. `listed_file`: a listing of the folder
  // told that the name is a file of its own, no link, so that it need not be
  // looked at again once open. The default opens the joined path.
  virtual std::unique_ptr<LineReader> OpenInFolder(const Folder* folder, std::string_view dir, std::string_view name,
                                                   bool listed_file, std::string* err, bool* limited) {
    (void)folder;
    (void)listed_file;
    std::string path(dir);
    path += name;
    return OpenForReading(path, err, limited);
  }

  // How many more files the process may open at once: its limit less those
  // it holds now; a large number where the system sets none that matters.
  virtual int OpenFilesLeft() const = 0;

  // Creates a new empty file to be renamed over `path`: in the same folder,
  // under a name of its own that begins with "." (given in `temp_path`),
  // created exclusively so that no other process ever writes it, with the
  // permission bits of `path` when it exists and is the user's (POSIX
  // systems: its owner is the user the process runs as) and the usual ones
  // otherwise;
  // kOwnerOnly: readable and writable by the owner alone, whatever `path`'s.
  // Null, with a message, when it cannot be created.
  virtual std::unique_ptr<LineWriter> CreateReplacement(std::string_view path, std::string* temp_path, std::string* err,
                                                        Access access) = 0;

  // Creates the file at `path`, replacing one there, to be written in place:
  // for a file that nothing names until it is whole and synced. What Close
  // writes out is not made durable (a crash may leave the file cut short)
  // until SyncFile. Null, with a message, when it cannot be created. This
  // form writes a replacement (CreateReplacement) that Close makes durable
  // and renames over `path`: SyncFile then has nothing left to do.
  virtual std::unique_ptr<LineWriter> CreateInPlace(std::string_view path, std::string* err, Access access);

  // Makes what was written to the file at `path` durable, or, for a folder,
  // the names made or removed in it. False, with a message, when it cannot.
  // This form: true (its CreateInPlace syncs at Close).
  virtual bool SyncFile(std::string_view path, std::string* err);

  // Takes an exclusive lock on a directory without waiting; the lock adds no
  // file. Null when it is not taken: `busy` tells whether another process
  // holds it, else `err` says why it failed.
  virtual std::unique_ptr<DirectoryLock> TryLockDirectory(std::string_view path, bool* busy, std::string* err) = 0;
};

}  // namespace quorvo

#endif  // QUORVO_PLATFORM_FILE_SYSTEM_H_
