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

// The host's volumes as host paths (UTF-8): on Linux VolumesOf the mount
// table and $HOME; on Windows the drives, "C:" to "Z:", that have a root.
std::vector<std::string> MountedVolumes();

// How the volume list shows a volume (system text, as the chooser holds it):
// the path itself on Linux; on Windows the drive, its kind and its name,
// "C:  disque local [DATA]".
std::string VolumeCaption(const std::string& volume);

// The process's current directory as a host path with "/" (UTF-8); the
// root when it cannot be read.
std::string CurrentDirectory();

}  // namespace quorvo

#endif  // QUORVO_PLATFORM_VOLUMES_H_
