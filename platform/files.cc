/*
 * Replaces a file by writing a temporary one beside it and renaming that over the target, which
 * stays untouched until the rename. ReplaceFile chains WriteReplacement and CommitReplacement; a
 * caller that uses the halves apart owes each written Replacement one commit or one drop. Cleanup
 * errors go to throwaway strings, so that they cannot overwrite the message of the first failure.
 * The temporary names follow one pattern, which the leftover removal parses back to the file they
 * stood for.
 */
#include "platform/files.h"

#include <memory>
#include <string>

namespace quorvo {

namespace {

// Writes a replacement of a file and renames it over the file at Close.
class RenamingWriter : public LineWriter {
 public:
  RenamingWriter(FileSystem& fs, std::unique_ptr<LineWriter> out, std::string temp, std::string path)
      : fs_(fs), out_(std::move(out)), temp_(std::move(temp)), path_(std::move(path)) {}
  void WriteLine(std::string_view line) override { out_->WriteLine(line); }
  bool Close(std::string* err) override {
    // The rename runs only after a successful close, and err then holds the message of whichever
    // step failed.
    if (out_->Close(err) && fs_.Rename(temp_, path_, err)) return true;
    std::string ignored;
    fs_.RemoveFile(temp_, &ignored);
    return false;
  }

 private:
  // Must outlive the writer, which uses it again at Close.
  FileSystem& fs_;
  std::unique_ptr<LineWriter> out_;
  std::string temp_, path_;
};

}  // namespace

std::unique_ptr<LineWriter> FileSystem::CreateInPlace(std::string_view path, std::string* err, Access access) {
  std::string temp;
  std::unique_ptr<LineWriter> out = CreateReplacement(path, &temp, err, access);
  if (!out) return nullptr;
  return std::make_unique<RenamingWriter>(*this, std::move(out), std::move(temp), std::string(path));
}

// Reports success without flushing anything; true here does not mean that data reached the disk.
bool FileSystem::SyncFile(std::string_view, std::string*) { return true; }

bool FileExists(FileSystem& fs, std::string_view path) {
  if (path.empty()) return false;
  EntryInfo info;
  std::string err;
  return fs.GetInfo(path, &info, &err) && info.kind != EntryKind::kDirectory;
}

bool DirectoryExists(FileSystem& fs, std::string_view path) {
  // Takes off one backslash only: "C:\site\" is looked up as "C:\site", and "\" becomes empty and
  // gives false.
  if (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  if (path.empty()) return false;
  EntryInfo info;
  std::string err;
  return fs.GetInfo(path, &info, &err) && info.kind == EntryKind::kDirectory;
}

bool WriteReplacement(FileSystem& fs, const std::string& path, const std::function<bool(LineWriter&)>& write,
                      Replacement* replacement, std::string* err, Access access) {
  std::string temp;
  std::unique_ptr<LineWriter> out = fs.CreateReplacement(path, &temp, err, access);
  if (!out) return false;
  std::string ignored;
  bool keep = false;
  try {
    keep = write(*out);
  } catch (...) {  // an allocation failure, say: the new file goes, the old one stays
    out.reset();
    fs.RemoveFile(temp, &ignored);
    throw;
  }
  // An empty message tells the caller that write declined, not that something failed. Close still
  // runs, ahead of the removal below, but its message goes to dropped so that err stays empty.
  if (!keep) err->clear();
  std::string dropped;
  if (out->Close(keep ? err : &dropped) && keep) {
    *replacement = Replacement{path, temp};
    return true;
  }
  fs.RemoveFile(temp, &ignored);
  return false;
}

bool CommitReplacement(FileSystem& fs, const Replacement& replacement, std::string* err) {
  if (fs.Rename(replacement.temp, replacement.path, err)) return true;
  DropReplacement(fs, replacement);
  return false;
}

void DropReplacement(FileSystem& fs, const Replacement& replacement) {
  std::string ignored;
  fs.RemoveFile(replacement.temp, &ignored);
}

bool ReplaceFile(FileSystem& fs, const std::string& path, const std::function<bool(LineWriter&)>& write,
                 std::string* err, Access access) {
  Replacement replacement;
  return WriteReplacement(fs, path, write, &replacement, err, access) && CommitReplacement(fs, replacement, err);
}

bool MakeDirectories(FileSystem& fs, std::string_view path, std::string* err, Access access) {
  while (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.remove_suffix(1);
  // Ends the recursion; a path made only of separators is empty by now and counts as made.
  if (path.empty() || DirectoryExists(fs, path)) return true;
  const size_t sep = path.find_last_of("/\\");
  // Parents come first: with only "C:" present, "C:\a\b" goes down to "C:", then makes "C:\a" and
  // "C:\a\b". Directories made before a failure stay.
  if (sep != std::string_view::npos && !MakeDirectories(fs, path.substr(0, sep), err, access)) return false;
  return fs.MakeDirectory(path, access, err);
}

// Does not check unique: five letters, say, would give a name that ReplacedFileName rejects, and
// the leftover removal would pass it by.
std::string ReplacementName(std::string_view file_name, std::string_view unique) {
  return "." + std::string(file_name) + "." + std::string(unique) + ".tmp";
}

bool IsReplacementOf(std::string_view name, std::string_view file_name) {
  const std::optional<std::string> replaced = ReplacedFileName(name);
  return replaced && *replaced == file_name;
}

std::optional<std::string> ReplacedFileName(std::string_view name) {
  constexpr std::string_view kTail = ".tmp";
  // "." NAME "." UNIQUE ".tmp", NAME not empty.
  if (name.size() < 1 + 1 + 1 + kReplacementUniqueSize + kTail.size() || name[0] != '.' || !name.ends_with(kTail)) {
    return std::nullopt;
  }
  // Counted from the end, since the file name may hold dots itself. ".all.htm.Ab3xYz.tmp" has 19
  // characters, so unique is 19 - 4 - 6 = 9, the dot before it is at 8, and substr(1, 7) gives
  // "all.htm". The length check above keeps unique at 3 or more.
  const size_t unique = name.size() - kTail.size() - kReplacementUniqueSize;
  if (name[unique - 1] != '.') return std::nullopt;
  for (char c : name.substr(unique, kReplacementUniqueSize)) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return std::nullopt;
  }
  return std::string(name.substr(1, unique - 2));
}

void RemoveLeftoverReplacementsIf(FileSystem& fs, std::string_view dir,
                                  const std::function<bool(std::string_view file_name)>& ours) {
  std::vector<DirEntry> entries;
  std::vector<std::string> warnings;
  std::string err;
  // Best effort: a folder that cannot be listed is left alone, and a failed removal below does not
  // stop the loop.
  if (!fs.ListDirectory(dir, &entries, &warnings, &err)) return;
  std::string folder(dir);
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  for (const DirEntry& e : entries) {
    if (e.kind != EntryKind::kFile) continue;
    const std::optional<std::string> replaced = ReplacedFileName(e.name);
    if (replaced && ours(*replaced)) fs.RemoveFile(folder + e.name, &err);
  }
}

void RemoveLeftoverReplacements(FileSystem& fs, std::string_view dir, const std::vector<std::string>& file_names) {
  RemoveLeftoverReplacementsIf(fs, dir, [&](std::string_view file_name) {
    for (const std::string& name : file_names) {
      if (!name.empty() && name == file_name) return true;
    }
    return false;
  });
}

}  // namespace quorvo
