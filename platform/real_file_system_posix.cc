#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/clock.h"
#include "platform/error_text.h"
#include "platform/files.h"
#include "platform/line_reader.h"
#include "platform/real_file_system.h"
#include "platform/signals.h"
#include "util/encoding.h"
#include "util/text.h"

namespace quorvo {
namespace {

// A name that cannot be converted, shown with its odd bytes as \xNN.
std::string Printable(std::string_view host_name) {
  std::string out;
  for (unsigned char c : host_name) {
    if (c >= 0x20 && c < 0x7F) {
      out.push_back(static_cast<char>(c));
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    }
  }
  return out;
}

EntryKind KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return EntryKind::kDirectory;
  if (S_ISREG(mode)) return EntryKind::kFile;
  return EntryKind::kOther;
}

class FdLineReader : public ChunkedLineReader {
 public:
  // `size`: the file's as it was opened, 0 when not known.
  FdLineReader(int fd, uint64_t size) : fd_(fd) { KnowSize(size); }
  ~FdLineReader() override { ::close(fd_); }

 protected:
  long Fill(char* buf, size_t capacity) override {
    for (;;) {
      ssize_t n = ::read(fd_, buf, capacity);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && IsLimitError(errno)) return kLimited;
      return static_cast<long>(n);
    }
  }
  bool Restart() override { return ::lseek(fd_, 0, SEEK_SET) == 0; }

 private:
  int fd_;
};

class FdLineWriter : public BufferedLineWriter {
 public:
  FdLineWriter(int fd, std::string path, bool sync = true)
      : BufferedLineWriter(std::move(path)), fd_(fd), sync_(sync) {}
  ~FdLineWriter() override {
    if (fd_ >= 0) ::close(fd_);
  }

 protected:
  int WriteOut(std::string_view bytes) override {
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0) {
        if (errno != EINTR) return errno;
        continue;
      }
      bytes.remove_prefix(static_cast<size_t>(n));
      written_ += n;
    }
#ifdef __linux__
    // The disk starts on what is written while the rest is made: the sync
    // at the end waits for the last part alone. Only a hint: its failure
    // is the sync's to tell.
    if (written_ - started_ >= kStartEvery) {
      ::sync_file_range(fd_, started_, written_ - started_, SYNC_FILE_RANGE_WRITE);
      started_ = written_;
    }
#endif
    return 0;
  }
  int Finish(bool sync) override {
    int error = sync && sync_ && ::fsync(fd_) != 0 ? errno : 0;
    if (::close(fd_) != 0 && error == 0) error = errno;
    fd_ = -1;
    return error;
  }

 private:
  static constexpr off_t kStartEvery = 1024 * 1024;
  int fd_;
  bool sync_;  // whether Close makes the file durable
  off_t written_ = 0;
  off_t started_ = 0;  // the bytes the disk was asked to start on
};

class FdDirectoryLock : public DirectoryLock {
 public:
  explicit FdDirectoryLock(int fd) : fd_(fd) {}
  ~FdDirectoryLock() override { ::close(fd_); }  // closing releases the lock

 private:
  int fd_;
};

