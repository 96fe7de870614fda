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
  if (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  if (path.empty()) return false;
  EntryInfo info;
  std::string err;
  return fs.GetInfo(path, &info, &err) && info.kind == EntryKind::kDirectory;
}

bool ReplaceFile(FileSystem& fs, const std::string& path, const std::function<void(LineWriter&)>& write,
                 std::string* err) {
  std::string temp;
  std::unique_ptr<LineWriter> out = fs.CreateReplacement(path, &temp, err);
  if (!out) return false;
  write(*out);
  if (out->Close(err) && fs.Rename(temp, path, err)) return true;
  std::string ignored;
  fs.RemoveFile(temp, &ignored);
  return false;
}

bool IsReplacementOf(std::string_view name, std::string_view file_name) {
  const size_t head = 1 + file_name.size() + 1;
  return name.size() >= head + 3 && name[0] == '.' && name.substr(1, file_name.size()) == file_name &&
         name[head - 1] == '.' && name.substr(name.size() - 4) == ".tmp";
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
