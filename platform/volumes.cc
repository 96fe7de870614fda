#include "platform/volumes.h"

#include <algorithm>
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

std::vector<std::string> VolumesOf(std::string_view mount_table, std::string_view home) {
  // Where a person keeps a site: disks (a block device), and shares of the
  // network or of a user's FUSE mount; not memory file systems, snaps or the
  // boot partitions.
  static const std::set<std::string, std::less<>> kShares = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "9p", "davfs"};
  static const std::set<std::string, std::less<>> kNotSites = {"squashfs", "tmpfs",  "devtmpfs", "overlay",
                                                               "iso9660",  "autofs", "efivarfs"};
  std::vector<std::string> out = {"/"};
  if (!home.empty() && home != "/") out.emplace_back(home);
  std::istringstream lines{std::string(mount_table)};
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string device, point, type;
    if (!(fields >> device >> point >> type)) continue;
    point = Unescape(point);
    const bool disk = device.rfind("/dev/", 0) == 0 && !kNotSites.count(type);
    const bool share = kShares.count(type) || (type.rfind("fuse.", 0) == 0 && type != "fuse.portal");
    const bool system = point.rfind("/proc", 0) == 0 || point.rfind("/sys", 0) == 0 || point.rfind("/dev", 0) == 0 ||
                        point.rfind("/run", 0) == 0 || point.rfind("/boot", 0) == 0 || point.rfind("/snap", 0) == 0 ||
                        point.rfind("/efi", 0) == 0;
    if (!(disk || share) || system) continue;
    if (std::find(out.begin(), out.end(), point) == out.end()) out.push_back(point);
  }
  return out;
}

}  // namespace quorvo
