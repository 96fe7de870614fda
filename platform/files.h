// Helpers over the file system: existence tests, and the replacing of a file
// by a complete new one.
#ifndef QUORVO_PLATFORM_FILES_H_
#define QUORVO_PLATFORM_FILES_H_

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace quorvo {

// True when `path` names an existing entry that is not a directory; every
// failure gives false.
bool FileExists(FileSystem& fs, std::string_view path);

// True when `path`, less one trailing backslash, names an existing directory;
// every failure gives false.
bool DirectoryExists(FileSystem& fs, std::string_view path);

// Writes a new file beside `path` under a dot-name of its own, with `write`,
// then renames it over `path` (unless `write` returns false: the new file is
// then dropped, and false comes back with an empty message): readers see the old file or the whole new one,
// never half of it, and two processes never write one file. The new file keeps
// the permission bits of the old one. On failure the dot-file is removed,
// `path` is left as it was, and false comes back with a message naming the
// file; an exception out of `write` removes the dot-file too, and goes on.
bool ReplaceFile(FileSystem& fs, const std::string& path, const std::function<bool(LineWriter&)>& write,
                 std::string* err, Access access = Access::kUsual);

// A new file written beside the one it is to replace, not yet renamed over it.
struct Replacement {
  std::string path;  // the file it replaces
  std::string temp;  // the new file, under its dot-name
};

// The first half of ReplaceFile: writes the new file under its dot-name, with
// `write`, and closes it; true with `replacement` naming it. False as
// ReplaceFile is (an empty message when `write` returned false): the dot-file
// is then removed and `path` left as it was; an exception out of `write`
// removes it too, and goes on.
bool WriteReplacement(FileSystem& fs, const std::string& path, const std::function<bool(LineWriter&)>& write,
                      Replacement* replacement, std::string* err, Access access = Access::kUsual);

// The second half: renames the new file over the old one. On failure the new
// file is removed, the old one left, and false comes back with a message.
bool CommitReplacement(FileSystem& fs, const Replacement& replacement, std::string* err);

// Removes a new file that is not to be committed.
void DropReplacement(FileSystem& fs, const Replacement& replacement);

// Creates the directory `path` and its missing parents, each with `access`;
// false with a message when one cannot be made.
bool MakeDirectories(FileSystem& fs, std::string_view path, std::string* err, Access access = Access::kUsual);

// The name of a replacement of the file named `file_name`: "." + file_name +
// "." + `unique` + ".tmp", `unique` being kReplacementUniqueSize letters or
// digits that tell it from the replacements of other runs.
inline constexpr size_t kReplacementUniqueSize = 6;
std::string ReplacementName(std::string_view file_name, std::string_view unique);

// Whether `name` is, exactly, a name ReplacementName gives for `file_name`.
bool IsReplacementOf(std::string_view name, std::string_view file_name);

// The file name whose replacement `name` is (ReplacementName), or nothing
// when `name` is no replacement's name.
std::optional<std::string> ReplacedFileName(std::string_view name);

// Removes from the folder `dir` the replacement files of the names `ours`
// takes (ReplacedFileName) that runs which ended before renaming them left
// behind. Only for a caller that holds the folder's lock.
void RemoveLeftoverReplacementsIf(FileSystem& fs, std::string_view dir,
                                  const std::function<bool(std::string_view file_name)>& ours);

// Removes from the folder `dir` the replacement files of `file_names` that
// runs which ended before renaming them left behind. Only for a caller that
// holds the folder's lock, so that no other run is writing them.
void RemoveLeftoverReplacements(FileSystem& fs, std::string_view dir, const std::vector<std::string>& file_names);

}  // namespace quorvo

#endif  // QUORVO_PLATFORM_FILES_H_
