// The host's mounted volumes, standing in for drive letters.
#ifndef QUORVO_PLATFORM_VOLUMES_H_
#define QUORVO_PLATFORM_VOLUMES_H_

#include <string>
#include <vector>

namespace quorvo {

// The mount points of real file systems, the root first, then in the order
// of the mount table; pseudo file systems (proc, sysfs, cgroup...) left out.
std::vector<std::string> MountedVolumes();

// The process's current directory; "/" when it cannot be read.
std::string CurrentDirectory();

}  // namespace quorvo

#endif  // QUORVO_PLATFORM_VOLUMES_H_
