// The Windows form of the host's file system, with the wide-character API:
// names from the disk come in UTF-16 and become system text, paths go out as
// UTF-16 with the "\\?\" prefix, so that they may be longer than 260
// characters, network paths ("\\serveur\partage\site") included.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>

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

// Whether another program holds the file at `path` open so that it may not
// be replaced: opening it for deletion meets a sharing violation.
bool HeldByAnother(const std::wstring& path) {
  HANDLE file = ::CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    ::CloseHandle(file);
    return false;
  }
  return ::GetLastError() == ERROR_SHARING_VIOLATION;
}

// 100-nanosecond ticks between 1601 and 1970.
constexpr int64_t kEpochTicks = 116444736000000000LL;

int64_t NsOf(const FILETIME& t) {
  const int64_t ticks = (static_cast<int64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  return (ticks - kEpochTicks) * 100;
}

DateTime LocalOf(const FILETIME& t) {
  const int64_t ns = NsOf(t);
  return LocalDateTime(static_cast<std::time_t>(ns >= 0 ? ns / 1000000000 : (ns + 1) / 1000000000 - 1));
}

EntryKind KindOfAttributes(DWORD attributes) {
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EntryKind::kDirectory
         : (attributes & FILE_ATTRIBUTE_DEVICE) != 0  ? EntryKind::kOther
                                                      : EntryKind::kFile;
}

EntryInfo InfoOf(DWORD attributes, const FILETIME& created, const FILETIME& written, uint64_t size, uint64_t volume,
                 uint64_t index) {
  EntryInfo info;
  info.kind = KindOfAttributes(attributes);
  info.modified = LocalOf(written);
  info.device = volume;
  info.inode = index;
  info.size = size;
  info.modified_ns = NsOf(written);
  // Windows lists no change time: a page put in place of another (by a move
  // or a copy) has its own creation time, which tells it apart.
  info.changed_ns = std::max(NsOf(created), info.modified_ns);
  return info;
}

// What a handle tells of the file it opened (a link followed).
bool InfoOfHandle(HANDLE handle, EntryInfo* info) {
  BY_HANDLE_FILE_INFORMATION data;
  if (!::GetFileInformationByHandle(handle, &data)) return false;
  *info = InfoOf(data.dwFileAttributes, data.ftCreationTime, data.ftLastWriteTime,
                 (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow, data.dwVolumeSerialNumber,
                 (static_cast<uint64_t>(data.nFileIndexHigh) << 32) | data.nFileIndexLow);
  return true;
}

HANDLE OpenToRead(const std::wstring& host, DWORD flags) {
  return ::CreateFileW(host.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, flags, nullptr);
}

class HandleLineReader : public ChunkedLineReader {
 public:
  explicit HandleLineReader(HANDLE handle) : handle_(handle) {}
  ~HandleLineReader() override { ::CloseHandle(handle_); }

 protected:
  long Fill(char* buf, size_t capacity) override {
    DWORD n = 0;
    if (!::ReadFile(handle_, buf, static_cast<DWORD>(std::min<size_t>(capacity, 1 << 30)), &n, nullptr)) {
      return IsLimitError(static_cast<int>(::GetLastError())) ? kLimited : -1;
    }
    return static_cast<long>(n);
  }
  bool Restart() override {
    LARGE_INTEGER zero{};
    return ::SetFilePointerEx(handle_, zero, nullptr, FILE_BEGIN) != 0;
  }

 private:
  HANDLE handle_;
};

class HandleLineWriter : public BufferedLineWriter {
 public:
  HandleLineWriter(HANDLE handle, std::string path) : BufferedLineWriter(std::move(path)), handle_(handle) {}
  ~HandleLineWriter() override {
    if (handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }

 protected:
  int WriteOut(std::string_view bytes) override {
    while (!bytes.empty()) {
      DWORD n = 0;
      const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1 << 30));
      if (!::WriteFile(handle_, bytes.data(), chunk, &n, nullptr)) return static_cast<int>(::GetLastError());
      bytes.remove_prefix(n);
    }
    return 0;
  }
  int Finish(bool sync) override {
    int error = sync && !::FlushFileBuffers(handle_) ? static_cast<int>(::GetLastError()) : 0;
    if (!::CloseHandle(handle_) && error == 0) error = static_cast<int>(::GetLastError());
    handle_ = INVALID_HANDLE_VALUE;
    return error;
  }

 private:
  HANDLE handle_;
};

// The site's lock: a hidden file of its own in the site's folder, open for
// this process alone and gone when it is closed, or when the process ends
// however it ends. A second run, on this computer or another one sharing the
// folder, cannot open it while the first holds it.
class FileDirectoryLock : public DirectoryLock {
 public:
  explicit FileDirectoryLock(HANDLE handle) : handle_(handle) {}
  ~FileDirectoryLock() override { ::CloseHandle(handle_); }

 private:
  HANDLE handle_;
};

// A random part of a replacement's name: letters and digits.
std::string UniquePart() {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static std::atomic<uint64_t> counter{0};
  std::mt19937_64 random(static_cast<uint64_t>(::GetTickCount64()) ^
                         (static_cast<uint64_t>(::GetCurrentProcessId()) << 32) ^
                         counter.fetch_add(0x9E3779B97F4A7C15ULL));
  std::string unique(kReplacementUniqueSize, 'x');
  for (char& c : unique) c = kLetters[random() % (sizeof kLetters - 1)];
  return unique;
}

}  // namespace

