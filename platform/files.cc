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

}  // namespace quorvo
