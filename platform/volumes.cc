#include "platform/volumes.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <set>
#include <sstream>

namespace quorvo {
namespace {

// Octal escapes of the mount table ("\040" for a blank).
std::string Unescape(const std::string& field) {
  auto octal = [&](size_t i) { return field[i] >= '0' && field[i] <= '7'; };
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size() && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
      out.push_back(static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0')));
      i += 3;
    } else {
      out.push_back(field[i]);
    }
  }
  return out;
}

}  // namespace

std::vector<std::string> MountedVolumes() {
  static const std::set<std::string> kPseudo = {
      "proc",        "sysfs",      "cgroup",     "cgroup2", "devpts",   "devtmpfs", "mqueue",    "debugfs",
      "tracefs",     "securityfs", "pstore",     "bpf",     "configfs", "fusectl",  "hugetlbfs", "autofs",
      "binfmt_misc", "efivarfs",   "rpc_pipefs", "nsfs",    "overlay",  "shm",      "ramfs",     "selinuxfs"};
  std::vector<std::string> out = {"/"};
  std::ifstream mounts("/proc/mounts");
  std::string line;
  while (std::getline(mounts, line)) {
    std::istringstream fields(line);
    std::string device, point, type;
    if (!(fields >> device >> point >> type)) continue;
    point = Unescape(point);
    if (kPseudo.count(type) || point == "/" || point.rfind("/proc", 0) == 0 || point.rfind("/sys", 0) == 0 ||
        point.rfind("/dev", 0) == 0 || point.rfind("/run", 0) == 0) {
      continue;
    }
    if (std::find(out.begin(), out.end(), point) == out.end()) out.push_back(point);
  }
  return out;
}

std::string CurrentDirectory() {
  char buf[PATH_MAX];
  if (::getcwd(buf, sizeof buf) == nullptr) return "/";
  return buf;
}

}  // namespace quorvo
