// What the two forms of the host's file system share.
#include "platform/real_file_system.h"

#include <cstring>

#include "util/encoding.h"

namespace quorvo {

bool IsNameText(std::string_view name) {
  for (size_t i = 0; i < name.size();) {
    size_t length;
    const char32_t cp = CodePointAt(name.substr(i), &length);
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || (cp < 0x80 && std::strchr("\\/:*?\"<>|", static_cast<int>(cp)))) {
      return false;
    }
    i += length;
  }
  return true;
}

bool RealFileSystem::ListDirectory(std::string_view path, std::vector<DirEntry>* entries,
                                   std::vector<std::string>* warnings, std::string* err) {
  return List(path, false, entries, warnings, err);
}

bool RealFileSystem::ListDirectoryWithInfo(std::string_view path, std::vector<DirEntry>* entries,
                                           std::vector<std::string>* warnings, std::string* err) {
  return List(path, true, entries, warnings, err);
}

}  // namespace quorvo