EntryInfo InfoOf(const struct stat& st) {
  EntryInfo info;
  info.kind = KindOf(st.st_mode);
  info.modified = LocalDateTime(st.st_mtime);
  info.device = static_cast<uint64_t>(st.st_dev);
  info.inode = static_cast<uint64_t>(st.st_ino);
  info.size = static_cast<uint64_t>(st.st_size);
  info.modified_ns = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  info.changed_ns = static_cast<int64_t>(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  return info;
}

// What the entry `name` of the open folder `dir_fd` names, links followed,
// into `st`; false when it cannot be read. A link is followed only where its
// owner is the user the process runs as or the owner of what it names
// (`refused` tells the others): as web servers follow links "if the owner
// matches", so that a link another user puts in a folder open to all, to a
// folder of the user's that others cannot read, never publishes what it holds.
bool LookAt(int dir_fd, const char* name, unsigned char type, struct stat* st, bool* refused) {
  *refused = false;
  if (type != DT_LNK && type != DT_UNKNOWN) return ::fstatat(dir_fd, name, st, 0) == 0;
  if (::fstatat(dir_fd, name, st, AT_SYMLINK_NOFOLLOW) != 0) return false;
  if (!S_ISLNK(st->st_mode)) return true;
  const uid_t owner = st->st_uid;
  const bool seen = ::fstatat(dir_fd, name, st, 0) == 0;
  *refused = owner != ::geteuid() && !(seen && st->st_uid == owner);
  return seen;
}

// The bits a new file gets: read and write for all, less the process umask.
mode_t UsualFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::string HostPath(std::string_view path) {
  std::string host = Utf8FromCp1252(path);
  std::replace(host.begin(), host.end(), '\\', '/');
  return host;
}

std::optional<std::string> SystemName(std::string_view host_name) {
  std::optional<std::string> name = SystemTextFromUtf8(host_name);
  if (!name || !IsNameText(*name)) return std::nullopt;
  return name;
}

bool RealFileSystem::List(std::string_view path, bool with_info, std::vector<DirEntry>* entries,
                          std::vector<std::string>* warnings, std::string* err, bool* limited,
                          const NameTest* wants_info) {
  *limited = false;
  std::string host = HostPath(path);
  if (host.empty()) host.push_back('.');  // not = ".": GCC 12 warns wrongly of an overlap (-Wrestrict)
  DIR* dir = ::opendir(host.c_str());
  if (dir == nullptr) {
    *limited = IsLimitError(errno);
    *err = ErrorText(path, errno);
    return false;
  }
  entries->clear();
  std::string dir_text(path);
  if (!dir_text.empty() && dir_text.back() != '\\') dir_text += '\\';
  for (;;) {
    // errno tells the end of the listing from a failure; the checks below
    // may set it, so it is cleared before each entry.
    errno = 0;
    struct dirent* e = ::readdir(dir);
    if (e == nullptr) break;
    std::string_view host_name = e->d_name;
    if (host_name == "." || host_name == "..") continue;
    std::optional<std::string> name = SystemName(host_name);
    if (!name) {
      warnings->push_back(Cp1252Literal("Nom ignoré (illisible pour le système) : ") + ShownPath(dir_text) +
                          Printable(host_name));
      continue;
    }
    // With the information wanted, one stat per entry, relative to the open
    // directory (kind, date and identity together, links followed), but for
    // a file whose name `wants_info` does not take; else only a link or an
    // entry of unknown type is looked at for its kind.
    struct stat st;
    const bool wanted = with_info && (e->d_type != DT_REG || wants_info == nullptr || (*wants_info)(*name));
    const bool look = wanted || e->d_type == DT_LNK || e->d_type == DT_UNKNOWN;
    bool refused = false;
    const bool seen = look && LookAt(dirfd(dir), e->d_name, e->d_type, &st, &refused);
    if (refused) {
      warnings->push_back(Cp1252Literal("Lien ignoré (son propriétaire n'est ni vous ni celui de sa cible) : ") +
                          ShownPath(dir_text + *name));
      continue;
    }
    const EntryKind kind = seen                  ? KindOf(st.st_mode)
                           : e->d_type == DT_DIR ? EntryKind::kDirectory
                           : e->d_type == DT_REG ? EntryKind::kFile
                                                 : EntryKind::kOther;
    entries->push_back({std::move(*name), kind, with_info && seen ? std::optional(InfoOf(st)) : std::nullopt});
  }
  int error = errno;
  ::closedir(dir);
  if (error != 0) {
    *limited = IsLimitError(error);
    *err = ErrorText(path, error);
    return false;
  }
  // Host listings come in no useful order; give one that does not change.
  std::sort(entries->begin(), entries->end(),
            [](const DirEntry& a, const DirEntry& b) { return CompareCodeValue(a.name, b.name) < 0; });
  return true;
}

int RealFileSystem::OpenFilesLeft() const {
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return kManyFiles;
  if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > static_cast<rlim_t>(kManyFiles)) return kManyFiles;
  // Those open now are counted one by one, among the first numbers only:
  // a run starts with a few files open, and a limit of thousands leaves
  // room enough whatever the rest hold.
  constexpr int kCounted = 256;
  const int most = static_cast<int>(limit.rlim_cur);
  int open = 0;
  for (int fd = 0; fd < std::min(most, kCounted); ++fd) open += ::fcntl(fd, F_GETFD) != -1 ? 1 : 0;
  return most - open;
}

bool RealFileSystem::GetInfo(std::string_view path, EntryInfo* info, std::string* err) {
  struct stat st;
  std::string host = HostPath(path);
  if (host.empty() || ::stat(host.c_str(), &st) != 0) {
    *err = ErrorText(path, host.empty() ? ENOENT : errno);
    return false;
  }
  *info = InfoOf(st);
  return true;
}

bool RealFileSystem::RemoveFile(std::string_view path, std::string* err) {
  const std::string host = HostPath(path);
  WatchOnSignal(host, false);
  if (::unlink(host.c_str()) != 0) {
    *err = ErrorText(path, errno);
    return false;
  }
  return true;
}

