// Existence tests over the file system; every failure gives false.
#ifndef QUORVO_UTIL_FILES_H_
#define QUORVO_UTIL_FILES_H_

#include <string_view>

#include "platform/file_system.h"

namespace quorvo {

// True when `path` names an existing entry that is not a directory.
bool FileExists(FileSystem& fs, std::string_view path);

// True when `path`, less one trailing backslash, names an existing directory.
bool DirectoryExists(FileSystem& fs, std::string_view path);

}  // namespace quorvo

#endif  // QUORVO_UTIL_FILES_H_
