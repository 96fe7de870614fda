/*
 * Both tests look the path up through GetInfo and decide by the entry's kind; the error text is
 * dropped, so a failed lookup reads as absence.
 */
#include "util/files.h"

#include <string>

namespace quorvo {

bool FileExists(FileSystem& fs, std::string_view path) {
  if (path.empty()) return false;
  EntryInfo info;
  std::string err;
  return fs.GetInfo(path, &info, &err) && info.kind != EntryKind::kDirectory;
}

bool DirectoryExists(FileSystem& fs, std::string_view path) {
  // A lone "\" becomes empty here and gives false.
  if (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  if (path.empty()) return false;
  EntryInfo info;
  std::string err;
  return fs.GetInfo(path, &info, &err) && info.kind == EntryKind::kDirectory;
}

}  // namespace quorvo