bool RealFileSystem::MakeDirectory(std::string_view path, Access access, std::string* err) {
  if (::mkdir(HostPath(path).c_str(), access == Access::kOwnerOnly ? 0700 : 0777) != 0) {
    *err = ErrorText(path, errno);
    return false;
  }
  return true;
}

bool RealFileSystem::IsPrivate(std::string_view path, std::string* why) {
  // As ssh takes its own files: whoever else may write the entry, or the
  // folder it is in, could have put there what the process would trust.
  struct stat st;
  const std::string host = HostPath(path);
  if (::stat(host.c_str(), &st) != 0) {
    *why = ErrorText(path, errno);
    return false;
  }
  if (st.st_uid != ::geteuid()) {
    *why = ShownPath(path) + Cp1252Literal(" : appartient à un autre utilisateur");
    return false;
  }
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    *why = ShownPath(path) + Cp1252Literal(" : d'autres utilisateurs peuvent y écrire");
    return false;
  }
  return true;
}

bool RealFileSystem::CanCreateIn(std::string_view directory) {
  std::string host = HostPath(directory);
  if (host.empty()) host.push_back('.');  // not = ".": GCC 12 warns wrongly of an overlap (-Wrestrict)
  return ::access(host.c_str(), W_OK | X_OK) == 0;
}

bool RealFileSystem::Rename(std::string_view from, std::string_view to, std::string* err) {
  const std::string host = HostPath(from);
  if (::rename(host.c_str(), HostPath(to).c_str()) != 0) {
    *err = ErrorText(to, errno);
    return false;
  }
  WatchOnSignal(host, false);
  return true;
}

bool RealFileSystem::Append(std::string_view path, std::string_view bytes, std::string* err) {
  const int fd = ::open(HostPath(path).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    *err = ErrorText(path, errno);
    return false;
  }
  // One write: with O_APPEND the system puts it whole at the end.
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *err = ErrorText(path, n < 0 ? errno : EIO);
      ::close(fd);
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  if (::close(fd) != 0) {
    *err = ErrorText(path, errno);
    return false;
  }
  return true;
}

