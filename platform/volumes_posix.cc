// The POSIX form: the mount table, the home folder, the current directory.
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/volumes.h"

namespace quorvo {

std::vector<std::string> MountedVolumes() {
  std::ifstream mounts("/proc/mounts");
  std::stringstream table;
  table << mounts.rdbuf();
  const char* home = std::getenv("HOME");
  return VolumesOf(table.str(), home != nullptr && home[0] == '/' ? home : "");
}

std::string CurrentDirectory() {
  char buf[PATH_MAX];
  if (::getcwd(buf, sizeof buf) == nullptr) return "/";
  return buf;
}

std::string VolumeCaption(const std::string& volume) { return volume; }

}  // namespace quorvo
