/*
 * Builds existence tests, file replacement and folder creation out of the primitive calls of a
 * FileSystem, keeping no state between calls. A replacement is created, written, closed and then
 * renamed, in that order, and its temporary name is removed on each path that does not end in the
 * rename. A process that dies midway leaves that name behind, and the cleanup finds it later by
 * its exact pattern.
 */
#include "platform/files.h"

#include <memory>
#include <string>

namespace quorvo {

bool FileExists(FileSystem& fs, std::string_view path) {
  if (path.empty()) return false;
  EntryInfo info;
  std::string err;
  return fs.GetInfo(path, &info, &err) && info.kind != EntryKind::kDirectory;
}

bool DirectoryExists(FileSystem& fs, std::string_view path) {
  // "C:\site\" is asked for as "C:\site"; a lone "\" becomes empty and gives false.
  if (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  if (path.empty()) return false;
  EntryInfo info;
  std::string err;
  return fs.GetInfo(path, &info, &err) && info.kind == EntryKind::kDirectory;
}

bool ReplaceFile(FileSystem& fs, const std::string& path, const std::function<bool(LineWriter&)>& write,
                 std::string* err, Access access) {
  std::string temp;
  std::unique_ptr<LineWriter> out = fs.CreateReplacement(path, &temp, err, access);
  if (!out) return false;
  std::string ignored;
  bool keep = false;
  try {
    keep = write(*out);
  } catch (...) {  // an allocation failure, say: the new file goes, the old one stays
    // The writer is destroyed first, because Windows may refuse to remove a file that is still
    // open.
    out.reset();
    fs.RemoveFile(temp, &ignored);
    throw;
  }
  if (!keep) err->clear();
  std::string dropped;
  // Close runs even when the content is refused, so the file is released before its removal; its
  // message then goes to `dropped`, leaving `err` empty.
  if (out->Close(keep ? err : &dropped) && keep && fs.Rename(temp, path, err)) return true;
  fs.RemoveFile(temp, &ignored);
  return false;
}

bool MakeDirectories(FileSystem& fs, std::string_view path, std::string* err, Access access) {
  while (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.remove_suffix(1);
  // An empty path ends the recursion, as for the parent of "\a".
  if (path.empty() || DirectoryExists(fs, path)) return true;
  const size_t sep = path.find_last_of("/\\");
  if (sep != std::string_view::npos && !MakeDirectories(fs, path.substr(0, sep), err, access)) return false;
  return fs.MakeDirectory(path, access, err);
}

std::string ReplacementName(std::string_view file_name, std::string_view unique) {
  return "." + std::string(file_name) + "." + std::string(unique) + ".tmp";
}

bool IsReplacementOf(std::string_view name, std::string_view file_name) {
  // For "all.htm" the head is 1 + 7 + 1 = 9 characters and the whole name 9 + 6 + 4 = 19. The size
  // is compared first, so the indexes after it stay in range.
  const size_t head = 1 + file_name.size() + 1;
  if (name.size() != head + kReplacementUniqueSize + 4 || name[0] != '.' ||
      name.substr(1, file_name.size()) != file_name || name[head - 1] != '.' ||
      name.substr(head + kReplacementUniqueSize) != ".tmp") {
    return false;
  }
  for (char c : name.substr(head, kReplacementUniqueSize)) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
  }
  return true;
}

void RemoveLeftoverReplacements(FileSystem& fs, std::string_view dir, const std::vector<std::string>& file_names) {
  std::vector<DirEntry> entries;
  std::vector<std::string> warnings;
  std::string err;
  if (!fs.ListDirectory(dir, &entries, &warnings, &err)) return;
  std::string folder(dir);
  if (folder.empty() || folder.back() != '\\') folder += '\\';
  for (const DirEntry& e : entries) {
    if (e.kind != EntryKind::kFile) continue;
    for (const std::string& file_name : file_names) {
      if (!file_name.empty() && IsReplacementOf(e.name, file_name)) {
        fs.RemoveFile(folder + e.name, &err);
        break;
      }
    }
  }
}

}  // namespace quorvo