namespace {

// The reader of the file opened as `fd` (`path`, for messages); with `look`,
// only once fstat says it is a regular file, its size then known (else read
// to its end). Closes `fd` when it gives none.
std::unique_ptr<LineReader> ReaderOfOpened(int fd, std::string_view path, bool look, std::string* err) {
  struct stat st {};
  if (look && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
    *err = ErrorText(path, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<FdLineReader>(fd, st.st_size > 0 ? static_cast<uint64_t>(st.st_size) : 0);
}

}  // namespace

std::unique_ptr<LineReader> RealFileSystem::OpenForReading(std::string_view path, std::string* err, bool* limited) {
  // Opened without blocking so that a FIFO cannot hang the run; only regular
  // files are read.
  *limited = false;
  const std::string host = HostPath(path);
  int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
  if (fd < 0 && errno == ELOOP) {
    // A link, read under the rule a listing follows it by (LookAt): the name
    // may have become another user's link since the folder was listed.
    struct stat link {};
    if (::lstat(host.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
      fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
      struct stat target {};
      if (fd >= 0 && link.st_uid != ::geteuid() && (::fstat(fd, &target) != 0 || target.st_uid != link.st_uid)) {
        ::close(fd);
        *err = Cp1252Literal("Lien ignoré (son propriétaire n'est ni vous ni celui de sa cible) : ") + ShownPath(path);
        return nullptr;
      }
    } else {
      errno = ELOOP;
    }
  }
  if (fd < 0) {
    *limited = IsLimitError(errno);
    *err = ErrorText(path, errno);
    return nullptr;
  }
  return ReaderOfOpened(fd, path, true, err);
}

namespace {

class FdFolder : public FileSystem::Folder {
 public:
  explicit FdFolder(int fd) : fd(fd) {}
  ~FdFolder() override { ::close(fd); }
  const int fd;
};

}  // namespace

std::unique_ptr<FileSystem::Folder> RealFileSystem::OpenFolder(std::string_view dir) {
#ifdef O_PATH
  const int flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
  const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif
  const int fd = ::open(HostPath(dir).c_str(), flags);
  if (fd < 0) return nullptr;
  return std::make_unique<FdFolder>(fd);
}

std::unique_ptr<LineReader> RealFileSystem::OpenInFolder(const Folder* folder, std::string_view dir,
                                                         std::string_view name, bool listed_file, std::string* err,
                                                         bool* limited) {
  const auto* held = dynamic_cast<const FdFolder*>(folder);
  if (held == nullptr || name.find('\\') != std::string_view::npos) {
    return FileSystem::OpenInFolder(nullptr, dir, name, listed_file, err, limited);
  }
  *limited = false;
  const int fd = ::openat(held->fd, HostPath(name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
  if (fd < 0 && errno == ELOOP) {
    // A link now: read under the link rule, by its path.
    return FileSystem::OpenInFolder(nullptr, dir, name, false, err, limited);
  }
  std::string path(dir);
  path += name;
  if (fd < 0) {
    *limited = IsLimitError(errno);
    *err = ErrorText(path, errno);
    return nullptr;
  }
  // A file the listing saw as one is not looked at again: had it become a
  // FIFO since, it was opened without blocking and reads as empty; a
  // folder fails its first read.
  return ReaderOfOpened(fd, path, !listed_file, err);
}

std::unique_ptr<LineWriter> RealFileSystem::CreateReplacement(std::string_view path, std::string* temp_path,
                                                              std::string* err, Access access) {
  // The folder part ends at the last separator, "\\" or "/" alike, in the
  // system path and the host path both.
  const size_t sep = path.find_last_of("/\\");
  const std::string_view folder = sep == std::string_view::npos ? std::string_view() : path.substr(0, sep + 1);
  const std::string_view name = path.substr(sep == std::string_view::npos ? 0 : sep + 1);
  const std::string suffix = ".tmp";
  std::string tmpl = HostPath(folder) + HostPath(ReplacementName(name, std::string(kReplacementUniqueSize, 'X')));
  // mkostemps creates the file with O_EXCL under a name no one else has.
  int fd = ::mkostemps(tmpl.data(), static_cast<int>(suffix.size()), O_CLOEXEC);
  if (fd < 0) {
    *err = ErrorText(path, errno);
    return nullptr;
  }
  // The page's own permission bits carry over when the page is the user's,
  // never those of what a link names, nor the set-user-ID, set-group-ID and
  // sticky bits: a file another user planted, open to all, would otherwise
  // leave each later version of the page writable by that user.
  struct stat st {};
  const std::string host = HostPath(path);
  const bool own = ::lstat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
  const mode_t mode = access == Access::kOwnerOnly ? 0600 : own ? (st.st_mode & 0777) : UsualFileMode();
  if (::fchmod(fd, mode) != 0) {
    *err = ErrorText(path, errno);
    ::close(fd);
    ::unlink(tmpl.c_str());
    return nullptr;
  }
  // The random part is ASCII: the system name is the page's, plus that part.
  *temp_path =
      std::string(folder) +
      ReplacementName(name, tmpl.substr(tmpl.size() - suffix.size() - kReplacementUniqueSize, kReplacementUniqueSize));
  WatchOnSignal(tmpl, true);
  // Its failures name the file it replaces, the one the owner knows: the
  // temporary name goes with them.
  return std::make_unique<FdLineWriter>(fd, std::string(path));
}

std::unique_ptr<LineWriter> RealFileSystem::CreateInPlace(std::string_view path, std::string* err, Access access) {
  // Never through a link: the file is made where the path says. The system
  // takes the umask off a new file's bits (no umask call, which other
  // threads would see); a file there keeps its own.
  const mode_t mode = access == Access::kOwnerOnly ? 0600 : 0666;
  const int fd = ::open(HostPath(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, mode);
  if (fd < 0) {
    *err = ErrorText(path, errno);
    return nullptr;
  }
  return std::make_unique<FdLineWriter>(fd, std::string(path), false);
}

bool RealFileSystem::SyncFile(std::string_view path, std::string* err) {
  const int fd = ::open(HostPath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    *err = ErrorText(path, errno);
    return false;
  }
  int error = ::fsync(fd) != 0 ? errno : 0;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) *err = ErrorText(path, error);
  return error == 0;
}

std::unique_ptr<DirectoryLock> RealFileSystem::TryLockDirectory(std::string_view path, bool* busy, std::string* err) {
  *busy = false;
  std::string host = HostPath(path);
  if (host.empty()) host.push_back('.');  // not = ".": GCC 12 warns wrongly of an overlap (-Wrestrict)
  int fd = ::open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    *err = ErrorText(path, errno);
    return nullptr;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    ::close(fd);
    *busy = error == EWOULDBLOCK;
    if (!*busy) *err = ErrorText(path, error);
    return nullptr;
  }
  return std::make_unique<FdDirectoryLock>(fd);
}

}  // namespace quorvo
