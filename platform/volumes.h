// The host's mounted volumes, standing in for drive letters.
#ifndef QUORVO_PLATFORM_VOLUMES_H_
#define QUORVO_PLATFORM_VOLUMES_H_

#include <string>
#include <string_view>
#include <vector>

namespace quorvo {

// The places a person keeps a site, standing in for the drive list: the root,
// the home folder, then the mount points of disks and network shares in the
// order of `mount_table` (in the form of /proc/mounts); pseudo and memory file
// systems, snaps and boot partitions left out.
std::vector<std::string> VolumesOf(std::string_view mount_table, std::string_view home);

// VolumesOf the host's mount table and $HOME.
std::vector<std::string> MountedVolumes();

// The process's current directory; "/" when it cannot be read.
std::string CurrentDirectory();

}  // namespace quorvo

#endif  // QUORVO_PLATFORM_VOLUMES_H_