std::wstring WideText(std::string_view system_text) {
  const std::u16string text = Utf16FromSystemText(system_text);
  return std::wstring(text.begin(), text.end());
}

std::optional<std::string> SystemTextOfWide(std::wstring_view wide) {
  return SystemTextFromUtf16(std::u16string(wide.begin(), wide.end()));
}

std::wstring WindowsPath(std::string_view path) {
  std::string text(path);
  std::replace(text.begin(), text.end(), '/', '\\');
  if (text.empty()) text = ".";
  std::wstring wide = WideText(text);
  // A path that is not whole (relative, or "\site" on the current drive) is
  // made whole first: the prefix below takes paths as they are.
  const bool unc = wide.size() > 2 && wide[0] == L'\\' && wide[1] == L'\\';
  const bool drive = wide.size() > 2 && wide[1] == L':' && wide[2] == L'\\';
  if (wide.rfind(L"\\\\?\\", 0) == 0) return wide;
  if (!unc && !drive) {
    const DWORD size = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (size == 0) return wide;
    std::wstring full(size, L'\0');
    const DWORD written = ::GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
    full.resize(written);
    return WindowsPath(SystemTextOfWide(full).value_or(text));
  }
  // One separator at a time, none at the end but the root's.
  std::wstring clean;
  for (size_t i = 0; i < wide.size(); ++i) {
    if (wide[i] == L'\\' && !clean.empty() && clean.back() == L'\\' && !(unc && i == 1)) continue;
    clean.push_back(wide[i]);
  }
  if (clean.size() > 3 && clean.back() == L'\\') clean.pop_back();
  return unc ? L"\\\\?\\UNC\\" + clean.substr(2) : L"\\\\?\\" + clean;
}

std::string HostPath(std::string_view path) {
  std::string host(path);
  std::replace(host.begin(), host.end(), '/', '\\');
  return host;
}

std::optional<std::string> SystemName(std::string_view host_name) {
  if (!IsNameText(host_name)) return std::nullopt;
  return std::string(host_name);
}

bool RealFileSystem::List(std::string_view path, bool with_info, std::vector<DirEntry>* entries,
                          std::vector<std::string>* warnings, std::string* err, bool* limited,
                          const NameTest* /*wants_info: the listing tells every entry's date at no cost*/) {
  *limited = false;
  const std::wstring host = WindowsPath(path);
  WIN32_FIND_DATAW data;
  HANDLE find = ::FindFirstFileExW((host + L"\\*").c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                   FIND_FIRST_EX_LARGE_FETCH);
  if (find == INVALID_HANDLE_VALUE) {
    const int error = static_cast<int>(::GetLastError());
    *limited = IsLimitError(error);
    *err = ErrorText(path, error);
    return false;
  }
  entries->clear();
  std::string dir_text(path);
  if (!dir_text.empty() && dir_text.back() != '\\') dir_text += '\\';
  // The volume's serial number: the device of what the listing gives.
  uint64_t volume = 0;
  if (with_info) {
    HANDLE dir = OpenToRead(host, FILE_FLAG_BACKUP_SEMANTICS);
    EntryInfo dir_info;
    if (dir != INVALID_HANDLE_VALUE) {
      if (InfoOfHandle(dir, &dir_info)) volume = dir_info.device;
      ::CloseHandle(dir);
    }
  }
  DWORD error = 0;
  do {
    const std::wstring_view wide_name = data.cFileName;
    if (wide_name == L"." || wide_name == L"..") continue;
    // Hidden and system entries are the system's own business, not pages.
    if ((data.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0) continue;
    std::optional<std::string> name = SystemTextOfWide(data.cFileName);
    if (name) name = SystemName(*name);
    if (!name) {
      std::string shown;
      for (const wchar_t c : wide_name) {
        char buf[12];
        std::snprintf(buf, sizeof buf, c >= 0x20 && c < 0x7F ? "%c" : "\\u%04X", static_cast<unsigned>(c));
        shown += buf;
      }
      warnings->push_back(Cp1252Literal("Nom ignoré (illisible pour le système) : ") + ShownPath(dir_text) + shown);
      continue;
    }
    DirEntry entry{std::move(*name), KindOfAttributes(data.dwFileAttributes), std::nullopt};
    const bool link = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    if (link) {
      // A link is taken for what it leads to, as the walk asks.
      EntryInfo target;
      HANDLE handle = OpenToRead(host + L"\\" + std::wstring(wide_name), FILE_FLAG_BACKUP_SEMANTICS);
      if (handle == INVALID_HANDLE_VALUE) {
        entry.kind = EntryKind::kOther;
      } else {
        if (InfoOfHandle(handle, &target)) {
          entry.kind = target.kind;
          if (with_info) entry.info = target;
        }
        ::CloseHandle(handle);
      }
    } else if (with_info && entry.kind == EntryKind::kFile) {
      entry.info = InfoOf(data.dwFileAttributes, data.ftCreationTime, data.ftLastWriteTime,
                          (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow, volume, 0);
    }
    entries->push_back(std::move(entry));
  } while (::FindNextFileW(find, &data));
  error = ::GetLastError();
  ::FindClose(find);
  if (error != ERROR_NO_MORE_FILES) {
    *limited = IsLimitError(static_cast<int>(error));
    *err = ErrorText(path, static_cast<int>(error));
    return false;
  }
  std::sort(entries->begin(), entries->end(),
            [](const DirEntry& a, const DirEntry& b) { return CompareCodeValue(a.name, b.name) < 0; });
  return true;
}

bool RealFileSystem::GetInfo(std::string_view path, EntryInfo* info, std::string* err) {
  const std::wstring host = WindowsPath(path);
  HANDLE handle = OpenToRead(host, FILE_FLAG_BACKUP_SEMANTICS);
  if (handle != INVALID_HANDLE_VALUE) {
    const bool known = InfoOfHandle(handle, info);
    const DWORD error = ::GetLastError();
    ::CloseHandle(handle);
    if (known) return true;
    *err = ErrorText(path, static_cast<int>(error));
    return false;
  }
  // A file this user may not open still shows its dates.
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!::GetFileAttributesExW(host.c_str(), GetFileExInfoStandard, &data)) {
    *err = ErrorText(path, static_cast<int>(::GetLastError()));
    return false;
  }
  *info = InfoOf(data.dwFileAttributes, data.ftCreationTime, data.ftLastWriteTime,
                 (static_cast<uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow, 0, 0);
  return true;
}

bool RealFileSystem::RemoveFile(std::string_view path, std::string* err) {
  const std::wstring host = WindowsPath(path);
  WatchOnSignal(HostPath(path), false);
  if (!::DeleteFileW(host.c_str())) {
    *err = ErrorText(path, static_cast<int>(::GetLastError()));
    return false;
  }
  return true;
}

// A folder or file takes the rights of the folder it is made in: the cache's,
// under %LOCALAPPDATA%, are those of the user's own profile, which no other
// ordinary user may read or write.
bool RealFileSystem::MakeDirectory(std::string_view path, Access /*access*/, std::string* err) {
  if (!::CreateDirectoryW(WindowsPath(path).c_str(), nullptr)) {
    *err = ErrorText(path, static_cast<int>(::GetLastError()));
    return false;
  }
  return true;
}

// Windows sets no limit on the handles of a process that a run could reach.
int RealFileSystem::OpenFilesLeft() const { return kManyFiles; }

bool RealFileSystem::IsPrivate(std::string_view /*path*/, std::string* /*why*/) { return true; }

bool RealFileSystem::CanCreateIn(std::string_view directory) {
  // Windows tells it only by trying: a file of a unique name, gone at once.
  const std::wstring probe = WindowsPath(std::string(directory) + "\\" + ReplacementName("quorvo", UniquePart()));
  HANDLE handle = ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(handle);
  return true;
}

bool RealFileSystem::Rename(std::string_view from, std::string_view to, std::string* err) {
  const std::wstring target = WindowsPath(to);
  // The page keeps its attributes (read-only aside: it would refuse the move).
  const DWORD kept = ::GetFileAttributesW(target.c_str());
  if (kept != INVALID_FILE_ATTRIBUTES && (kept & FILE_ATTRIBUTE_READONLY) != 0) {
    ::SetFileAttributesW(target.c_str(), kept & ~FILE_ATTRIBUTE_READONLY);
  }
  if (!::MoveFileExW(WindowsPath(from).c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DWORD error = ::GetLastError();
    // A page another program holds open is refused as if it were a right:
    // said as it is, the way a page that cannot be read for it is.
    if (error == ERROR_ACCESS_DENIED && HeldByAnother(target)) error = ERROR_SHARING_VIOLATION;
    if (kept != INVALID_FILE_ATTRIBUTES && (kept & FILE_ATTRIBUTE_READONLY) != 0) {
      ::SetFileAttributesW(target.c_str(), kept);
    }
    *err = ErrorText(to, static_cast<int>(error));
    return false;
  }
  if (kept != INVALID_FILE_ATTRIBUTES && (kept & ~FILE_ATTRIBUTE_NORMAL) != 0) {
    ::SetFileAttributesW(target.c_str(), kept & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                                                 FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED));
  }
  WatchOnSignal(HostPath(from), false);
  return true;
}

bool RealFileSystem::Append(std::string_view path, std::string_view bytes, std::string* err) {
  // FILE_APPEND_DATA alone: each write goes to the end of the file as it is
  // then, whoever else appends.
  HANDLE handle =
      ::CreateFileW(WindowsPath(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    *err = ErrorText(path, static_cast<int>(::GetLastError()));
    return false;
  }
  DWORD written = 0;
  const bool ok =
      ::WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
  const int error = ok ? 0 : static_cast<int>(::GetLastError());
  ::CloseHandle(handle);
  if (!ok) {
    *err = ErrorText(path, error);
    return false;
  }
  return true;
}

std::unique_ptr<LineReader> RealFileSystem::OpenForReading(std::string_view path, std::string* err, bool* limited) {
  *limited = false;
  HANDLE handle = OpenToRead(WindowsPath(path), FILE_FLAG_SEQUENTIAL_SCAN);
  if (handle == INVALID_HANDLE_VALUE) {
    const int error = static_cast<int>(::GetLastError());
    *limited = IsLimitError(error);
    *err = ErrorText(path, error);
    return nullptr;
  }
  if (::GetFileType(handle) != FILE_TYPE_DISK) {
    ::CloseHandle(handle);
    *err = ErrorText(path, ERROR_INVALID_FUNCTION);
    return nullptr;
  }
  return std::make_unique<HandleLineReader>(handle);
}

std::unique_ptr<LineWriter> RealFileSystem::CreateReplacement(std::string_view path, std::string* temp_path,
                                                              std::string* err, Access /*access*/) {
  const std::string folder(PathPrefix(path));
  const std::string_view name = path.substr(folder.size());
  for (int attempt = 0;; ++attempt) {
    const std::string candidate = folder + ReplacementName(name, UniquePart());
    // Shared for deleting, so that an interrupted run can remove it.
    HANDLE handle = ::CreateFileW(WindowsPath(candidate).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                  nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
      const DWORD error = ::GetLastError();
      if ((error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) && attempt < 100) continue;
      *err = ErrorText(path, static_cast<int>(error));
      return nullptr;
    }
    *temp_path = candidate;
    WatchOnSignal(HostPath(candidate), true);
    return std::make_unique<HandleLineWriter>(handle, candidate);
  }
}

std::unique_ptr<DirectoryLock> RealFileSystem::TryLockDirectory(std::string_view path, bool* busy, std::string* err) {
  *busy = false;
  std::string lock_path(path);
  if (!lock_path.empty() && lock_path.back() != '\\' && lock_path.back() != '/') lock_path += '\\';
  lock_path += ".quorvo.lock";
  HANDLE handle = ::CreateFileW(WindowsPath(lock_path).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    *busy = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
    if (!*busy) *err = ErrorText(path, static_cast<int>(error));
    return nullptr;
  }
  return std::make_unique<FileDirectoryLock>(handle);
}

}  // namespace quorvo
